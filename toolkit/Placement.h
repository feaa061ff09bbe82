// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

// The program's windows on a real desktop. Every other window belongs to the main window, so
// that the window manager or compositor keeps it above the window it blocks, and no window is
// shown where the player cannot reach it.
//
// Installed once, for the main window: from then on every window of the program is looked after
// as it is shown, the dialogs made at run time and the error box included.
void KeepWindowsReachable(QWidget* mainWindow);

// Moves the window just enough that its frame lies inside the available area of its screen; a
// window larger than that area keeps its top-left corner in it. A window that fits stays where
// it is. For a window that is shown, or about to be.
void KeepOnScreen(QWidget* window);

// The largest client size whose frame lies inside the available area of the screen the window
// will show on, in whole device pixels: a window no larger is placed by KeepOnScreen wholly
// inside that area. For a window that is shown, or about to be.
QSize RoomOnScreen(QWidget* window);

// Along one axis: the longest window, in logical pixels, whose device pixels lie inside an area
// of `area` logical pixels at the device pixel ratio.
int FitLength(int area, double devicePixelRatio);

// Along one axis: the start (relative to the area's start) of a window of the given length that
// wants to start at `start`, in an area of `area` logical pixels, so that its device pixels lie
// inside the area's device pixels at the device pixel ratio. A window longer than the area
// starts at 0.
int FitStart(int start, int length, int area, double devicePixelRatio);
