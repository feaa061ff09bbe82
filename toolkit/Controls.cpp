// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Controls.h"

#include <QKeyEvent>

namespace {

class TEnterButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

QPushButton* PushButton(QWidget* parent, const QString& caption, int left, int top, int width,
                        int height, TButtonKeys keys) {
    QPushButton* button = keys == TButtonKeys::EnterWhenFocused ? new TEnterButton(caption, parent)
                                                                : new QPushButton(caption, parent);
    button->setGeometry(left, top, width, height);
    switch (keys) {
        case TButtonKeys::EnterWhenFocused:
            button->setAutoDefault(false);
            break;
        case TButtonKeys::WindowDecides:
            button->setFocusPolicy(Qt::ClickFocus);
            button->setAutoDefault(false);
            button->setDefault(false);
            break;
        case TButtonKeys::DialogDefault:
            break;
    }
    return button;
}

TImage* PictureHolder(QWidget* parent, int left, int top, int width, int height,
                      const QString& picture, THolderRead read) {
    auto* holder = new TImage(parent);
    holder->setGeometry(left, top, width, height);
    if (read == THolderRead::NowSizedToIt) {
        holder->SetPicture(Picture::Load(picture));
        holder->resize(holder->GetPicture().Width(), holder->GetPicture().Height());
    } else {
        holder->SetPictureWhenUsed(picture);
    }
    holder->setVisible(false);
    return holder;
}
