// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>
#include <QString>

#include "ImageControl.h"

// The makers of the controls the windows share. Every control is placed by hand at its left,
// top, width and height in its parent, as the layouts were drawn.

// How a button takes the keyboard.
enum class TButtonKeys {
    // A tab stop that Enter presses while it has the focus, as players expect of the button they
    // tabbed to. It is never the window's default button, so Enter on another control presses
    // nothing.
    EnterWhenFocused,
    // No tab stop, though a click may focus it; what Enter does is its window's to say.
    WindowDecides,
    // As the toolkit makes a dialog's button: a tab stop, and the dialog's default button while
    // it has the focus.
    DialogDefault,
};

QPushButton* PushButton(QWidget* parent, const QString& caption, int left, int top, int width,
                        int height, TButtonKeys keys = TButtonKeys::EnterWhenFocused);

// When a picture holder reads its built-in picture.
enum class THolderRead {
    // At once; the holder then takes the picture's size.
    NowSizedToIt,
    // The first time it is drawn with, so that a window that never draws does not hold it.
    WhenFirstUsed,
};

// An image control that only carries a picture for others to draw from; it never shows, so where
// it lies does not matter.
TImage* PictureHolder(QWidget* parent, int left, int top, int width, int height,
                      const QString& picture, THolderRead read);
