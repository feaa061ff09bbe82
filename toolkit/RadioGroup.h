// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <functional>
#include <vector>

// The toolkit's radio group: a frame with one column of items, at most one selected. OnClick
// runs when the player selects an item other than the selected one, however it is selected (a
// click, the keyboard, an assistive technology's toggle), never when the program changes the
// selection and never for a click on the frame.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    // Replaces the items; none is selected afterwards. Lay the group out before calling this.
    void SetItems(const QStringList& items);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QString Item(int index) const;
    QRadioButton* Button(int index) const { return buttons_.at(static_cast<size_t>(index)); }

    // -1 when no item is selected.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);

    std::function<void()> OnClick;

private:
    void Selected(int index);

    QButtonGroup group_;
    std::vector<QRadioButton*> buttons_;
    int itemIndex_ = -1;
    bool settingIndex_ = false;
};
