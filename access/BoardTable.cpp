// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "AccessibleBoard.h"
#include "AccessibleControls.h"
#include "Announcements.h"
#include "InterfaceLanguage.h"
#include "Rules.h"
#include "Texts.h"

namespace {

// One cell of the board. It belongs to the table, which makes it when it is first asked for and
// deletes it with itself; it has no object of its own.
class TBoardCell : public QAccessibleInterface,
                   public QAccessibleTableCellInterface,
                   public QAccessibleActionInterface {
public:
    TBoardCell(TAccessibleBoard* board, int cell)
        : widget_(board->BoardWidget()), board_(board), cell_(cell) {}

    bool isValid() const override { return !widget_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Table() ? Table()->window() : nullptr; }

    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return Table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || widget_.isNull()) return {};
        return board_->CellName(cell_);
    }
    void setText(QAccessible::Text, const QString&) override {}

    // The cell as the pointer finds it, in screen pixels.
    QRect rect() const override {
        if (widget_.isNull()) return {};
        const int side = BoardState.CellSize;
        const QPoint topLeft(BoardState.BoardLeft + side * columnIndex(),
                             BoardState.BoardTop + side * rowIndex());
        return {widget_->mapToGlobal(topLeft), QSize(side, side)};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (widget_.isNull() || !widget_->isVisible()) state.invisible = true;
        // The keyboard's aim is where a reader's attention belongs.
        if (!widget_.isNull() && board_->AimedCell() == cell_) {
            state.focusable = true;
            state.focused = true;
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return cell_ % BoardSide; }
    int rowIndex() const override { return cell_ / BoardSide; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return Table(); }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // Runs from the event loop, as a click would: the action may open the completion dialog,
    // and a screen reader waiting for its answer must not wait for that dialog to close.
    void doAction(const QString& name) override {
        if (name != pressAction() || widget_.isNull() || BlockedByModal(widget_)) return;
        board_->PressLater(cell_);
    }

private:
    QAccessibleInterface* Table() const {
        return QAccessible::queryAccessibleInterface(widget_.data());
    }

    QPointer<QWidget> widget_;
    // Alive as long as its widget is: the board is that widget.
    TAccessibleBoard* board_;
    const int cell_;
};

class TBoardTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    TBoardTable(QWidget* widget, TAccessibleBoard* board)
        : QAccessibleWidget(widget, QAccessible::Table), board_(board) {}
    ~TBoardTable() override {
        for (QAccessible::Id id : cellIds_) {
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return QString::fromUtf8(
                InLanguage(LanguageText::BoardName, InterfaceLanguage.English));
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return CellCount; }
    QAccessibleInterface* focusChild() const override {
        const int aimed = board_->AimedCell();
        return aimed == NoCell ? nullptr : child(aimed);
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= CellCount) return nullptr;
        if (cellIds_[index] == 0) {
            auto* cell = new TBoardCell(board_, index);
            cellIds_[index] = QAccessible::registerAccessibleInterface(cell);
        }
        return QAccessible::accessibleInterface(cellIds_[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int cell = 0; cell < CellCount; ++cell) {
            if (cellIds_[cell] != 0 && QAccessible::accessibleInterface(cellIds_[cell]) == child) {
                return cell;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        const int cell = CellAt(BoardState, at.x(), at.y());
        return cell == NoCell ? nullptr : child(cell);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= BoardSide || column < 0 || column >= BoardSide) return nullptr;
        return child(BoardSide * row + column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return BoardSide; }
    int rowCount() const override { return BoardSide; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The table keeps its rows and columns for good.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    TAccessibleBoard* board_;
    mutable std::array<QAccessible::Id, CellCount> cellIds_{};
};

QAccessibleInterface* BoardTableFactory(const QString& className, QObject* object) {
    // Asked at the object's own class first; a board is a widget of a class of its own.
    if (object == nullptr || !object->isWidgetType() ||
        className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    if (auto* board = dynamic_cast<TAccessibleBoard*>(object)) {
        return new TBoardTable(static_cast<QWidget*>(object), board);
    }
    return nullptr;
}

}  // namespace

void InstallBoardTable() {
    // Installing it twice does nothing.
    QAccessible::installFactory(BoardTableFactory);
}

QString BoardCellName(int cell, int32_t english) {
    const int32_t number = BoardState.Numbers[cell / BoardSide][cell % BoardSide];
    if (number != 0) return QString::number(number);
    return QString::fromUtf8(InLanguage(LanguageText::Taken, english));
}

TCellNamesHeard::TCellNamesHeard(const TAccessibleBoard& board) {
    for (int cell = 0; cell < CellCount; ++cell) heard_[cell] = board.CellName(cell);
}

void TCellNamesHeard::TellChanges(TAccessibleBoard& board) {
    // The names are followed with no reader listening as well, so that one who comes along
    // later hears only of what changes from then on.
    QAccessibleInterface* table = nullptr;
    for (int cell = 0; cell < CellCount; ++cell) {
        QString name = board.CellName(cell);
        if (name == heard_[cell]) continue;
        heard_[cell] = std::move(name);
        if (!QAccessible::isActive()) continue;
        if (table == nullptr) table = QAccessible::queryAccessibleInterface(board.BoardWidget());
        QAccessibleEvent event(table->child(cell), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TellAimMoved(TAccessibleBoard& board, int before, int cell) {
    SetAimHoldsAccessibleFocus(cell != NoCell);
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(board.BoardWidget());
    if (before != NoCell) {
        QAccessible::State focus;
        focus.focused = true;
        QAccessibleStateChangeEvent left(table->child(before), focus);
        QAccessible::updateAccessibility(&left);
    }
    if (cell != NoCell) {
        QAccessibleEvent focus(table->child(cell), QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    } else if (QWidget* control = QApplication::focusWidget()) {
        // The aim gone, the control with the keyboard focus has the reader's attention back.
        QAccessibleEvent focus(control, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}
