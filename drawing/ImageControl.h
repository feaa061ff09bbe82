// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <memory>

#include "Picture.h"
#include "Surface.h"

class QPainter;

// The toolkit's image control: either a hidden holder that only carries a picture, or a visible
// control whose drawing surface is made, white and at the control's size, on first use and is
// shown at natural size from the top-left corner, clipped to the control.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    void SetPicture(Picture picture) {
        picture_ = std::move(picture);
        picturePath_.clear();
    }
    // A built-in picture that is read the first time it is asked for, so that a window that
    // never draws with it does not hold it. Reading it throws as Picture::Load does.
    void SetPictureWhenUsed(const QString& path) {
        picture_ = Picture();
        picturePath_ = path;
    }
    const Picture& GetPicture() const;

    Surface& Canvas();
    bool HasCanvas() const { return canvas_ != nullptr; }

    // Shows the control and what it holds shrunk by `scale` (below 1), about the parent's
    // top-left corner: its position and size are shrunk, and every pixel shown takes the surface
    // or picture pixel under it whole, as the toolkit enlarges them on a dense screen. The
    // surface keeps the size the control had.
    void Shrink(double scale);
    double Scale() const { return scale_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintAtNaturalSize(QPainter& painter, const QRect& area) const;

    mutable Picture picture_;
    mutable QString picturePath_;  // of a picture not read yet
    std::unique_ptr<Surface> canvas_;
    double scale_ = 1.0;
    QSize surfaceSize_;  // of a shrunk control, as it was
};

// A length shrunk by a scale below 1: rounded down, so that what is shrunk to fit a room fits it.
int Shrunk(int length, double scale);
