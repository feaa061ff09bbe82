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
    if (canvas_) {
        image = &canvas_->Image();
    } else if (!picture_.IsEmpty()) {
        image = &picture_.Image();
    }
    if (image == nullptr) return;

    const QRect area = event->rect() & image->rect();
    if (area.isEmpty()) return;
    QPainter painter(this);
    // On a high-density screen every surface pixel must stay a sharp block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(area, *image, area);
}
