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
    TRecordWindow(const TRecordRead& record, TCivilDate today, std::string path,
                  const TViewerTexts& texts);

    // Null for an empty record, which shows one sentence instead.
    QChartView* Chart = nullptr;
    QBarSet* Played = nullptr;
    QBarSet* Cleared = nullptr;
    QLineSeries* Minutes = nullptr;
    QTableWidget* Table = nullptr;

    QLabel* Message = nullptr;  // the empty record's sentence, or how many lines were skipped
    QPushButton* OpenFile = nullptr;
    QCheckBox* Keep = nullptr;

private:
    void AddChart(const TRecordRead& record, TCivilDate today, const TViewerTexts& texts);
    void AddTable(const TRecordRead& record, const TViewerTexts& texts);

    std::string path_;
};
