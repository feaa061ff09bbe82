// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ClassWindow.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <limits>

#include "ClassPdf.h"
#include "RecordWindow.h"

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The row of the class table behind a row of the view, whatever the order shown.
constexpr int ChildRole = Qt::UserRole + 1;

QString LastPlayedShown(const TChildRow& child, const TClassWords& words) {
    if (!child.LastPlayed) return Text(words.Never);
    // The date in the locale's words, the time as the child's computer kept it.
    const std::string written = FormatLocalTime(*child.LastPlayed);
    return LocaleDate(LocalDate(*child.LastPlayed)) + QLatin1Char(' ') +
           Text(written.substr(11, 5));
}

std::string LocaleDateText(TCivilDate date) { return LocaleDate(date).toStdString(); }

}  // namespace

// The class table as the view asks for it: words to show, numbers to sort by, and for the bars
// the child's row and the words a screen reader reads in their place.
class TClassModel : public QAbstractTableModel {
public:
    TClassModel(const TClassTable& table, const TClassViewTexts& texts, QObject* parent)
        : QAbstractTableModel(parent), table_(table), texts_(texts) {}

    void Changed(const std::function<void()>& change) {
        beginResetModel();
        change();
        most_ = MostInADay(table_);
        endResetModel();
    }
    const TChildRow& Child(int row) const { return table_.Children[static_cast<size_t>(row)]; }
    int32_t Most() const { return most_; }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(table_.Children.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : TClassWindow::ColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount({})) return {};
        const TChildRow& child = Child(index.row());
        const TClassWords& words = texts_.Table;
        const auto count = [&]() -> qlonglong {
            switch (index.column()) {
                case TClassWindow::WeekColumn:
                    return child.DaysPlayedInWeek;
                case TClassWindow::FortnightColumn:
                    return child.DaysPlayed;
                case TClassWindow::BoardsColumn:
                    return child.Boards;
                case TClassWindow::TakenColumn:
                    return child.Taken;
                case TClassWindow::ClearedColumn:
                    return child.Cleared;
                default:
                    return child.Boards;
            }
        };
        switch (role) {
            case Qt::DisplayRole:
                switch (index.column()) {
                    case TClassWindow::NameColumn:
                        return Text(child.Name);
                    case TClassWindow::LastPlayedColumn:
                        return LastPlayedShown(child, words);
                    case TClassWindow::DaysColumn:
                        return {};
                    default:
                        return QLocale().toString(count());
                }
            case TClassWindow::SortRole:
                switch (index.column()) {
                    case TClassWindow::NameColumn:
                        return Text(child.Name);
                    case TClassWindow::LastPlayedColumn:
                        // Never played sorts before any time.
                        return child.LastPlayed ? qlonglong{child.LastPlayed->Seconds}
                                                : std::numeric_limits<qlonglong>::min();
                    default:
                        return count();
                }
            case Qt::AccessibleTextRole:
            case Qt::ToolTipRole:
                if (index.column() == TClassWindow::DaysColumn) {
                    return Text(DaysInWords(child, words, LocaleDateText));
                }
                if (role == Qt::ToolTipRole && index.column() == TClassWindow::NameColumn) {
                    return Text(ShownText(child.File));
                }
                return {};
            case Qt::TextAlignmentRole:
                if (index.column() >= TClassWindow::WeekColumn &&
                    index.column() <= TClassWindow::ClearedColumn) {
                    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
                }
                return {};
            case ChildRole:
                return index.row();
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= TClassWindow::ColumnCount) {
            return {};
        }
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
        const TClassWords& words = texts_.Table;
        const char* headings[] = {
            words.Name,   words.LastPlayed, words.DaysInWeek, words.DaysInFortnight,
            words.Boards, words.Taken,      words.Cleared,    words.EachDay};
        return Text(headings[section]);
    }

private:
    const TClassTable& table_;
    const TClassViewTexts& texts_;
    int32_t most_ = 0;
};

namespace {

// Fourteen small bars in a cell, on the scale the whole class shares.
class TDayBarsDelegate : public QStyledItemDelegate {
public:
    TDayBarsDelegate(const TClassModel& model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        QColor played(0x7F, 0xB2, 0xE5);
        QColor cleared(0x1F, 0x5F, 0xA8);
        QColor none = option.palette.color(QPalette::Mid);
        if (selected) {
            cleared = option.palette.color(QPalette::HighlightedText);
            played = cleared;
            played.setAlpha(150);
            none = played;
        }
        painter->save();
        PaintDayBars(*painter, QRectF(option.rect).adjusted(4, 4, -4, -4),
                     model_.Child(index.data(ChildRole).toInt()), model_.Most(), played, cleared,
                     none);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {SummaryDays * 7 + 8, QStyledItemDelegate::sizeHint(option, index).height()};
    }

private:
    const TClassModel& model_;
};

}  // namespace

