#pragma once
// Colours, pens, brushes and the canvas that draws rectangles onto a paint
// device. Standard C++ only: the window's surface and the in-memory bitmap are
// both just devices, so everything drawn here can be checked pixel by pixel
// without a display.

#include "vcl/core/Colors.h"

#include <algorithm>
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

// Copies the `width` pixels at `row` into each of the `rows` rows below it,
// `stride` pixels apart. By memcpy (in the browser build compiled to
// WebAssembly's own memory.copy), unless the platform part defines
// VCL_COPY_ROWS_IN_BLOCKS for a C runtime whose copy of a row of a few
// kilobytes is slower than filling it: then in the 16-byte blocks FillPixels
// writes (bench/PERFORMANCE.md has the figures).
void CopyRowDown(std::uint32_t* row, std::ptrdiff_t stride, int width, int rows);

// The same for `rect` in canvas pixels of an image kept at `scale` device
// pixels per canvas pixel, `stride` device pixels a row, starting at `pixels`.
// The rectangle must lie inside the image.
void FillScaled(std::uint32_t* pixels, std::ptrdiff_t stride, int scale, const TRect& rect, std::uint32_t value);

// Fills of an image of 32-bit pixels, held back and then written together. A
// bar is a few pixels wide and many rows high: written one after another,
// each goes down all its rows a few pixels at a time, so the loops cost more
// than the pixels. Held together, fills that all span the same rows and
// together cover one run of columns (a band of bars, as the renderer draws
// it) make identical rows: the first is written fill by fill, and the others
// are copies of it, whole rows at a time as one wide fill would write them.
// Any other batch is written a band of rows at a time, so that the band's
// rows stay in the cache while every fill that crosses them is written.
// Either way each pixel ends as writing the fills one by one in order leaves it.
class TPendingFills {
public:
    // Rows a band (bench/PERFORMANCE.md has the measurements).
    static constexpr int BandRows = 16;
    // Held at most, so that holding back costs little memory and a draw of
    // any size is written in bands of this many fills.
    static constexpr std::size_t MostFills = 256;

    // Whether `rect` may join what is held: not when it is full, nor when
    // what is held is a run of bars that `rect` does not continue, which is
    // written as a run first rather than all of it in bands.
    bool Takes(const TRect& rect) const;
    // Holds `rect` (device pixels: non-empty, inside the image it is written
    // to) to be set to `value`; only what it Takes.
    void Hold(const TRect& rect, std::uint32_t value);
    // Whether nothing is left to write: no fill held, no row waiting.
    bool Empty() const { return Fills_.empty() && !Copying_; }
    // Writes every fill held into the image whose first pixel is `pixels`,
    // `stride` pixels a row, and holds none after; rows waiting are copied
    // first.
    void WriteTo(std::uint32_t* pixels, std::ptrdiff_t stride);
    // The same, except that of a run of bars only one row is written: its
    // other rows wait to be copied from it until WriteTo, so that a band
    // drawn again and again over the same rows (a scroll) is copied down its
    // rows once, when the image is read, not once a draw. Rows waiting are
    // copied first unless the run spans their rows and meets their columns.
    void WriteFirstRows(std::uint32_t* pixels, std::ptrdiff_t stride);
    // What the fills held cover, when that is a rectangle they fill exactly
    // (one fill, or one run of bars); empty otherwise. Rows waiting to be
    // copied are not counted.
    TRect RunArea() const { return !Fills_.empty() && OneRun_ ? TRect{Left_, Top_, Right_, Bottom_} : TRect{}; }
    // Writes the part of the fills held inside `within` (a part of RunArea(),
    // which is not empty) into another image laid out as the one they are
    // for, and keeps them: what the first image will hold there once they are
    // written into it, for the price of writing them rather than reading it.
    void WriteAlsoTo(std::uint32_t* pixels, std::ptrdiff_t stride, const TRect& within) const;
    // Forgets them unwritten (the image they were for is gone).
    void Clear()
    {
        Fills_.clear();
        Copying_ = false;
    }

private:
    struct TPixelFill {
        TRect Rect;
        std::uint32_t Value;
    };
    bool Continues(const TRect& rect) const;
    void WriteInBands(std::uint32_t* pixels, std::ptrdiff_t stride) const;
    // The row of a run written fill by fill, the top or the bottom one, and
    // the others copied from it.
    static bool CopiesUpward(std::ptrdiff_t stride);
    void WriteFirstRow(std::uint32_t* pixels, std::ptrdiff_t stride) const;
    static void CopyFirstRow(std::uint32_t* pixels, std::ptrdiff_t stride, int top, int bottom, int left, int right);
    void CopyWaitingRows(std::uint32_t* pixels, std::ptrdiff_t stride);

