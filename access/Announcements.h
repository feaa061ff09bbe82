// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// What a screen reader hears is shaped by what Orca does with Qt's bridge: only focus events are
// spoken, and a focus event for the object Orca already follows is passed over. Sees every
// accessibility event on its way to the bridge from now on.
void InstallAnnouncements();

// While the board's keyboard aim shows, the aimed cell is the accessible focus, and the control
// with the keyboard focus reports itself unfocused: a screen reader follows one focus at a time,
// and Orca would otherwise take the result box back as its focus, silently, whenever its number
// changes.
void SetAimHoldsAccessibleFocus(bool holds);
bool AimHoldsAccessibleFocus();

// Tells an assistive tool that the widget took the focus, though the keyboard focus and the aim
// stay where they are: the result box after a take, so that a screen reader reads the new result
// out where the child is. The toolkit's bridge passes a changed name or description to a screen
// reader as an object rather than as text, and Orca speaks neither; a focus event is heard, if
// it is for an object other than the one Orca follows, so the widget is announced under a new
// accessible identity each time.
void AnnounceAsFocus(QWidget* widget);
