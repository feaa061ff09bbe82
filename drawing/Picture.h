// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

class QIcon;

// A built-in picture, held as RGB32 by colour so that raster operations never see palette indices.
class Picture {
public:
    Picture() = default;
    explicit Picture(QImage image);  // converted to RGB32 once, here
    // Loads an embedded picture (":/pictures/board.bmp"); throws std::runtime_error if missing.
    static Picture Load(const QString& path);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool IsEmpty() const { return image_.isNull(); }
    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

// A window icon from an embedded .ico; a null icon if it is missing or unreadable.
QIcon LoadIcon(const QString& path);

// Resource paths of the built-in pictures.
namespace Pictures {
inline const QString Board = QStringLiteral(":/pictures/board.bmp");
inline const QString MarkMask = QStringLiteral(":/pictures/markmask.bmp");
inline const QString Mark = QStringLiteral(":/pictures/mark.bmp");
inline const QString FlowerMask = QStringLiteral(":/pictures/flowermask.bmp");
inline const QString Flower = QStringLiteral(":/pictures/flower.bmp");
inline const QString Background = QStringLiteral(":/pictures/background.bmp");
inline const QString About = QStringLiteral(":/pictures/about.bmp");
inline const QString MainIcon = QStringLiteral(":/pictures/mainicon.ico");
inline const QString DialogIcon = QStringLiteral(":/pictures/dialogicon.ico");
}  // namespace Pictures
