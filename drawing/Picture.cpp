#include "Picture.h"

#include <QFile>
#include <map>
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
    // Each window holds its own pictures, but the pixels are shared: a QImage is shared until
    // written to, and nothing draws into a picture. Eleven celebration windows ticking then read
    // one flower, which stays in the processor's caches, instead of eleven; and every window
    // made in play costs half a megabyte less.
    static std::map<QString, Picture> loaded;
    if (const auto known = loaded.find(path); known != loaded.end()) return known->second;
    if (!QFile::exists(path)) {
        throw std::runtime_error("Picture " + path.toStdString() + " is missing.");
    }
    QImage image(path);
    if (image.isNull()) {
        throw std::runtime_error("Picture " + path.toStdString() + " cannot be read.");
    }
    return loaded.emplace(path, Picture(std::move(image))).first->second;
}
