// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Announcements.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "AccessibleControls.h"

namespace {

bool AimHasFocus = false;

// The control a screen reader follows: the one with the keyboard focus, in the active window,
// unless the aim holds the reader's attention.
bool HoldsReaderFocus(const QWidget* widget) {
    return !AimHasFocus && widget != nullptr && widget == QApplication::focusWidget() &&
           widget->isActiveWindow() && !BlockedByModal(widget);
}

// Orca takes a focus event for the object it already follows as nothing new and says nothing,
// and it cannot be asked what it follows. Told of the same control under a new identity (a new
// path on the bus), it reads the control afresh, as Tab onto it would. What held the old
// identity, the reader's focus above all, finds it gone; the next question finds the new one.
void RenewAndAnnounce(QWidget* widget) {
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    }
    QAccessibleEvent focus(widget, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

// Controls whose caption changed while they held the reader's focus, each read once the change
// is complete: a handler may set a caption more than once.
QList<QPointer<QWidget>> CaptionsToTell;

void TellChangedCaptions() {
    const QList<QPointer<QWidget>> controls = std::exchange(CaptionsToTell, {});
    for (const QPointer<QWidget>& control : controls) {
        if (HoldsReaderFocus(control) && QAccessible::isActive()) RenewAndAnnounce(control);
    }
}

// Sees every accessibility event on its way to the toolkit's bridge. The bridge tells a changed
// name as the object, not the text, and Orca cannot speak that ("bad content sent to speak()");
// a control whose caption changes under the focus is read again as a focus instead, so that
// Space on 拡大 is answered with 縮小.
void PassOn(QAccessibleEvent* event) {
    // The caret of a read-only box the reader is not in, moved as the program writes into it,
    // tells nothing. Told of it late, once the focus has since come to the box, Orca silently
    // takes the box for its focus and then says nothing when the focus event arrives.
    if (event->type() == QAccessible::TextCaretMoved) {
        auto* edit = qobject_cast<QLineEdit*>(event->object());
        if (edit != nullptr && edit->isReadOnly() && !HoldsReaderFocus(edit)) return;
    }
    // The bridge does nothing with a table model change, and handing it on would have the
    // table's interface apply the change twice.
    if (event->type() != QAccessible::TableModelChanged) {
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(PassOn);
    }
    if (event->type() != QAccessible::NameChanged) return;
    auto* widget = qobject_cast<QWidget*>(event->object());
    if (!HoldsReaderFocus(widget) || CaptionsToTell.contains(widget)) return;
    if (CaptionsToTell.isEmpty()) QTimer::singleShot(0, qApp, TellChangedCaptions);
    CaptionsToTell.append(widget);
}

}  // namespace

void InstallAnnouncements() {
    // Installing it twice changes nothing.
    QAccessible::installUpdateHandler(PassOn);
}

void SetAimHoldsAccessibleFocus(bool holds) { AimHasFocus = holds; }

bool AimHoldsAccessibleFocus() { return AimHasFocus; }

void AnnounceAsFocus(QWidget* widget) {
    if (widget == nullptr || !QAccessible::isActive()) return;
    // Always under a new identity: a reader busy with earlier events may still follow the
    // widget, whatever focus the program told it of since.
    RenewAndAnnounce(widget);
}
