// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecordWindow.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineSeries>
#include <QMessageBox>
#include <QScreen>
#include <QStandardItemModel>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "ChildPage.h"
#include "ClassPdf.h"
#include "ClassSettings.h"
#include "PdfPages.h"
#include "RecordSwitch.h"

namespace {

// Room for a frame the window manager has not put round the window yet.
const QSize FrameGuess(16, 48);
const QSize Wanted(880, 700);

void ReplaceChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

QTableView* NewTable(const QString& name, QWidget* parent) {
    auto* table = new QTableView(parent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control; the arrows move within it.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    table->setWordWrap(false);
    // A year of boards: the widths from the first rows, not from every row.
    table->horizontalHeader()->setResizeContentsPrecision(200);
    table->setAccessibleName(name);
    table->setMinimumSize(120, 90);
    return table;
}

QChartView* NewChartView(QWidget* parent) {
    auto* view = new QChartView(parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(200, 150);
    // Reached by the keyboard, so that a screen reader reads its name and where its figures
    // are.
    view->setFocusPolicy(Qt::StrongFocus);
    return view;
}

}  // namespace

TRecordWindow::TRecordWindow(const TRecordFileRead& read, TCivilDate today, std::string path,
                             const TViewerTexts& texts, std::string name, Period period)
    : record_(read.Record),
      today_(today),
      path_(std::move(path)),
      texts_(texts),
      name_(std::move(name)),
      period_(period) {
    setWindowTitle(Utf8(texts.Title));
    auto* layout = new QVBoxLayout(this);

    const bool shown = read.Problem.empty() && !record_.Boards.empty();
    if (!shown) {
        Message = new QLabel(
            Utf8(read.Problem.empty() ? std::string(texts.Empty) : UnreadableText(read, texts)),
            this);
        Message->setWordWrap(true);
        Message->setAlignment(Qt::AlignCenter);
        layout->addWidget(Message, 1);
    } else {
        AddPage(layout);
    }

    auto* fileRow = new QHBoxLayout;
    auto* where = new QLabel(Utf8(texts.File) + QStringLiteral(":"), this);
    Where = new QLineEdit(Utf8(path_), this);
    Where->setReadOnly(true);
    Where->setCursorPosition(0);
    where->setBuddy(Where);
    OpenFile = new QPushButton(Utf8(texts.OpenFile), this);
    OpenFile->setEnabled(read.Found && read.Problem.empty());
    connect(OpenFile, &QPushButton::clicked, this, &TRecordWindow::OpenTheFile);
    fileRow->addWidget(where);
    fileRow->addWidget(Where, 1);
    fileRow->addWidget(OpenFile);
    layout->addLayout(fileRow);

    Keep = new QCheckBox(Utf8(texts.Keep), this);
    Keep->setChecked(RecordSwitchedOn());
    connect(Keep, &QCheckBox::toggled, this, [](bool on) { SwitchRecord(on); });
    layout->addWidget(Keep);
    if (const std::string sentence =
            ClassFolderText(ReadClassSettings(ProcessEnvironment()), texts);
        !sentence.empty()) {
        ClassFolder = new QLabel(Utf8(sentence), this);
        ClassFolder->setWordWrap(true);
        ClassFolder->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                             Qt::TextSelectableByKeyboard);
        layout->addWidget(ClassFolder);
        Keep->setAccessibleDescription(Utf8(sentence));
    }

    // The keyboard goes through the controls in the order they were made, the order a parent
    // reads the page in, and starts at the sentence.
    if (shown) Sentence->setFocus();

    // As large as it asks to be, where the screen has room for it.
    QSize size = shown ? Wanted : QSize(Wanted.width(), 260);
    if (const QScreen* screen = this->screen()) {
        size = size.boundedTo(screen->availableGeometry().size() - FrameGuess);
    }
    resize(size);
}

void TRecordWindow::AddPage(QLayout* layout) {
    const QLocale locale;
    Sentence = new QLabel(Utf8(texts_.WeekSentence(LastWeek(record_.Boards, today_), name_)), this);
    Sentence->setWordWrap(true);
    Sentence->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Sentence->setFocusPolicy(Qt::StrongFocus);
    QFont larger = Sentence->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.15);
    Sentence->setFont(larger);
    layout->addWidget(Sentence);

