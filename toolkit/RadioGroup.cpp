// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RadioGroup.h"

#include <QFontMetrics>

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
    group_.setExclusive(true);
    // Every path checks the item, but only a click and the keyboard also report a click: an
    // assistive technology's toggle checks it and nothing more.
    connect(&group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) Selected(id);
    });
}

void TRadioGroup::SetItems(const QStringList& items) {
    for (QRadioButton* button : buttons_) delete button;
    buttons_.clear();
    itemIndex_ = -1;
    if (items.isEmpty()) return;

    // The items share the height below the caption line evenly; the rest of the division is
    // split above and below them.
    const int count = static_cast<int>(items.size());
    const int lineHeight = QFontMetrics(font()).height();
    const int free = height() - lineHeight - 5;
    const int itemHeight = free / count;
    const int top = lineHeight + 1 + (free % count) / 2;
    const int itemWidth = width() - 10;
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setGeometry(8, top + i * itemHeight, itemWidth, itemHeight);
        group_.addButton(button, i);
        buttons_.push_back(button);
        button->show();
    }
}

QString TRadioGroup::Item(int index) const {
    if (index < 0 || index >= Count()) return {};
    return buttons_[static_cast<size_t>(index)]->text();
}

void TRadioGroup::SetItemIndex(int index) {
    // The program's own change is no selection by the player.
    settingIndex_ = true;
    if (index < 0 || index >= Count()) {
        // An exclusive group never lets its last checked button go.
        group_.setExclusive(false);
        for (QRadioButton* button : buttons_) button->setChecked(false);
        group_.setExclusive(true);
        itemIndex_ = -1;
    } else {
        buttons_[static_cast<size_t>(index)]->setChecked(true);
        itemIndex_ = index;
    }
    settingIndex_ = false;
}

void TRadioGroup::Selected(int index) {
    // Selecting the item already selected changes nothing.
    if (settingIndex_ || index == itemIndex_) return;
    itemIndex_ = index;
    if (OnClick) OnClick();
}