TClassWindow::TClassWindow(const std::string& folder, const TViewerTexts& texts,
                           const TClassViewTexts& classTexts, Day today)
    : texts_(texts), classTexts_(classTexts), today_(std::move(today)) {
    if (!today_) today_ = [] { return LocalDate(CurrentLocalTime()); };
    ChooseFolder = [this](QWidget* parent, const QString& start) {
        return AskForClassFolder(parent, start, classTexts_);
    };
    ChoosePdf = [this](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, Text(classTexts_.SavePdf).remove(QChar(0x2026)),
                                            suggested, Text(classTexts_.PdfFiles));
    };
    const TClassWords& words = classTexts.Table;
    auto* layout = new QVBoxLayout(this);

    FolderLabel = new QLabel(this);
    FolderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FolderLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(FolderLabel);
    Period = new QLabel(this);
    layout->addWidget(Period);
    auto* hint = new QLabel(Text(classTexts.Hint), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    Message = new QLabel(this);
    Message->setWordWrap(true);
    Message->setTextFormat(Qt::PlainText);
    layout->addWidget(Message);

    model_ = new TClassModel(table_, classTexts, this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(SortRole);
    sorted_->setSortLocaleAware(true);
    sorted_->setSortCaseSensitivity(Qt::CaseInsensitive);
    Table = new QTableView(this);
    Table->setModel(sorted_);
    Table->setSortingEnabled(true);
    Table->sortByColumn(NameColumn, Qt::AscendingOrder);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control; the arrows move within it.
    Table->setTabKeyNavigation(false);
    Table->setWordWrap(false);
    Table->verticalHeader()->hide();
    Table->setItemDelegateForColumn(DaysColumn, new TDayBarsDelegate(*model_, Table));
    Table->setAccessibleName(Text(classTexts.Heading));
    Table->setAccessibleDescription(Text(classTexts.Hint));
    Table->installEventFilter(this);
    connect(Table, &QTableView::doubleClicked, this,
            [this](const QModelIndex& at) { OpenChild(at); });
    layout->addWidget(Table, 1);

    NotesHeading = new QLabel(Text(words.NotesHeading), this);
    layout->addWidget(NotesHeading);
    Notes = new QPlainTextEdit(this);
    Notes->setReadOnly(true);
    Notes->setTabChangesFocus(true);
    Notes->setLineWrapMode(QPlainTextEdit::NoWrap);
    Notes->setAccessibleName(Text(words.NotesHeading));
    NotesHeading->setBuddy(Notes);
    layout->addWidget(Notes);

    RefreshButton = new QPushButton(Text(classTexts.Refresh), this);
    connect(RefreshButton, &QPushButton::clicked, this, &TClassWindow::Refresh);
    OpenClass = new QPushButton(Text(classTexts.OpenClass), this);
    connect(OpenClass, &QPushButton::clicked, this, &TClassWindow::AskForFolder);
    SavePdf = new QPushButton(Text(classTexts.SavePdf), this);
    connect(SavePdf, &QPushButton::clicked, this, &TClassWindow::AskForPdf);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RefreshButton);
    buttons->addWidget(OpenClass);
    buttons->addStretch();
    buttons->addWidget(SavePdf);
    layout->addLayout(buttons);

    ShowFolder(folder);

    Table->resizeColumnsToContents();
    const int wanted = Table->horizontalHeader()->length() + 2 * Table->frameWidth() +
                       Table->verticalScrollBar()->sizeHint().width() +
                       layout->contentsMargins().left() + layout->contentsMargins().right();
    const QRect room = screen()->availableGeometry();
    resize(std::min(std::max(wanted, 560), room.width() * 9 / 10),
           std::min(600, room.height() * 9 / 10));
}

TClassWindow::~TClassWindow() = default;

const std::string& TClassWindow::Folder() const { return reader_->Folder(); }

void TClassWindow::ShowFolder(const std::string& folder) {
    reader_ = std::make_unique<TClassReader>(folder);
    Refresh();
}

void TClassWindow::Refresh() {
    const QModelIndex current = sorted_->mapToSource(Table->currentIndex());
    const std::string selected = current.isValid() ? model_->Child(current.row()).File : "";
    reader_->Refresh();
    model_->Changed([&] { table_ = reader_->Table(today_()); });
    Show();
    // The child that was chosen stays chosen, wherever the new figures sort it.
    QModelIndex chosen = sorted_->index(0, NameColumn);
    for (int row = 0; row < sorted_->rowCount(); ++row) {
        const QModelIndex at = sorted_->index(row, NameColumn);
        if (model_->Child(sorted_->mapToSource(at).row()).File == selected) {
            chosen = at;
            break;
        }
    }
    if (chosen.isValid()) Table->setCurrentIndex(chosen);
}

