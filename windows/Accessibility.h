// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// Whether a modal window other than the widget's own, or one opened over it, is showing. A
// blocked window takes no input: the toolkit holds back the pointer and the keyboard, and the
// program's own accessible interfaces refuse what an assistive tool asks them to do.
bool BlockedByModal(const QWidget* widget);

// Gives the controls the program uses accessible interfaces of its own: push buttons, check
// boxes and radio buttons, the read-only result box, the scroll area of the main window and its
// scroll bars. Each answers an out-of-range or stale question with nothing and does nothing a
// blocked window's control must not do. A control whose caption changes while a screen reader
// follows it is read out again with the new caption. Install before any window is made.
void InstallAccessibleControls();

// While the board's keyboard aim shows, the aimed cell is the accessible focus, and the control
// with the keyboard focus reports itself unfocused: a screen reader follows one focus at a time,
// and Orca would otherwise take the result box back as its focus, silently, whenever its number
// changes.
void SetAimHoldsAccessibleFocus(bool holds);

// Tells an assistive tool that the widget took the focus, though the keyboard focus and the aim
// stay where they are: the result box after a take, so that a screen reader reads the new result
// out where the child is. The toolkit's bridge passes a changed name or description to a screen
// reader as an object rather than as text, and Orca speaks neither; a focus event is heard, if
// it is for an object other than the one Orca follows, so the widget is announced under a new
// accessible identity each time.
void AnnounceAsFocus(QWidget* widget);

// The language of the interface, as assistive tools learn it: the application's locale on the
// accessibility bus, so that a screen reader can choose a voice that reads 再スタート as a word.
// The toolkit's bridge answers with the program's default locale, for the application only; it
// knows no locale of single objects. The words only screen readers hear, such as a radio item's
// place in its group, are in this language too.
void SetInterfaceLanguage(bool english);
