// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlaySurface.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <utility>

#include "Accessibility.h"
#include "BoardState.h"
#include "Rules.h"
#include "Texts.h"

namespace {

// One cell of the board. It belongs to the table, which makes it when it is first asked for and
// deletes it with itself; it has no object of its own.
class TBoardCell : public QAccessibleInterface,
                   public QAccessibleTableCellInterface,
                   public QAccessibleActionInterface {
public:
    TBoardCell(TPlaySurface* surface, int cell) : surface_(surface), cell_(cell) {}

    bool isValid() const override { return !surface_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Table() ? Table()->window() : nullptr; }

    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return Table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || surface_.isNull()) return {};
        return surface_->CellName(cell_);
    }
    void setText(QAccessible::Text, const QString&) override {}

    // The cell as the pointer finds it, in screen pixels.
    QRect rect() const override {
        if (surface_.isNull()) return {};
        const int side = BoardState.CellSize;
        const QPoint topLeft(BoardState.BoardLeft + side * columnIndex(),
                             BoardState.BoardTop + side * rowIndex());
        return {surface_->mapToGlobal(topLeft), QSize(side, side)};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (surface_.isNull() || !surface_->isVisible()) state.invisible = true;
        // The keyboard's aim is where a reader's attention belongs.
        if (!surface_.isNull() && surface_->AimedCell() == cell_) {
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
        if (name != pressAction() || surface_.isNull() || BlockedByModal(surface_)) return;
        surface_->PressLater(cell_);
    }

private:
    QAccessibleInterface* Table() const {
        return QAccessible::queryAccessibleInterface(surface_.data());
    }

    QPointer<TPlaySurface> surface_;
    const int cell_;
};

class TBoardTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TBoardTable(TPlaySurface* surface) : QAccessibleWidget(surface, QAccessible::Table) {}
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

    int childCount() const override { return CellCount; }
    QAccessibleInterface* focusChild() const override {
        const int aimed = static_cast<TPlaySurface*>(widget())->AimedCell();
        return aimed == NoCell ? nullptr : child(aimed);
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= CellCount) return nullptr;
        if (cellIds_[index] == 0) {
            auto* cell = new TBoardCell(static_cast<TPlaySurface*>(widget()), index);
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
    mutable std::array<QAccessible::Id, CellCount> cellIds_{};
};

QAccessibleInterface* BoardTableFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(TPlaySurface::staticMetaObject.className())) {
        return new TBoardTable(static_cast<TPlaySurface*>(object));
    }
    return nullptr;
}

}  // namespace

TPlaySurface::TPlaySurface(QWidget* parent, CellPress press, InterfaceLanguage language)
    : TImage(parent), press_(std::move(press)), language_(std::move(language)) {
    // Before anything can ask for this control's accessible interface; installing it twice
    // does nothing.
    QAccessible::installFactory(BoardTableFactory);
    for (int cell = 0; cell < CellCount; ++cell) heard_[cell] = CellName(cell);
}

QString TPlaySurface::CellName(int cell) const {
    const int32_t number = BoardState.Numbers[cell / BoardSide][cell % BoardSide];
    if (number != 0) return QString::number(number);
    return QString::fromUtf8(InLanguage(LanguageText::Taken, language_ ? language_() : 0));
}

void TPlaySurface::PressLater(int cell) {
    QMetaObject::invokeMethod(
        this,
        [this, cell] {
            if (press_) press_(cell);
        },
        Qt::QueuedConnection);
}

void TPlaySurface::CellsMayHaveChanged() {
    // The names are followed with no reader listening as well, so that one who comes along
    // later hears only of what changes from then on.
    QAccessibleInterface* table = nullptr;
    for (int cell = 0; cell < CellCount; ++cell) {
        QString name = CellName(cell);
        if (name == heard_[cell]) continue;
        heard_[cell] = std::move(name);
        if (!QAccessible::isActive()) continue;
        if (table == nullptr) table = QAccessible::queryAccessibleInterface(this);
        QAccessibleEvent event(table->child(cell), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TPlaySurface::SetAimedCell(int cell) {
    if (cell < 0 || cell >= CellCount) cell = NoCell;
    if (cell == aimed_) return;
    const int before = aimed_;
    aimed_ = cell;
    if (before != NoCell) update(AimFrame(before));
    if (cell != NoCell) update(AimFrame(cell));
    SetAimHoldsAccessibleFocus(cell != NoCell);
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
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

QRect TPlaySurface::AimFrame(int cell) {
    // The board's lines are one picture pixel wide, BoardState.Scale pixels here; the cell with
    // the lines around it is a square of CellSize + Scale from one line left of and above its
    // pressable square. Each ring is two lines thick: the dark one over the lines and the cell's
    // edge, the light one outside.
    const int line = BoardState.Scale;
    const int left = BoardState.BoardLeft + BoardState.CellSize * (cell % BoardSide) - line;
    const int top = BoardState.BoardTop + BoardState.CellSize * (cell / BoardSide) - line;
    const int lined = BoardState.CellSize + line;
    const int ring = 2 * line;
    return QRect(left, top, lined, lined).adjusted(-ring, -ring, ring, ring);
}

namespace {

void FillRing(QPainter& painter, const QRect& outer, int thickness, const QColor& colour) {
    const QRect inner = outer.adjusted(thickness, thickness, -thickness, -thickness);
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), thickness), colour);
    painter.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), thickness), colour);
    painter.fillRect(QRect(outer.left(), inner.top(), thickness, inner.height()), colour);
    painter.fillRect(QRect(inner.right() + 1, inner.top(), thickness, inner.height()), colour);
}

}  // namespace

void TPlaySurface::paintEvent(QPaintEvent* event) {
    TImage::paintEvent(event);
    if (aimed_ == NoCell) return;
    const QRect frame = AimFrame(aimed_);
    if (!event->rect().intersects(frame)) return;
    // Whole pixels at the board's own scale: at any screen scale the rings stay as sharp as the
    // board's lines. White stands out on the green cells and the brown border, black on the
    // white lines.
    const int ring = 2 * BoardState.Scale;
    QPainter painter(this);
    FillRing(painter, frame, ring, Qt::white);
    FillRing(painter, frame.adjusted(ring, ring, -ring, -ring), ring, Qt::black);
}