void TClassWindow::Show() {
    const TClassWords& words = classTexts_.Table;
    const QString folder = QFile::decodeName(QByteArray::fromStdString(reader_->Folder()));
    setWindowTitle(Text(words.Title) + QStringLiteral(": ") +
                   folder.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty));
    FolderLabel->setText(Text(words.Folder) + QStringLiteral(": ") + folder);
    Period->setText(Text(Filled(words.Period, {LocaleDate(table_.First).toStdString(),
                                               LocaleDate(table_.Today).toStdString()})));
    if (!table_.Problem.empty()) {
        Message->setText(Text(Filled(words.Unreadable, {table_.Problem})));
    } else if (table_.Children.empty()) {
        Message->setText(Text(words.NoChildren));
    }
    Message->setVisible(!table_.Problem.empty() || table_.Children.empty());
    QString notes;
    for (const TFileNote& note : table_.Notes) {
        if (!notes.isEmpty()) notes += QLatin1Char('\n');
        notes += Text(NoteText(note, words));
    }
    Notes->setPlainText(notes);
    // Room for a few notes at most: the table is what the window is for.
    const int lines = std::min<int>(static_cast<int>(table_.Notes.size()), 5);
    Notes->setFixedHeight(Notes->fontMetrics().lineSpacing() * std::max(lines, 1) +
                          Notes->horizontalScrollBar()->sizeHint().height() +
                          2 * Notes->frameWidth() + 8);
    NotesHeading->setVisible(!notes.isEmpty());
    Notes->setVisible(!notes.isEmpty());
    SavePdf->setEnabled(table_.Problem.empty());
}

QString TClassWindow::SaveAsPdf(const QString& path) const {
    std::vector<int> order;
    for (int row = 0; row < sorted_->rowCount(); ++row) {
        order.push_back(sorted_->mapToSource(sorted_->index(row, 0)).row());
    }
    return WriteClassPdf(path, table_, order,
                         QFile::decodeName(QByteArray::fromStdString(reader_->Folder())),
                         classTexts_, PaperForLocale(ProcessEnvironment()));
}

TRecordWindow* TClassWindow::OpenChild(const QModelIndex& index) {
    if (!index.isValid() || index.model() != sorted_) return nullptr;
    const TChildRow& child = model_->Child(sorted_->mapToSource(index).row());
    const QByteArray key = QByteArray::fromStdString(child.File);
    if (const QPointer<TRecordWindow> open = children_.value(key); open) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    const TRecordFileRead read = reader_->ReadChild(child.File);
    auto* window =
        new TRecordWindow(read, today_(), reader_->Folder() + "/" + child.File, texts_, child.Name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(Text(Filled(classTexts_.ChildTitle, {child.Name})));
    OfferClassFolder(*window, classTexts_, [self = QPointer<TClassWindow>(this)] {
        if (self) self->AskForFolder();
    });
    children_.insert(key, window);
    window->show();
    return window;
}

bool TClassWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Table->currentIndex().isValid()) {
            OpenChild(Table->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TClassWindow::AskForFolder() {
    const QString chosen =
        ChooseFolder(this, QFile::decodeName(QByteArray::fromStdString(reader_->Folder())));
    if (chosen.isEmpty()) return;
    ShowFolder(QFile::encodeName(chosen).toStdString());
    raise();
    activateWindow();
}

void TClassWindow::AskForPdf() {
    const QString folder = QFile::decodeName(QByteArray::fromStdString(reader_->Folder()));
    const QString name = folder.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    QString path = ChoosePdf(this, QDir::home().filePath(name + QStringLiteral(".pdf")));
    if (path.isEmpty()) return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    const QString why = SaveAsPdf(path);
    if (!why.isEmpty()) {
        QMessageBox::warning(this, windowTitle(),
                             Text(Filled(classTexts_.PdfNotSaved, {why.toStdString()})));
    }
}

void OfferClassFolder(QWidget& window, const TClassViewTexts& texts,
                      const std::function<void()>& open) {
    if (window.layout() == nullptr) return;
    auto* bar = new QMenuBar(&window);
    QMenu* menu = bar->addMenu(Text(texts.ClassMenu));
    QAction* action = menu->addAction(Text(texts.OpenClass));
    action->setShortcut(QKeySequence::Open);
    QObject::connect(action, &QAction::triggered, &window, open);
    window.layout()->setMenuBar(bar);
}

QString AskForClassFolder(QWidget* parent, const QString& start, const TClassViewTexts& texts) {
    return QFileDialog::getExistingDirectory(parent, Text(texts.ChooseFolder), start,
                                             QFileDialog::ShowDirsOnly);
}
