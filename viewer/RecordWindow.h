// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>
#include <string>

#include "PracticeRecord.h"
#include "RecordSummary.h"
#include "ViewerTexts.h"

class QChartView;
class QBarSet;
class QLineSeries;
class QStandardItemModel;
class TBoardsModel;

// "Sorimba — practice record": a child's page. One sentence on the last 7 days; for the period
// chosen, a chart of the boards played, a chart of the share cleared and the time per board, the
// same figures as a table, and every board; the file, the switch, and the page as PDF. An
// ordinary window the size of its content, resizable, and never larger than its screen.
class TRecordWindow : public QWidget {
    Q_OBJECT
public:
    // `name` is the child's, for the sentence and the PDF's header; it may be empty.
    TRecordWindow(const TRecordFileRead& read, TCivilDate today, std::string path,
                  const TViewerTexts& texts, std::string name = {},
                  Period period = Period::Fortnight);

    void ShowPeriod(Period period);
    Period ShownPeriod() const { return period_; }
    // The page of the period shown, on the paper of the locale; false when the file cannot be
    // written.
    bool SavePdf(const QString& file) const;

    // Null for an empty record, or one that could not be read, which shows one sentence instead.
    QLabel* Sentence = nullptr;
    QComboBox* PeriodChoice = nullptr;
    QTabWidget* Tabs = nullptr;
    QChartView* Chart = nullptr;
    QBarSet* Played = nullptr;
    QBarSet* Cleared = nullptr;
    QLineSeries* Minutes = nullptr;
    QChartView* Progress = nullptr;
    QLineSeries* Share = nullptr;
    QLineSeries* PerBoard = nullptr;
    QTableView* Figures = nullptr;
    QTableView* Table = nullptr;

    // The empty record's sentence, why the record could not be read, or how many lines were
    // skipped.
    QLabel* Message = nullptr;
    QLineEdit* Where = nullptr;
    QPushButton* OpenFile = nullptr;
    QPushButton* SaveAsPdf = nullptr;
    QCheckBox* Keep = nullptr;
    // What the check box leaves alone, when the boards also go to a class folder; null otherwise.
    QLabel* ClassFolder = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddPage(QLayout* layout);
    void OpenTheFile();
    void AskAndSavePdf();
    void FitOnScreen();

    TRecordRead record_;
    TCivilDate today_;
    std::string path_;
    const TViewerTexts& texts_;
    std::string name_;
    Period period_;
    TPeriodSummary summary_;
    QStandardItemModel* figures_ = nullptr;
    TBoardsModel* boards_ = nullptr;
    bool fitted_ = false;
};
