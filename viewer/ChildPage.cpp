// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChildPage.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDate>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

QDate ToQDate(TCivilDate date) { return QDate(date.Year, date.Month, date.Day); }

// A date format in pieces: runs of one pattern letter, and what stands between them.
struct Piece {
    QString text;
    QChar letter;  // null for what stands between
};

std::vector<Piece> Pieces(const QString& format) {
    std::vector<Piece> pieces;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype end = i + 1;
        if (c == u'\'') {  // a quoted literal, kept whole
            while (end < format.size() && format[end] != u'\'') ++end;
            end = std::min(end + 1, format.size());
            pieces.push_back({format.mid(i, end - i), QChar()});
        } else if (c.isLetter()) {
            while (end < format.size() && format[end] == c) ++end;
            pieces.push_back({format.mid(i, end - i), c});
        } else {
            while (end < format.size() && !format[end].isLetter() && format[end] != u'\'') ++end;
            pieces.push_back({format.mid(i, end - i), QChar()});
        }
        i = end;
    }
    return pieces;
}

// The locale's short date format without one of its fields and the separator that goes with it.
QString Without(const QLocale& locale, QChar letter, bool unpadded) {
    std::vector<Piece> pieces = Pieces(locale.dateFormat(QLocale::ShortFormat));
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].letter != letter) continue;
        const bool separatorAfter = i + 1 < pieces.size() && pieces[i + 1].letter.isNull();
        const bool separatorBefore = i > 0 && pieces[i - 1].letter.isNull();
        size_t from = i, to = i + 1;
        if (i == 0 && separatorAfter) {
            to = i + 2;
        } else if (separatorBefore) {
            from = i - 1;
        }
        pieces.erase(pieces.begin() + static_cast<ptrdiff_t>(from),
                     pieces.begin() + static_cast<ptrdiff_t>(to));
        break;
    }
    QString format;
    for (const Piece& piece : pieces) {
        const bool number =
            piece.text.size() == 2 && (piece.letter == u'M' || piece.letter == u'd');
        format += unpadded && number ? piece.text.left(1) : piece.text;
    }
    return format.trimmed();
}

// Axis ticks at whole, round steps (1, 2, 5, 10, 20, ...), five at most above 0, reaching at
// least `most`.
void RoundAxis(QValueAxis* axis, double most) {
    double step = 1;
    for (int i = 0; most / step > 5; ++i) step *= i % 3 == 1 ? 2.5 : 2;
    const double top = std::max(1.0, std::ceil(most / step)) * step;
    axis->setRange(0, top);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%d"));
}

QBarCategoryAxis* StepAxis(const TPeriodSummary& summary, const TViewerTexts& texts,
                           const QLocale& locale) {
    auto* axis = new QBarCategoryAxis;
    axis->append(StepLabels(summary, locale));
    // More than fourteen dates side by side would be cut short: they stand on end.
    if (summary.Spans.size() > 14) axis->setLabelsAngle(-90);
    axis->setTitleText(Utf8(summary.By == Step::Day    ? texts.StepDay
                            : summary.By == Step::Week ? texts.StepWeek
                                                       : texts.StepMonth));
    return axis;
}

QChart* NewChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    // The frame's own margins only: the window around the chart has its own.
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    return chart;
}

const QColor Orange(0xE0, 0x70, 0x10);
const QColor Purple(0x70, 0x30, 0xA0);

}  // namespace

QString Utf8(const char* text) { return QString::fromUtf8(text); }

QString WithHeader(const QString& header, const QString& cell) {
    return header + QStringLiteral(": ") + cell;
}
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

QString ShortDate(TCivilDate date, const QLocale& locale) {
    return locale.toString(ToQDate(date), QLocale::ShortFormat);
}

QString DayAndMonth(TCivilDate date, const QLocale& locale) {
    return locale.toString(ToQDate(date), Without(locale, u'y', true));
}

QString MonthAndYear(TCivilDate date, const QLocale& locale) {
    return locale.toString(ToQDate(date), Without(locale, u'd', false));
}

QStringList StepLabels(const TPeriodSummary& summary, const QLocale& locale) {
    QStringList labels;
    const size_t count = summary.Spans.size();
    for (size_t i = 0; i < count; ++i) {
        const TCivilDate first = summary.Spans[i].First;
        switch (summary.By) {
            case Step::Day:
                // The month only where the period starts and where a new month begins: fourteen
                // labels fit side by side, and no day number comes twice in fourteen days.
                labels << (i == 0 || first.Day == 1 ? DayAndMonth(first, locale)
                                                    : locale.toString(first.Day));
                break;
            case Step::Week:
                labels << DayAndMonth(first, locale);
                break;
            case Step::Month:
                // A month's name comes once in twelve; beyond, the year tells them apart.
                labels << (count <= 12
                               ? locale.standaloneMonthName(first.Month, QLocale::ShortFormat)
                               : MonthAndYear(first, locale));
                break;
        }
    }
    return labels;
}

