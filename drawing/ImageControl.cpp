#include "ImageControl.h"

#include <QPaintEvent>
#include <QPainter>

// Not opaque: where a control grows past its surface, the parent shows through, as it does
// beside a bitmap smaller than its image control.
TImage::TImage(QWidget* parent) : QWidget(parent) {}

Surface& TImage::Canvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<Surface>(width(), height());
        canvas_->SetChangeListener([this] { update(); });
        update();
    }
    return *canvas_;
}

void TImage::paintEvent(QPaintEvent* event) {
    const QImage* image = nullptr;
    QRect white;
    if (canvas_) {
        // The surface's rows below those drawn on are white; painted as such, their memory is
        // never touched.
        image = &canvas_->Written();
        white = event->rect() & image->rect() &
                QRect(0, canvas_->WhiteFrom(), image->width(), image->height());
    } else if (!picture_.IsEmpty()) {
        image = &picture_.Image();
    }
    if (image == nullptr) return;

    const QRect area =
        event->rect() & image->rect() &
        QRect(0, 0, image->width(), canvas_ ? canvas_->WhiteFrom() : image->height());
    if (area.isEmpty() && white.isEmpty()) return;
    QPainter painter(this);
    // On a high-density screen every surface pixel must stay a sharp block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!area.isEmpty()) painter.drawImage(area, *image, area);
    if (!white.isEmpty()) painter.fillRect(white, QColor(0xFFFFFFFFu));
}
