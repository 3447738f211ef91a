#pragma once
// Colours, pens, brushes and the canvas that draws rectangles onto a paint
// device. Standard C++ only: the window's surface and the in-memory bitmap are
// both just devices, so everything drawn here can be checked pixel by pixel
// without a display.

#include "vcl/core/Colors.h"

#include <array>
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

// Fills of an image of 32-bit pixels, held back and then written together a
// band of rows at a time. A bar is a few pixels wide and many rows high:
// written one after another, each goes down all its rows, every row a new
// cache line and, a few kilobytes apart, often a new page. Written a band at a
// time, the band's rows stay in the cache while every fill that crosses them
// is written. Within a band the fills are written in the order they came, so
// the pixels are those of writing them one by one.
class TPendingFills {
public:
    // Rows a band (bench/PERFORMANCE.md has the measurements).
    static constexpr int BandRows = 16;
    // Held at most, so that holding back costs little memory and a draw of
    // any size is written in bands of this many fills.
    static constexpr std::size_t MostFills = 256;

    // Holds `rect` (device pixels: non-empty, inside the image it is written
    // to) to be set to `value`. True when it is full and must be written
    // before the next is held.
    bool Hold(const TRect& rect, std::uint32_t value);
    bool Empty() const { return Fills_.empty(); }
    // Writes every fill held into the image whose first pixel is `pixels`,
    // `stride` pixels a row, and holds none after.
    void WriteTo(std::uint32_t* pixels, std::ptrdiff_t stride);
    // Forgets them unwritten (the image they were for is gone).
    void Clear() { Fills_.clear(); }

private:
    struct TPixelFill {
        TRect Rect;
        std::uint32_t Value;
    };
    std::vector<TPixelFill> Fills_;
    int Top_ = 0;
    int Bottom_ = 0;
};

// One solid rectangle of a drawing, in canvas pixels.
struct TSolidFill {
    TRect Rect;
    TColor Color = clBlack;
};

// The fills that draw a Rectangle of `rect` (corners in order) in the order
// drawn, not clipped: one where the outline covers it all or has the inside's
// colour, else the top, bottom, left and right sides, then the inside; none
// for an empty rectangle. Any coordinates are valid.
struct TRectangleFills {
    std::array<TSolidFill, 5> Fills;
    int Count = 0;
    const TSolidFill* begin() const { return Fills.data(); }
    const TSolidFill* end() const { return Fills.data() + Count; }
};
TRectangleFills RectangleFills(const TRect& rect, TColor pen, TColor brush);

// The part of `rect` inside [0, width) x [0, height), empty where none is.
TRect ClipTo(const TRect& rect, int width, int height);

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

// An in-memory device: one TColor per pixel, for tests and benchmarks. Fills
// are held back and written in bands of rows once the pixels are read.
class TBitmapDevice : public TPaintDevice {
public:
    TBitmapDevice(int width, int height, TColor background = clBtnFace);

    int Width() const override { return Width_; }
    int Height() const override { return Height_; }
    void FillRect(const TRect& rect, TColor color) override;

    TColor Pixel(int x, int y) const;
    const std::vector<TColor>& Pixels() const;

private:
    void WritePending() const;

    int Width_;
    int Height_;
    mutable std::vector<TColor> Pixels_;
    mutable TPendingFills Pending_;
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
