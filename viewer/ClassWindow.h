// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "ClassReader.h"
#include "ViewerTexts.h"

class QSortFilterProxyModel;
class TClassModel;
class TRecordWindow;

// "Sorimba — class": one row per child of a class folder, sortable by any column, each child's
// page a double click or Enter away; refreshed on request, saved as a PDF.
class TClassWindow : public QWidget {
    Q_OBJECT
public:
    enum Column {
        NameColumn,
        LastPlayedColumn,
        WeekColumn,
        FortnightColumn,
        BoardsColumn,
        TakenColumn,
        ClearedColumn,
        DaysColumn,
        ColumnCount
    };
    // What the rows sort by: names as the locale orders them, times and counts as numbers.
    static constexpr int SortRole = Qt::UserRole;

    using Day = std::function<TCivilDate()>;
    TClassWindow(const std::string& folder, const TViewerTexts& texts,
                 const TClassViewTexts& classTexts, Day today = {});
    ~TClassWindow() override;

    // Reads what changed in the folder since it was last read.
    void Refresh();
    // Shows another class folder in this window.
    void ShowFolder(const std::string& folder);
    // The rows as shown, to the file; an empty string, or why it could not be written.
    QString SaveAsPdf(const QString& path) const;
    // The child's page for a row of the table, opened or brought forward.
    TRecordWindow* OpenChild(const QModelIndex& index);

    const TClassTable& Shown() const { return table_; }
    const std::string& Folder() const;

    QTableView* Table = nullptr;
    QLabel* FolderLabel = nullptr;
    QLabel* Period = nullptr;
    // Why the folder could not be read, or that it holds no child's record yet; hidden otherwise.
    QLabel* Message = nullptr;
    QLabel* NotesHeading = nullptr;
    QPlainTextEdit* Notes = nullptr;
    QPushButton* RefreshButton = nullptr;
    QPushButton* OpenClass = nullptr;
    QPushButton* SavePdf = nullptr;

    // The dialogs the buttons open, replaceable so that tests need none.
    std::function<QString(QWidget* parent, const QString& start)> ChooseFolder;
    std::function<QString(QWidget* parent, const QString& suggested)> ChoosePdf;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();
    void AskForFolder();
    void AskForPdf();

    const TViewerTexts& texts_;
    const TClassViewTexts& classTexts_;
    Day today_;
    std::unique_ptr<TClassReader> reader_;
    TClassTable table_;
    TClassModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QMap<QByteArray, QPointer<TRecordWindow>> children_;
};

// Gives a window of the viewer a "Class" menu whose one entry opens a class folder.
void OfferClassFolder(QWidget& window, const TClassViewTexts& texts,
                      const std::function<void()>& open);

// Asks for a class folder, starting at `start`; empty when none was chosen.
QString AskForClassFolder(QWidget* parent, const QString& start, const TClassViewTexts& texts);