    std::vector<TPixelFill> Fills_;
    int Top_ = 0;
    int Bottom_ = 0;
    // Whether every fill spans rows [Top_, Bottom_) and, as they came, each
    // met or overlapped the columns [Left_, Right_) of those before it.
    bool OneRun_ = true;
    int Left_ = 0;
    int Right_ = 0;
    // The rows [CopyTop_, CopyBottom_) are to be the one of them written
    // (WriteFirstRow's) over columns [CopyLeft_, CopyRight_), while Copying_.
    bool Copying_ = false;
    int CopyTop_ = 0;
    int CopyBottom_ = 0;
    int CopyLeft_ = 0;
    int CopyRight_ = 0;
};

// One solid rectangle of a drawing, in canvas pixels.
struct TSolidFill {
    TRect Rect;
    TColor Color = clBlack;
};

// Calls fill(TSolidFill) for each fill that draws a Rectangle of `rect`
// (corners in order), in the order drawn, not clipped: one where the outline
// covers it all or has the inside's colour, else the top, bottom, left and
// right sides, then the inside; none for an empty rectangle. Any coordinates
// are valid. Inline: it runs once for every rectangle drawn.
template <class TFillFunction>
void ForEachRectangleFill(const TRect& rect, TColor pen, TColor brush, TFillFunction&& fill)
{
    if (rect.IsEmpty())
        return;
    // In 64 bits: corners at both ends of the int range are 2^32 apart.
    const std::int64_t width = std::int64_t{rect.Right} - rect.Left;
    const std::int64_t height = std::int64_t{rect.Bottom} - rect.Top;
    if (pen == brush || width <= 2 || height <= 2) {
        // The outline covers the whole rectangle or is the same colour as the
        // inside: one fill gives the same pixels.
        fill(TSolidFill{rect, pen});
        return;
    }
    // More than two pixels each way, so every side stays inside the int range.
    fill(TSolidFill{{rect.Left, rect.Top, rect.Right, rect.Top + 1}, pen});
    fill(TSolidFill{{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, pen});
    fill(TSolidFill{{rect.Left, rect.Top + 1, rect.Left + 1, rect.Bottom - 1}, pen});
    fill(TSolidFill{{rect.Right - 1, rect.Top + 1, rect.Right, rect.Bottom - 1}, pen});
    fill(TSolidFill{{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1}, brush});
}

// The part of `rect` inside [0, width) x [0, height), empty where none is.
inline TRect ClipTo(const TRect& rect, int width, int height)
{
    const TRect clipped{rect.Left > 0 ? rect.Left : 0, rect.Top > 0 ? rect.Top : 0,
                        rect.Right < width ? rect.Right : width, rect.Bottom < height ? rect.Bottom : height};
    return clipped.IsEmpty() ? TRect{} : clipped;
}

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

// Inline: a draw calls these once a bar.
inline bool TPendingFills::Continues(const TRect& rect) const
{
    return rect.Top == Top_ && rect.Bottom == Bottom_ && rect.Left <= Right_ && rect.Right >= Left_;
}

inline bool TPendingFills::Takes(const TRect& rect) const
{
    if (Fills_.size() >= MostFills)
        return false;
    return Fills_.size() < 2 || !OneRun_ || Continues(rect);
}

inline void TPendingFills::Hold(const TRect& rect, std::uint32_t value)
{
    if (Fills_.empty()) {
        Fills_.reserve(MostFills);
        Top_ = rect.Top;
        Bottom_ = rect.Bottom;
        Left_ = rect.Left;
        Right_ = rect.Right;
        OneRun_ = true;
    } else {
        OneRun_ = OneRun_ && Continues(rect);
        Top_ = std::min(Top_, rect.Top);
        Bottom_ = std::max(Bottom_, rect.Bottom);
        Left_ = std::min(Left_, rect.Left);
        Right_ = std::max(Right_, rect.Right);
    }
    Fills_.push_back({rect, value});
}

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
    // Inline: a draw calls it once a bar.
    void Rectangle(int X1, int Y1, int X2, int Y2)
    {
        Device_->Rectangle({std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)}, Pen_.Color(),
                           Brush_.Color());
    }

private:
    TPaintDevice* Device_;
    TPen Pen_;
    TBrush Brush_;
};

} // namespace Vcl
