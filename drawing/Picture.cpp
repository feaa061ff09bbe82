#include "Picture.h"

#include <QFile>
#include <stdexcept>

namespace {

// Raster operations work on every bit of a pixel, so the unused top byte must be the same in
// every picture and on every surface.
QImage ToRgb32(const QImage& image) {
    if (image.isNull()) return {};
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(rgb.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x) row[x] |= 0xFF000000u;
    }
    return rgb;
}

}  // namespace

Picture::Picture(QImage image) : image_(ToRgb32(image)) {}

Picture Picture::Load(const QString& path) {
    if (!QFile::exists(path)) {
        throw std::runtime_error("Picture " + path.toStdString() + " is missing.");
    }
    QImage image(path);
    if (image.isNull()) {
        throw std::runtime_error("Picture " + path.toStdString() + " cannot be read.");
    }
    return Picture(std::move(image));
}