    auto* periodRow = new QHBoxLayout;
    auto* periodLabel = new QLabel(Utf8(texts_.PeriodLabel), this);
    PeriodChoice = new QComboBox(this);
    for (Period p : {Period::Fortnight, Period::Weeks, Period::Months, Period::All}) {
        PeriodChoice->addItem(Utf8(PeriodText(p, texts_)), static_cast<int>(p));
    }
    periodLabel->setBuddy(PeriodChoice);
    SaveAsPdf = new QPushButton(Utf8(texts_.SavePdf), this);
    connect(SaveAsPdf, &QPushButton::clicked, this, &TRecordWindow::AskAndSavePdf);
    periodRow->addWidget(periodLabel);
    periodRow->addWidget(PeriodChoice);
    periodRow->addStretch();
    periodRow->addWidget(SaveAsPdf);
    static_cast<QVBoxLayout*>(layout)->addLayout(periodRow);

    Tabs = new QTabWidget(this);
    Chart = NewChartView(Tabs);
    Progress = NewChartView(Tabs);
    Figures = NewTable(Utf8(texts_.FiguresTab), Tabs);
    figures_ = new QStandardItemModel(this);
    Figures->setModel(figures_);
    Table = NewTable(Utf8(texts_.Latest), Tabs);
    boards_ = new TBoardsModel(texts_, locale, this);
    Table->setModel(boards_);
    Tabs->addTab(Chart, Utf8(texts_.BoardsTab));
    Tabs->addTab(Progress, Utf8(texts_.ProgressTab));
    Tabs->addTab(Figures, Utf8(texts_.FiguresTab));
    Tabs->addTab(Table, Utf8(texts_.EachBoardTab));
    static_cast<QVBoxLayout*>(layout)->addWidget(Tabs, 1);

    if (record_.Skipped > 0) {
        Message = new QLabel(Utf8(SkippedText(record_.Skipped, texts_)), this);
        Message->setWordWrap(true);
        layout->addWidget(Message);
    }

    ShowPeriod(period_);
    PeriodChoice->setCurrentIndex(PeriodChoice->findData(static_cast<int>(period_)));
    connect(PeriodChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        ShowPeriod(static_cast<Period>(PeriodChoice->itemData(index).toInt()));
    });
}

void TRecordWindow::ShowPeriod(Period period) {
    if (Tabs == nullptr) return;
    period_ = period;
    summary_ = SummarizePeriod(record_.Boards, period, today_);
    const QLocale locale;
    const QString title = PeriodTitle(period, summary_, texts_, locale);

    const TCountsChart counts = MakeCountsChart(summary_, title, texts_, locale);
    ReplaceChart(Chart, counts.Chart);
    Played = counts.Played;
    Cleared = counts.Cleared;
    Minutes = counts.Minutes;
    const TProgressChart progress =
        MakeProgressChart(summary_, Utf8(texts_.ProgressTitle), texts_, locale);
    ReplaceChart(Progress, progress.Chart);
    Share = progress.Share;
    PerBoard = progress.PerBoard;
    int boards = 0, cleared = 0;
    for (const TSpanTotals& span : summary_.Spans) {
        boards += span.Boards;
        cleared += span.Cleared;
    }
    const QString alternative =
        Utf8(Formatted(texts_.ChartAlternative, boards, cleared, texts_.FiguresTab));
    Chart->setAccessibleName(title);
    Chart->setAccessibleDescription(alternative);
    Progress->setAccessibleName(Utf8(texts_.ProgressTitle));
    Progress->setAccessibleDescription(alternative);

    figures_->clear();
    const QStringList headers = FigureHeaders(summary_, texts_);
    figures_->setHorizontalHeaderLabels(headers);
    const std::vector<bool> numbers = FigureNumbers(summary_);
    for (const QStringList& row : FigureRows(summary_, texts_, locale)) {
        QList<QStandardItem*> items;
        for (qsizetype c = 0; c < row.size(); ++c) {
            auto* item = new QStandardItem(row[c]);
            item->setData(WithHeader(headers[c], row[c]), Qt::AccessibleTextRole);
            if (numbers[static_cast<size_t>(c)]) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            items << item;
        }
        figures_->appendRow(items);
    }
    Figures->resizeColumnsToContents();

    boards_->SetBoards(summary_.Boards);
    Table->resizeColumnsToContents();
}

