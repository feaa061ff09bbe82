// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Captions.h"

#include "Cp932.h"
#include "Texts.h"

QString Caption(int slot) { return FromCp932(TextSlot(BoardState, slot)); }

void SetCaption(QLabel* label, int slot) {
    label->setText(Caption(slot));
    label->adjustSize();
}

void SetCaption(QAbstractButton* button, int slot) { button->setText(Caption(slot)); }
