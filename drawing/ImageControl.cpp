// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ImageControl.h"

#include <QPaintEvent>
#include <QPainter>

// Not opaque: where a control grows past its surface, the parent shows through, as it does
// beside a bitmap smaller than its image control.
TImage::TImage(QWidget* parent) : QWidget(parent) {}

const Picture& TImage::GetPicture() const {
    if (!picturePath_.isEmpty()) {
        picture_ = Picture::Load(picturePath_);
        picturePath_.clear();
    }
    return picture_;
}

Surface& TImage::Canvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<Surface>(width(), height());
        canvas_->SetChangeListener([this] { update(); });
        update();
    }
    return *canvas_;
}

void TImage::paintEvent(QPaintEvent* event) {
    if (!canvas_ && GetPicture().IsEmpty()) return;
    QPainter painter(this);
    // On a high-density screen every surface pixel must stay a sharp block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (canvas_) {
        canvas_->Paint(painter, event->rect());
        return;
    }
    const QRect area = event->rect() & picture_.Image().rect();
    if (!area.isEmpty()) painter.drawImage(area, picture_.Image(), area);
}
