// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecordWindow.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLineSeries>
#include <QPen>
#include <QUrl>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ClassSettings.h"
#include "RecordSummary.h"
#include "RecordSwitch.h"

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// An axis from 0 with ticks at whole, round steps (1, 2, 5, 10, 20, ...), five at most above 0,
// reaching at least `most`.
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

}  // namespace

TRecordWindow::TRecordWindow(const TRecordFileRead& read, TCivilDate today, std::string path,
                             const TViewerTexts& texts)
    : path_(std::move(path)) {
    const TRecordRead& record = read.Record;
    setWindowTitle(Text(texts.Title));
    auto* layout = new QVBoxLayout(this);

    if (!read.Problem.empty() || record.Boards.empty()) {
        Message = new QLabel(
            Text(read.Problem.empty() ? std::string(texts.Empty) : UnreadableText(read, texts)),
            this);
        Message->setWordWrap(true);
        Message->setAlignment(Qt::AlignCenter);
        layout->addWidget(Message, 1);
    } else {
        AddChart(record, today, texts);
        layout->addWidget(Chart, 3);
        auto* latest = new QLabel(Text(texts.Latest), this);
        layout->addWidget(latest);
        AddTable(record, texts);
        latest->setBuddy(Table);
        layout->addWidget(Table, 2);
        if (record.Skipped > 0) {
            Message = new QLabel(
                Text(texts.Skipped).replace(QStringLiteral("%d"), QString::number(record.Skipped)),
                this);
            layout->addWidget(Message);
        }
    }

    auto* where = new QLabel(Text(texts.File) + QStringLiteral(": ") + Text(path_), this);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(where);

    OpenFile = new QPushButton(Text(texts.OpenFile), this);
    OpenFile->setEnabled(read.Found && read.Problem.empty());
    connect(OpenFile, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(Text(path_))); });
    Keep = new QCheckBox(Text(texts.Keep), this);
    Keep->setChecked(RecordSwitchedOn());
    connect(Keep, &QCheckBox::toggled, this, [](bool on) { SwitchRecord(on); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Keep);
    buttons->addStretch();
    buttons->addWidget(OpenFile);
    layout->addLayout(buttons);
    if (const std::string sentence =
            ClassFolderText(ReadClassSettings(ProcessEnvironment()), texts);
        !sentence.empty()) {
        ClassFolder = new QLabel(Text(sentence), this);
        ClassFolder->setWordWrap(true);
        ClassFolder->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                             Qt::TextSelectableByKeyboard);
        layout->addWidget(ClassFolder);
        Keep->setAccessibleDescription(Text(sentence));
    }

    resize(760, record.Boards.empty() ? 240 : 640);
}

void TRecordWindow::AddChart(const TRecordRead& record, TCivilDate today,
                             const TViewerTexts& texts) {
    Played = new QBarSet(Text(texts.BoardsPlayed));
    Cleared = new QBarSet(Text(texts.BoardsCleared));
    Minutes = new QLineSeries;
    Minutes->setName(Text(texts.MinutesPlayed));
    Minutes->setPen(QPen(QColor(0xE0, 0x70, 0x10), 2));
    Minutes->setPointsVisible(true);
    QStringList days;
    int mostBoards = 1;
    double mostMinutes = 1;
    int at = 0;
    for (const TDayTotals& day : LastDays(record.Boards, today)) {
        // The month only where the fortnight starts and where a new month begins: fourteen
        // labels fit side by side.
        days << (at == 0 || day.Date.Day == 1
                     ? QStringLiteral("%1/%2").arg(day.Date.Month).arg(day.Date.Day)
                     : QString::number(day.Date.Day));
        *Played << day.Boards;
        *Cleared << day.Cleared;
        const double minutes = day.PlayedSeconds / 60.0;
        Minutes->append(at++, minutes);
        mostBoards = std::max(mostBoards, day.Boards);
        mostMinutes = std::max(mostMinutes, minutes);
    }
    auto* bars = new QBarSeries;
    bars->append(Played);
    bars->append(Cleared);

    auto* chart = new QChart;
    chart->setTitle(Text(texts.LastDays));
    chart->addSeries(bars);
    chart->addSeries(Minutes);
    auto* dayAxis = new QBarCategoryAxis;
    dayAxis->append(days);
    chart->addAxis(dayAxis, Qt::AlignBottom);
    auto* boardAxis = new QValueAxis;
    RoundAxis(boardAxis, mostBoards);
    boardAxis->setTitleText(Text(texts.BoardsPlayed));
    chart->addAxis(boardAxis, Qt::AlignLeft);
    auto* minuteAxis = new QValueAxis;
    RoundAxis(minuteAxis, mostMinutes);
    minuteAxis->setTitleText(Text(texts.MinutesPlayed));
    chart->addAxis(minuteAxis, Qt::AlignRight);
    bars->attachAxis(dayAxis);
    bars->attachAxis(boardAxis);
    Minutes->attachAxis(dayAxis);
    Minutes->attachAxis(minuteAxis);
    chart->legend()->setAlignment(Qt::AlignBottom);

    Chart = new QChartView(chart, this);
    Chart->setRenderHint(QPainter::Antialiasing);
    Chart->setMinimumHeight(260);
    Chart->setAccessibleName(Text(texts.LastDays));
}

void TRecordWindow::AddTable(const TRecordRead& record, const TViewerTexts& texts) {
    const QStringList headers = {Text(texts.Date),    Text(texts.Time),   Text(texts.Minutes),
                                 Text(texts.AtStart), Text(texts.Random), Text(texts.Taken),
                                 Text(texts.Result),  Text(texts.Outcome)};
    const std::vector<TBoardLine> latest = LatestBoards(record.Boards, LatestBoardCount);
    Table = new QTableWidget(static_cast<int>(latest.size()), headers.size(), this);
    Table->setHorizontalHeaderLabels(headers);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->verticalHeader()->hide();
    Table->setAccessibleName(Text(texts.Latest));
    for (int row = 0; row < static_cast<int>(latest.size()); ++row) {
        const TBoardLine& board = latest[row];
        const QStringList cells = {Text(DateText(board.Began)),
                                   Text(ClockText(board.Began)),
                                   Text(MinutesText(board.PlayedSeconds)),
                                   QString::number(board.NumbersAtStart),
                                   Text(board.Random ? texts.Yes : texts.No),
                                   QString::number(board.Taken),
                                   QString::number(board.Result),
                                   Text(OutcomeText(board, texts))};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column >= 2 && column != 4 && column != 7) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            Table->setItem(row, column, item);
        }
    }
    Table->resizeColumnsToContents();
}
