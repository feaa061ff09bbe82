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
// follows it is read out again with the new caption (Announcements.h), and what the toolkit's
// bridge cannot answer safely is answered in front of it (BridgeGuard.h). Install before any
// window is made.
void InstallAccessibleControls();
