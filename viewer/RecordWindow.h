// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <string>

#include "PracticeRecord.h"
#include "ViewerTexts.h"

class QChartView;
class QBarSet;
class QLineSeries;

// "Sorimba — practice record": the last fortnight as a chart, the latest boards as a table, the
// file and the switch. An ordinary window the size of its content, resizable.
class TRecordWindow : public QWidget {
    Q_OBJECT
public:
    TRecordWindow(const TRecordFileRead& read, TCivilDate today, std::string path,
                  const TViewerTexts& texts);

    // Null for an empty record, or one that could not be read, which shows one sentence instead.
    QChartView* Chart = nullptr;
    QBarSet* Played = nullptr;
    QBarSet* Cleared = nullptr;
    QLineSeries* Minutes = nullptr;
    QTableWidget* Table = nullptr;

    // The empty record's sentence, why the record could not be read, or how many lines were
    // skipped.
    QLabel* Message = nullptr;
    QPushButton* OpenFile = nullptr;
    QCheckBox* Keep = nullptr;
    // What the check box leaves alone, when the boards also go to a class folder; null otherwise.
    QLabel* ClassFolder = nullptr;

private:
    void AddChart(const TRecordRead& record, TCivilDate today, const TViewerTexts& texts);
    void AddTable(const TRecordRead& record, const TViewerTexts& texts);

    std::string path_;
};
