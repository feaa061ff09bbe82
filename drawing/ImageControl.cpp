// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ImageControl.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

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
        const QSize size = surfaceSize_.isValid() ? surfaceSize_ : this->size();
        canvas_ = std::make_unique<Surface>(size.width(), size.height());
        canvas_->SetChangeListener([this] { update(); });
        update();
    }
    return *canvas_;
}

void TImage::Shrink(double scale) {
    if (!surfaceSize_.isValid()) {
        surfaceSize_ = canvas_ ? QSize(canvas_->Width(), canvas_->Height()) : size();
    }
    scale_ *= scale;
    const QRect was = geometry();
    setGeometry(Shrunk(was.x(), scale), Shrunk(was.y(), scale), Shrunk(was.width(), scale),
                Shrunk(was.height(), scale));
    update();
}

void TImage::paintEvent(QPaintEvent* event) {
    if (!canvas_ && GetPicture().IsEmpty()) return;
    QPainter painter(this);
    // On a high-density screen, or shrunk, every pixel shown is one surface pixel, never a blend.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (scale_ == 1.0) {
        PaintAtNaturalSize(painter, event->rect());
        return;
    }
    // Shrunk, the parts a surface is painted from (written rows, copies waiting below them) would
    // each be rounded to device pixels on their own, leaving seams between them: they are put
    // together at natural size first and shrunk in one piece.
    painter.scale(scale_, scale_);
    const QRect shown =
        painter.transform().inverted().mapRect(QRectF(event->rect())).toAlignedRect() &
        QRect(QPoint(0, 0), surfaceSize_);
    if (shown.isEmpty()) return;
    QImage natural(shown.size(), QImage::Format_ARGB32_Premultiplied);
    natural.fill(Qt::transparent);
    {
        QPainter inner(&natural);
        inner.translate(-shown.topLeft());
        PaintAtNaturalSize(inner, shown);
    }
    painter.drawImage(shown.topLeft(), natural);
}

void TImage::PaintAtNaturalSize(QPainter& painter, const QRect& area) const {
    if (canvas_) {
        canvas_->Paint(painter, area);
        return;
    }
    const QRect part = area & picture_.Image().rect();
    if (!part.isEmpty()) painter.drawImage(part, picture_.Image(), part);
}

int Shrunk(int length, double scale) {
    // Nudged so that a length that should come out whole is not a pixel short.
    return static_cast<int>(std::floor(length * scale + 1e-9));
}
