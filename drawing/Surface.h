#pragma once

#include <QImage>
#include <cstdint>
#include <functional>

#include "Picture.h"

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
// The white is written out lazily, from the top down as far as drawing has reached, so that a
// large surface mostly never drawn on (the play surface is 1000 x 750 for a board of at most
// 480 x 480) leaves most of its memory untouched: first writes to fresh memory are what made
// the surfaces the costliest part of start-up.
class Surface {
public:
    Surface(int width, int height);

    int Width() const { return pixels_.width(); }
    int Height() const { return pixels_.height(); }
    // The whole surface; the white not written yet is written first.
    const QImage& Image() const;
    QRgb Pixel(int x, int y) const;
    // Rows from this one down are white and not written yet.
    int WhiteFrom() const { return whiteFrom_; }
    // The pixels as they are: only the rows above WhiteFrom() hold the surface's.
    const QImage& Written() const { return pixels_; }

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
    // Writes the white of the rows above `bottom` not written yet.
    void Reveal(int bottom) const;

    mutable QImage pixels_;
    mutable int whiteFrom_ = 0;
    CopyMode mode_ = CopyMode::SrcCopy;
    std::function<void()> changed_;
};
