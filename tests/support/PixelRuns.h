#pragma once
// Reads a device row back as runs of one colour, so tests can state what a
// user sees as a short table: white [0, 40), black [40, 44), ...

#include "vcl/core/Graphics.h"

#include <ostream>
#include <vector>

namespace TestSupport {

struct TRun {
    int Begin;
    int End; // exclusive
    Vcl::TColor Color;
    friend bool operator==(const TRun&, const TRun&) = default;
    friend std::ostream& operator<<(std::ostream& os, const TRun& run)
    {
        return os << std::hex << "0x" << run.Color << std::dec << " [" << run.Begin << ", " << run.End << ")";
    }
};

// Columns [from, to) as runs, colorAt(x) giving each column's colour. Every
// reading of a row as runs goes through here, whatever the pixels come from.
template <class TColorAt>
std::vector<TRun> FoldRuns(int from, int to, TColorAt colorAt)
{
    std::vector<TRun> runs;
    for (int x = from; x < to; ++x) {
        const Vcl::TColor c = colorAt(x);
        if (!runs.empty() && runs.back().Color == c)
            runs.back().End = x + 1;
        else
            runs.push_back({x, x + 1, c});
    }
    return runs;
}

inline std::vector<TRun> RowRuns(const Vcl::TBitmapDevice& device, int y, int from = 0, int to = -1)
{
    return FoldRuns(from, to < 0 ? device.Width() : to, [&](int x) { return device.Pixel(x, y); });
}

// True when every row in [top, bottom) reads exactly like row `top`.
inline bool RowsAlike(const Vcl::TBitmapDevice& device, int top, int bottom)
{
    for (int y = top + 1; y < bottom; ++y)
        for (int x = 0; x < device.Width(); ++x)
            if (device.Pixel(x, y) != device.Pixel(x, top))
                return false;
    return true;
}

// A device in front of another that remembers every rectangle the canvas hands
// it, with its pen and brush, and draws it on the device behind.
class TRecordingDevice : public Vcl::TPaintDevice {
public:
    struct TCall {
        Vcl::TRect Rect;
        Vcl::TColor Pen;
        Vcl::TColor Brush;
    };

    explicit TRecordingDevice(Vcl::TPaintDevice& target) : Target_(target) {}

    int Width() const override { return Target_.Width(); }
    int Height() const override { return Target_.Height(); }
    void FillRect(const Vcl::TRect& rect, Vcl::TColor color) override { Target_.FillRect(rect, color); }
    void Rectangle(const Vcl::TRect& rect, Vcl::TColor pen, Vcl::TColor brush) override
    {
        Calls.push_back({rect, pen, brush});
        Vcl::TPaintDevice::Rectangle(rect, pen, brush);
    }

    std::vector<Vcl::TRect> Rectangles() const
    {
        std::vector<Vcl::TRect> rects;
        for (const auto& call : Calls)
            rects.push_back(call.Rect);
        return rects;
    }

    std::vector<TCall> Calls;

private:
    Vcl::TPaintDevice& Target_;
};

} // namespace TestSupport
