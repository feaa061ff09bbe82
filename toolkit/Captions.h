// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>

// Captions that change with the language always come from a text slot of the one game record
// (a Text:: name), so a control shows the new language only once its caption is set again.

// The text of one slot, for a caption that is set without measuring its control.
QString Caption(int slot);
// Sets a label's caption and sizes the label to it.
void SetCaption(QLabel* label, int slot);
// Sets the caption of a push button or check box.
void SetCaption(QAbstractButton* button, int slot);
