// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KeyboardPlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <optional>
#include <utility>

#include "AccessibleBoard.h"

namespace {

// A digit of the top row or the keypad; Shift as well, since some layouts (French, Belgian) put
// the digits of the top row on it.
int DigitOf(const QKeyEvent& key) {
    if (key.key() < Qt::Key_0 || key.key() > Qt::Key_9) return -1;
    const Qt::KeyboardModifiers others =
        key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    return others == Qt::NoModifier ? key.key() - Qt::Key_0 : -1;
}

// Enter, Space and Escape count only when pressed alone: Shift+Space keeps whatever meaning a
// control gives it.
bool Plain(const QKeyEvent& key) { return (key.modifiers() & ~Qt::KeypadModifier) == 0; }

struct Step {
    int rows;
    int columns;
};

// An arrow with any modifiers: a button walks the focus on Ctrl+Right or Shift+Left as on Right.
std::optional<Step> ArrowOf(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Up:
            return Step{-1, 0};
        case Qt::Key_Down:
            return Step{1, 0};
        case Qt::Key_Left:
            return Step{0, -1};
        case Qt::Key_Right:
            return Step{0, 1};
        default:
            return std::nullopt;
    }
}

}  // namespace

TKeyboardPlay::TKeyboardPlay(QScrollArea* window, TAccessibleBoard* board, const TBoardState& state,
                             Take take)
    : QObject(window), window_(window), board_(board), state_(state), take_(std::move(take)) {
    QCoreApplication::instance()->installEventFilter(this);
}

void TKeyboardPlay::Hide() {
    aim_.Hide();
    board_->SetAimedCell(aim_.Cell());
}

void TKeyboardPlay::Forget() {
    aim_.Forget();
    board_->SetAimedCell(aim_.Cell());
}

void TKeyboardPlay::Show() {
    board_->SetAimedCell(aim_.Cell());
    if (!aim_.Showing()) return;
    // A window made smaller than the board scrolls the aim into view.
    const QRect frame = board_->AimFrameOf(aim_.Cell());
    const QPoint centre = board_->BoardWidget()->mapTo(window_->widget(), frame.center());
    window_->ensureVisible(centre.x(), centre.y(), frame.width() / 2, frame.height() / 2);
}

bool TKeyboardPlay::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the application passes here; most leave at once. Key and pointer events
    // reach the toolkit's window first and then the widget: only the widget's copy counts.
    if (!watched->isWidgetType()) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
            return KeyPress(watched, static_cast<const QKeyEvent&>(*event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::WindowBlocked:
            if (aim_.Showing()) Hide();
            return false;
        default:
            return false;
    }
}

bool TKeyboardPlay::KeyPress(QObject* watched, const QKeyEvent& key) {
    if (static_cast<QWidget*>(watched)->window() != window_) return false;
    if (QApplication::activeModalWidget() != nullptr) return false;
    if (QApplication::activeWindow() != window_) return false;
    const int digit = DigitOf(key);
    if (digit >= 0) {
        aim_.Digit(digit);
        Show();
        return true;
    }
    switch (key.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // The focus moves on as ever; Enter and Space are the buttons' again.
            if (aim_.Showing()) Hide();
            return false;
        default:
            break;
    }
    if (const std::optional<Step> step = ArrowOf(key)) {
        // Swallowed even when nothing is left to aim at: the focus stays where it is.
        aim_.Move(step->rows, step->columns, state_);
        Show();
        return true;
    }
    if (!aim_.Showing() || !Plain(key)) return false;
    switch (key.key()) {
        case Qt::Key_Escape:
            Hide();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            take_(aim_.Take());
            return true;
        default:
            return false;
    }
}
