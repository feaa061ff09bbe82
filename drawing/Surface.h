// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <vector>

#include "Picture.h"

class QPainter;

enum class CopyMode : uint32_t {
    SrcCopy = 0x00CC0020,    // S
    SrcErase = 0x00440328,   // S AND (NOT D)
    SrcInvert = 0x00660046,  // S XOR D
};

// Left, top inclusive; right, bottom exclusive.
struct TRect {
    int Left;
    int Top;
    int Right;
    int Bottom;
};

// A true-colour drawing surface: created white, never resized. Every drawing call combines the
// scaled source with the surface by the current CopyMode and clips at the surface's edges.
//
// Nothing is written to memory before it has to be: first writes to fresh memory are what made
// the surfaces the costliest part of start-up. The pixels are written from the top down, only as
// far down as drawing has reached and only as far across as it has reached (the play surface is
// 1000 x 750 for a board of at most 480 x 480). Below the written rows the surface is white, and
// a plain copy of a picture at its own size onto rows not written yet (the celebration's tiled
// background, the board at normal size) waits there, to be written with its rows when drawing
// reaches them; until then it is shown, and read, straight from the picture.
class Surface {
public:
    Surface(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The whole surface; everything not written yet is written first.
    const QImage& Image() const;
    // Reads without writing anything.
    QRgb Pixel(int x, int y) const;
    // Shows the given part of the surface, as Image() would give it, without writing anything.
    void Paint(QPainter& painter, const QRect& area) const;

    // How far writing has reached: the rows above WrittenRows() hold their pixels in memory up to
    // WrittenColumns() (white beyond); the rows below are white under the copies waiting for them.
    int WrittenRows() const { return writtenRows_; }
    int WrittenColumns() const { return pixels_.width(); }
    int WaitingCopies() const { return static_cast<int>(waiting_.size()); }

    CopyMode Mode() const { return mode_; }
    void SetCopyMode(CopyMode mode) { mode_ = mode; }

    // Column dx of a dw-wide target takes source column dx * sw / dw; rows likewise.
    void StretchDraw(const TRect& rect, const Picture& picture);
    void Draw(int x, int y, const Picture& picture);

    // A masked stamp's two passes: SrcErase with the mask, then SrcInvert with the picture,
    // into the same rectangle, leaving the mode at SrcInvert. A mask and picture of the same size
    // are applied together, in one sweep that skips the pixels neither pass changes.
    void MaskedStretchDraw(const TRect& rect, const Picture& mask, const Picture& picture);

    // Called after every drawing call, so the control showing the surface can repaint.
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

private:
    // A plain copy of a picture at its own size, its top-left corner at (left, top).
    struct Copy {
        int left;
        int top;
        Picture picture;
        QRect Area() const { return QRect(left, top, picture.Width(), picture.Height()); }
    };

    // Writes out the rows above `bottom`, and the columns left of `right` in every written row.
    void Reveal(int bottom, int right) const;
    // Makes room for the columns left of `right` in the rows written so far.
    void Widen(int right) const;
    bool Waits(const TRect& rect, const Picture& picture) const;

    int width_;
    int height_;
    mutable QImage pixels_;  // WrittenColumns() x Height(); null until something is written
    mutable int writtenRows_ = 0;
    mutable std::vector<Copy> waiting_;  // oldest first
    CopyMode mode_ = CopyMode::SrcCopy;
    std::function<void()> changed_;
};