QString PeriodTitle(Period period, const TPeriodSummary& summary, const TViewerTexts& texts,
                    const QLocale& locale) {
    return Utf8(Formatted(texts.PeriodRange, PeriodText(period, texts),
                          ShortDate(summary.First, locale).toUtf8().constData(),
                          ShortDate(summary.Last, locale).toUtf8().constData()));
}

TCountsChart MakeCountsChart(const TPeriodSummary& summary, const QString& title,
                             const TViewerTexts& texts, const QLocale& locale) {
    TCountsChart made;
    made.Played = new QBarSet(Utf8(texts.BoardsPlayed));
    made.Cleared = new QBarSet(Utf8(texts.BoardsCleared));
    made.Minutes = new QLineSeries;
    made.Minutes->setName(Utf8(texts.MinutesPlayed));
    made.Minutes->setPen(QPen(Orange, 2));
    made.Minutes->setPointsVisible(true);
    made.Minutes->setMarkerSize(7);
    int mostBoards = 1;
    double mostMinutes = 1;
    int at = 0;
    for (const TSpanTotals& span : summary.Spans) {
        *made.Played << span.Boards;
        *made.Cleared << span.Cleared;
        const double minutes = static_cast<double>(span.PlayedSeconds) / 60.0;
        made.Minutes->append(at++, minutes);
        mostBoards = std::max(mostBoards, span.Boards);
        mostMinutes = std::max(mostMinutes, minutes);
    }
    auto* bars = new QBarSeries;
    bars->append(made.Played);
    bars->append(made.Cleared);
    // One step alone would otherwise be one broad block across the whole chart.
    bars->setBarWidth(std::min(0.7, 0.15 * static_cast<double>(summary.Spans.size())));

    made.Chart = NewChart(title);
    made.Chart->addSeries(bars);
    made.Chart->addSeries(made.Minutes);
    auto* steps = StepAxis(summary, texts, locale);
    made.Chart->addAxis(steps, Qt::AlignBottom);
    auto* boardAxis = new QValueAxis;
    RoundAxis(boardAxis, mostBoards);
    boardAxis->setTitleText(Utf8(texts.BoardsAxis));
    made.Chart->addAxis(boardAxis, Qt::AlignLeft);
    auto* minuteAxis = new QValueAxis;
    RoundAxis(minuteAxis, mostMinutes);
    minuteAxis->setTitleText(Utf8(texts.MinutesPlayed));
    // One set of grid lines, the left axis's: two would not meet.
    minuteAxis->setGridLineVisible(false);
    made.Chart->addAxis(minuteAxis, Qt::AlignRight);
    bars->attachAxis(steps);
    bars->attachAxis(boardAxis);
    made.Minutes->attachAxis(steps);
    made.Minutes->attachAxis(minuteAxis);
    return made;
}

TProgressChart MakeProgressChart(const TPeriodSummary& summary, const QString& title,
                                 const TViewerTexts& texts, const QLocale& locale) {
    TProgressChart made;
    made.Share = new QLineSeries;
    made.Share->setName(Utf8(texts.PercentCleared));
    made.Share->setPen(QPen(QColor(0x40, 0xA0, 0x40), 2));
    made.Share->setPointsVisible(true);
    // A step alone is a point alone: large enough to be seen.
    made.Share->setMarkerSize(10);
    made.PerBoard = new QLineSeries;
    made.PerBoard->setName(Utf8(texts.MinutesPerBoard));
    made.PerBoard->setPen(QPen(Purple, 2, Qt::DashLine));
    made.PerBoard->setPointsVisible(true);
    made.PerBoard->setMarkerSize(10);
    double mostMinutes = 1;
    int at = 0;
    for (const TSpanTotals& span : summary.Spans) {
        if (const auto percent = span.PercentCleared()) made.Share->append(at, *percent);
        if (span.Boards > 0) {
            const double minutes = static_cast<double>(span.SecondsPerBoard) / 60.0;
            made.PerBoard->append(at, minutes);
            mostMinutes = std::max(mostMinutes, minutes);
        }
        ++at;
    }
    made.Chart = NewChart(title);
    // The lines stand at the middle of each step, where the bars of the other chart stand.
    auto* hidden = new QBarSeries;
    made.Chart->addSeries(hidden);
    made.Chart->addSeries(made.Share);
    made.Chart->addSeries(made.PerBoard);
    auto* steps = StepAxis(summary, texts, locale);
    made.Chart->addAxis(steps, Qt::AlignBottom);
    auto* percentAxis = new QValueAxis;
    percentAxis->setRange(0, 100);
    percentAxis->setTickCount(6);
    percentAxis->setLabelFormat(QStringLiteral("%d%%"));
    percentAxis->setTitleText(Utf8(texts.PercentAxis));
    made.Chart->addAxis(percentAxis, Qt::AlignLeft);
    auto* minuteAxis = new QValueAxis;
    RoundAxis(minuteAxis, mostMinutes);
    minuteAxis->setTitleText(Utf8(texts.MinutesPerBoardAxis));
    minuteAxis->setGridLineVisible(false);
    made.Chart->addAxis(minuteAxis, Qt::AlignRight);
    hidden->attachAxis(steps);
    made.Share->attachAxis(steps);
    made.Share->attachAxis(percentAxis);
    made.PerBoard->attachAxis(steps);
    made.PerBoard->attachAxis(minuteAxis);
    return made;
}

