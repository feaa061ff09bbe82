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
class Surface {
public:
    Surface(int width, int height);

    int Width() const { return pixels_.width(); }
    int Height() const { return pixels_.height(); }
    const QImage& Image() const { return pixels_; }
    QRgb Pixel(int x, int y) const { return pixels_.pixel(x, y); }

    CopyMode Mode() const { return mode_; }
    void SetCopyMode(CopyMode mode) { mode_ = mode; }

    // Column dx of a dw-wide target takes source column dx * sw / dw; rows likewise.
    void StretchDraw(const TRect& rect, const Picture& picture);
    void Draw(int x, int y, const Picture& picture);

    // Called after every drawing call, so the control showing the surface can repaint.
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

private:
    QImage pixels_;
    CopyMode mode_ = CopyMode::SrcCopy;
    std::function<void()> changed_;
};
