// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AboutBox.h"

#include <qdrawutil.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include "Controls.h"
#include "Fonts.h"
#include "Picture.h"

TAboutBox* AboutBox = nullptr;

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void TPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect outer = rect();
    qDrawShadePanel(&painter, outer, palette(), true, 1);
    qDrawShadePanel(&painter, outer.adjusted(1, 1, -1, -1), palette(), false, 1);
}

namespace {

QLabel* Caption(QWidget* parent, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

TAboutBox::TAboutBox() {
    setWindowTitle(QStringLiteral("バージョン情報"));
    // A fixed dialog frame: the close box, but no resizing and no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(PGothicFont(12));
    setFixedSize(298, 213);

    Panel1 = new TPanel(this);
    Panel1->setGeometry(8, 8, 281, 161);

    // The 55 × 55 logo stretched into 73 × 65, by the same pixel picking as every picture.
    ProgramIcon = new TImage(Panel1);
    ProgramIcon->setGeometry(8, 8, 73, 65);
    ProgramIcon->SetPicture(Picture::Load(Pictures::About));
    ProgramIcon->Canvas().StretchDraw(TRect{0, 0, 73, 65}, ProgramIcon->GetPicture());

    ProductName = Caption(Panel1, QStringLiteral("Sorimba"), 88, 16);
    Version = Caption(Panel1, QStringLiteral("Version " SORIMBA_VERSION), 88, 40);
    Copyright = Caption(Panel1, QStringLiteral("Copyright (C) 2017 Sorimba"), 8, 80);
    Comments = new QLabel(QStringLiteral("Comments Rebuild 2017"), Panel1);
    Comments->setWordWrap(true);
    Comments->move(8, 104);
    Comments->resize(124, Comments->heightForWidth(124));

    OKButton = PushButton(this, QStringLiteral("OK"), 111, 180, 75, 25, TButtonKeys::DialogDefault);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::ShowModal() {
    if (!shown_) {
        shown_ = true;
        QScreen* screen = window_ != nullptr ? window_->screen() : QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            // The frame is not known before the first showing; the window's is the best guess,
            // as it is the toolkit's own.
            QSize frame(0, 0);
            if (window_ != nullptr && window_->isVisible()) {
                frame = window_->frameGeometry().size() - window_->geometry().size();
            }
            const QRect area = screen->geometry();
            const QSize outer = size() + frame;
            move(area.x() + (area.width() - outer.width()) / 2,
                 area.y() + (area.height() - outer.height()) / 2);
        }
    }
    TModalForm::ShowModal();
}