bool TRecordWindow::SavePdf(const QString& file) const {
    const QLocale locale;
    const QString header = name_.empty() ? Utf8(texts_.PageHeaderNoName)
                                         : Utf8(Formatted(texts_.PageHeader, name_.c_str()));
    const QString period = PeriodTitle(period_, summary_, texts_, locale);
    QString pageNumber = Utf8(texts_.PageNumber);
    pageNumber.replace(pageNumber.indexOf(QStringLiteral("%d")), 2, QStringLiteral("%1"));
    pageNumber.replace(pageNumber.indexOf(QStringLiteral("%d")), 2, QStringLiteral("%2"));
    TPdfPages pages(header, period, pageNumber, QPageSize(PaperForLocale(ProcessEnvironment())));
    pages.Paragraph(Utf8(texts_.WeekSentence(LastWeek(record_.Boards, today_), name_)), 11);
    pages.Chart(MakeCountsChart(summary_, Utf8(texts_.BoardsTab), texts_, locale).Chart, 70);
    pages.Space(3);
    pages.Chart(MakeProgressChart(summary_, Utf8(texts_.ProgressTitle), texts_, locale).Chart, 70);
    pages.Space(3);
    pages.Paragraph(Utf8(texts_.FiguresTab), 11, true);
    pages.Table(FigureHeaders(summary_, texts_), FigureRows(summary_, texts_, locale),
                FigureNumbers(summary_));
    pages.Space(3);
    pages.Paragraph(Utf8(texts_.Latest), 11, true);
    std::vector<QStringList> rows;
    rows.reserve(summary_.Boards.size());
    for (const TBoardLine& board : summary_.Boards) {
        rows.push_back(TBoardsModel::Cells(board, texts_, locale));
    }
    pages.Table(TBoardsModel::Headers(texts_), rows, TBoardsModel::Numbers());
    if (record_.Skipped > 0) pages.Paragraph(Utf8(SkippedText(record_.Skipped, texts_)));
    return pages.Write(file);
}

void TRecordWindow::OpenTheFile() {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(Utf8(path_)))) return;
    // Nothing on this desktop opens files (xdg-open is missing): say what to do instead.
    auto* box =
        new QMessageBox(QMessageBox::Information, Utf8(texts_.Title),
                        Utf8(Formatted(texts_.NoOpener, path_.c_str())), QMessageBox::Ok, this);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void TRecordWindow::AskAndSavePdf() {
    QString suggested =
        QStringLiteral("sorimba-%1-%2.pdf")
            .arg(Utf8(name_.empty() ? std::string("record") : name_))
            .arg(QDate(today_.Year, today_.Month, today_.Day).toString(Qt::ISODate));
    suggested.replace(u'/', u'-');
    QString title = Utf8(texts_.SavePdf);
    title.remove(QChar(0x2026));
    const QString file = QFileDialog::getSaveFileName(this, title, QDir::home().filePath(suggested),
                                                      Utf8(texts_.PdfFiles));
    if (file.isEmpty()) return;
    if (SavePdf(file)) return;
    auto* box = new QMessageBox(QMessageBox::Warning, Utf8(texts_.Title),
                                Utf8(Formatted(texts_.PdfNotWritten, file.toUtf8().constData())),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void TRecordWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (fitted_) return;
    fitted_ = true;
    // The frame is known once the window is on the screen; then it is brought inside.
    QTimer::singleShot(0, this, &TRecordWindow::FitOnScreen);
}

void TRecordWindow::FitOnScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const QSize frameExtra = frame.size() - size();
    const QSize room = area.size() - frameExtra;
    if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
    const QRect now = frameGeometry();
    QPoint at = now.topLeft();
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - now.width() + 1)));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - now.height() + 1)));
    if (at != now.topLeft()) move(at);
}