QStringList FigureHeaders(const TPeriodSummary& summary, const TViewerTexts& texts) {
    QStringList headers;
    if (summary.By == Step::Day) {
        headers << Utf8(texts.Date);
    } else {
        headers << Utf8(texts.From) << Utf8(texts.To);
    }
    headers << Utf8(texts.DaysPlayed) << Utf8(texts.BoardsPlayed) << Utf8(texts.BoardsCleared)
            << Utf8(texts.PercentAxis) << Utf8(texts.TimePerBoard) << Utf8(texts.TimePlayed);
    return headers;
}

std::vector<QStringList> FigureRows(const TPeriodSummary& summary, const TViewerTexts& texts,
                                    const QLocale& locale) {
    std::vector<QStringList> rows;
    for (const TSpanTotals& span : summary.Spans) {
        QStringList row = {ShortDate(span.First, locale)};
        if (summary.By != Step::Day) row << ShortDate(span.Last, locale);
        row << locale.toString(span.DaysPlayed) << locale.toString(span.Boards)
            << locale.toString(span.Cleared) << Utf8(PercentText(span.PercentCleared(), texts))
            << Utf8(span.Boards > 0 ? MinutesText(span.SecondsPerBoard) : texts.NoFigure)
            << Utf8(FormatPlayed(span.PlayedSeconds));
        rows.push_back(row);
    }
    return rows;
}

std::vector<bool> FigureNumbers(const TPeriodSummary& summary) {
    std::vector<bool> numbers(summary.By == Step::Day ? 1 : 2, false);
    numbers.insert(numbers.end(), 6, true);
    return numbers;
}

TBoardsModel::TBoardsModel(const TViewerTexts& texts, QLocale locale, QObject* parent)
    : QAbstractTableModel(parent), texts_(texts), locale_(std::move(locale)) {}

void TBoardsModel::SetBoards(std::vector<TBoardLine> boards) {
    beginResetModel();
    boards_ = std::move(boards);
    endResetModel();
}

QStringList TBoardsModel::Headers(const TViewerTexts& texts) {
    return {Utf8(texts.Date),     Utf8(texts.Time),    Utf8(texts.Minutes), Utf8(texts.AtStart),
            Utf8(texts.Random),   Utf8(texts.Taken),   Utf8(texts.Result),  Utf8(texts.Outcome),
            Utf8(texts.HowEnded), Utf8(texts.PlayedBy)};
}

QStringList TBoardsModel::Cells(const TBoardLine& board, const TViewerTexts& texts,
                                const QLocale& locale) {
    return {ShortDate(LocalDate(board.Began), locale),
            Utf8(ClockText(board.Began)),
            Utf8(MinutesText(board.PlayedSeconds)),
            locale.toString(board.NumbersAtStart),
            Utf8(board.Random ? texts.Yes : texts.No),
            locale.toString(board.Taken),
            locale.toString(board.Result),
            Utf8(OutcomeText(board, texts)),
            Utf8(EndText(board, texts)),
            Utf8(PathsText(board, texts))};
}

std::vector<bool> TBoardsModel::Numbers() {
    return {false, false, true, true, false, true, true, false, false, false};
}

int TBoardsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(boards_.size());
}

int TBoardsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 10; }

QVariant TBoardsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        const QString cell =
            Cells(boards_[static_cast<size_t>(index.row())], texts_, locale_).at(index.column());
        return role == Qt::DisplayRole ? cell : WithHeader(Headers(texts_)[index.column()], cell);
    }
    if (role == Qt::TextAlignmentRole && Numbers()[static_cast<size_t>(index.column())]) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    return {};
}

QVariant TBoardsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const QStringList headers = Headers(texts_);
    return section >= 0 && section < headers.size() ? QVariant(headers[section]) : QVariant();
}
