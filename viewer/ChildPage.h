// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractTableModel>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

#include "PracticeRecord.h"
#include "RecordSummary.h"
#include "ViewerTexts.h"

class QChart;
class QBarSet;
class QLineSeries;

// What a child's page shows, made alike for the window and for its PDF. Dates are written as
// the locale writes them.

QString Utf8(const char* text);
QString Utf8(const std::string& text);

// A cell as a screen reader says it: a screen reader reads a row of the table cell after cell,
// and each cell's column is said with it.
QString WithHeader(const QString& header, const QString& cell);

// The locale's short date, with the year.
QString ShortDate(TCivilDate date, const QLocale& locale);
// The locale's short date without the year: 3/14 in the United States, 14/03 in Britain.
QString DayAndMonth(TCivilDate date, const QLocale& locale);
// The locale's short date without the day: 3/26, 03/2026, 2026/03.
QString MonthAndYear(TCivilDate date, const QLocale& locale);
// The name of each step along the chart's bottom, unique within the period.
QStringList StepLabels(const TPeriodSummary& summary, const QLocale& locale);
// "The last 12 weeks: 12/21/25 to 3/14/26".
QString PeriodTitle(Period period, const TPeriodSummary& summary, const TViewerTexts& texts,
                    const QLocale& locale);

// Boards played and cleared as bars against the boards axis on the left, the minutes played as
// a line against the minutes axis on the right.
struct TCountsChart {
    QChart* Chart = nullptr;
    QBarSet* Played = nullptr;
    QBarSet* Cleared = nullptr;
    QLineSeries* Minutes = nullptr;
};
TCountsChart MakeCountsChart(const TPeriodSummary& summary, const QString& title,
                             const TViewerTexts& texts, const QLocale& locale);

// The share of clearable boards cleared (left, 0 to 100) and the median minutes a board took
// (right), one point for each step that had boards; a step without them has no point.
struct TProgressChart {
    QChart* Chart = nullptr;
    QLineSeries* Share = nullptr;
    QLineSeries* PerBoard = nullptr;
};
TProgressChart MakeProgressChart(const TPeriodSummary& summary, const QString& title,
                                 const TViewerTexts& texts, const QLocale& locale);

// The charts' figures as a table, a row for each step.
QStringList FigureHeaders(const TPeriodSummary& summary, const TViewerTexts& texts);
std::vector<QStringList> FigureRows(const TPeriodSummary& summary, const TViewerTexts& texts,
                                    const QLocale& locale);
// Which columns of the figures hold numbers, aligned right.
std::vector<bool> FigureNumbers(const TPeriodSummary& summary);

// The boards of the period, one row each, written when a view asks for them: a year of boards
// opens at once.
class TBoardsModel : public QAbstractTableModel {
public:
    TBoardsModel(const TViewerTexts& texts, QLocale locale, QObject* parent = nullptr);
    void SetBoards(std::vector<TBoardLine> boards);

    static QStringList Headers(const TViewerTexts& texts);
    static QStringList Cells(const TBoardLine& board, const TViewerTexts& texts,
                             const QLocale& locale);
    static std::vector<bool> Numbers();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TViewerTexts& texts_;
    QLocale locale_;
    std::vector<TBoardLine> boards_;
};
