#pragma once
// Colours, pens, brushes and the canvas that draws rectangles onto a paint
// device. Standard C++ only: the window's surface and the in-memory bitmap are
// both just devices, so everything drawn here can be checked pixel by pixel
// without a display.

#include "vcl/core/Colors.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vcl {

// Half-open in both directions: [Left, Right) x [Top, Bottom).
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// Sets `height` rows of `width` 32-bit pixels to `value`, the first pixel at
// `first` and each row `stride` pixels after the one before. Every device
// keeps its pixels this way. A bar is a few pixels wide and many rows high, so
// what costs is going from row to row, not the pixels: this is the one place
// that is made fast, and each device's FillRect is a call to it.
void FillPixels(std::uint32_t* first, std::ptrdiff_t stride, int width, int height, std::uint32_t value);

// The same for `rect` in canvas pixels of an image kept at `scale` device
// pixels per canvas pixel, `stride` device pixels a row, starting at `pixels`.
// The rectangle must lie inside the image.
void FillScaled(std::uint32_t* pixels, std::ptrdiff_t stride, int scale, const TRect& rect, std::uint32_t value);

// Something a canvas can paint on. Every rectangle a canvas draws arrives at
// Rectangle with its corners in order and not yet clipped (an empty one too), so a device that
// keeps shapes rather than pixels (a vector picture) sees each one whole; the
// others keep the default, which outlines and fills it through FillRect.
// FillRect is only ever given a non-empty rectangle that already lies inside
// [0, Width()) x [0, Height()).
class TPaintDevice {
public:
    virtual ~TPaintDevice() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void FillRect(const TRect& rect, TColor color) = 0;
    // A one-pixel outline in `pen` just inside the edges, `brush` inside it.
    // Any coordinates are valid: what lies outside the device is clipped
    // without overflow.
    virtual void Rectangle(const TRect& rect, TColor pen, TColor brush);
};

// An in-memory device: one TColor per pixel, for tests and benchmarks.
class TBitmapDevice : public TPaintDevice {
public:
    TBitmapDevice(int width, int height, TColor background = clBtnFace);

    int Width() const override { return Width_; }
    int Height() const override { return Height_; }
    void FillRect(const TRect& rect, TColor color) override;

    TColor Pixel(int x, int y) const;
    const std::vector<TColor>& Pixels() const { return Pixels_; }

private:
    int Width_;
    int Height_;
    std::vector<TColor> Pixels_;
};

class TGraphicsObject {
public:
    TColor Color() const { return Color_; }
    void SetColor(TColor color) { Color_ = color; }

protected:
    explicit TGraphicsObject(TColor color) : Color_(color) {}

private:
    TColor Color_;
};

class TPen : public TGraphicsObject {
public:
    TPen() : TGraphicsObject(clBlack) {}
};

class TBrush : public TGraphicsObject {
public:
    TBrush() : TGraphicsObject(clWhite) {}
};

class TCanvas {
public:
    explicit TCanvas(TPaintDevice& device) : Device_(&device) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen& Pen() { return Pen_; }
    TBrush& Brush() { return Brush_; }
    TPaintDevice& Device() { return *Device_; }

    // Outlines [X1, X2) x [Y1, Y2) with a one-pixel pen just inside its edges
    // and fills the inside with the brush. Any 32-bit coordinates are valid:
    // swapped corners are put in order and everything is clipped to the device.
    void Rectangle(int X1, int Y1, int X2, int Y2);

private:
    TPaintDevice* Device_;
    TPen Pen_;
    TBrush Brush_;
};

} // namespace Vcl
