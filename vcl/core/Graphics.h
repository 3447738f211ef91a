#pragma once
// Colours, pens, brushes and the canvas that draws rectangles onto a paint
// device. Standard C++ only: the window's surface and the in-memory bitmap are
// both just devices, so everything drawn here can be checked pixel by pixel
// without a display.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Vcl {

// 0x00BBGGRR: red in the low byte. Values with the top byte set name a system
// colour (the low byte is its index), resolved by whoever shows the colour.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clWindowText = clSystemColor | 8;

constexpr std::uint8_t GetRValue(TColor c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t GetGValue(TColor c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t GetBValue(TColor c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}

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

// Something a canvas can paint on. FillRect is only ever given a non-empty
// rectangle that already lies inside [0, Width()) x [0, Height()).
class TPaintDevice {
public:
    virtual ~TPaintDevice() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void FillRect(const TRect& rect, TColor color) = 0;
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

// TPen and TBrush report every colour change, as the component library's
// graphics objects do; nothing in the program needs it, tests listen to it.
class TGraphicsObject {
public:
    TColor Color() const { return Color_; }
    void SetColor(TColor color)
    {
        Color_ = color;
        if (OnChange)
            OnChange();
    }
    std::function<void()> OnChange;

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
    virtual ~TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen& Pen() { return Pen_; }
    TBrush& Brush() { return Brush_; }
    TPaintDevice& Device() { return *Device_; }

    // Outlines [X1, X2) x [Y1, Y2) with a one-pixel pen just inside its edges
    // and fills the inside with the brush. Any 32-bit coordinates are valid:
    // swapped corners are put in order and everything is clipped to the device.
    virtual void Rectangle(int X1, int Y1, int X2, int Y2);

private:
    TPaintDevice* Device_;
    TPen Pen_;
    TBrush Brush_;
};

} // namespace Vcl
