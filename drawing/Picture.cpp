// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Picture.h"

#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QResource>
#include <map>
#include <stdexcept>
#include <utility>

#include "Bitmaps.h"

namespace {

// Raster operations work on every bit of a pixel, so the unused top byte must be the same in
// every picture and on every surface.
QImage ToRgb32(QImage image) {
    if (image.isNull()) return {};
    // Taken by value and moved, an RGB32 picture is set in place instead of copied first.
    QImage rgb = std::move(image).convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(rgb.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
    }
    return rgb;
}

QByteArray ReadAll(const QString& path) {
    // A built-in file stored uncompressed is read where it lies, not copied first.
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression &&
        resource.data() != nullptr) {
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                       static_cast<qsizetype>(resource.size()));
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

Picture::Picture(QImage image) : image_(ToRgb32(std::move(image))) {}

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
    // Every built-in picture is a bitmap the tools wrote; QImage would scan the image-format
    // plugins, and load some, to find that out.
    QImage image = DecodeBmp(ReadAll(path));
    if (image.isNull()) {
        throw std::runtime_error("Picture " + path.toStdString() + " cannot be read.");
    }
    return loaded.emplace(path, Picture(std::move(image))).first->second;
}

QIcon LoadIcon(const QString& path) {
    // Read once for all the windows that carry it, as the pictures are: four windows and every
    // celebration carry one of the two. Never destroyed: pixmaps belong to the window system's
    // connection and are not to be freed after the application object has closed it.
    static auto* loaded = new std::map<QString, QIcon>;
    if (const auto known = loaded->find(path); known != loaded->end()) return known->second;
    // QIcon(path) would load the ico plugin for two tiny 16-colour icons.
    const QImage image = DecodeIco(ReadAll(path));
    return loaded->emplace(path, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)))
        .first->second;
}
