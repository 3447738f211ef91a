#pragma once
// Reads a device row back as runs of one colour, so tests can state what a
// user sees as a short table: white [0, 40), black [40, 44), ...

#include "Graphics.h"

#include <ostream>
#include <vector>

namespace TestSupport {

struct TRun {
    int Begin;
    int End;   // exclusive
    Vcl::TColor Color;
    friend bool operator==(const TRun&, const TRun&) = default;
    friend std::ostream& operator<<(std::ostream& os, const TRun& run)
    {
        return os << std::hex << "0x" << run.Color << std::dec << " [" << run.Begin << ", " << run.End << ")";
    }
};

inline std::vector<TRun> RowRuns(const Vcl::TBitmapDevice& device, int y, int from = 0, int to = -1)
{
    if (to < 0)
        to = device.Width();
    std::vector<TRun> runs;
    for (int x = from; x < to; ++x) {
        const Vcl::TColor c = device.Pixel(x, y);
        if (!runs.empty() && runs.back().Color == c)
            runs.back().End = x + 1;
        else
            runs.push_back({x, x + 1, c});
    }
    return runs;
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

// A canvas that remembers every pen and brush change and every rectangle, in
// the order they happen.
class TRecordingCanvas : public Vcl::TCanvas {
public:
    enum class TKind { Pen, Brush, Rectangle };
    struct TCall {
        TKind Kind;
        Vcl::TColor Color;      // Pen, Brush
        Vcl::TRect Rect;        // Rectangle
    };

    explicit TRecordingCanvas(Vcl::TPaintDevice& device) : Vcl::TCanvas(device)
    {
        Pen().OnChange = [this] { Calls.push_back({TKind::Pen, Pen().Color(), {}}); };
        Brush().OnChange = [this] { Calls.push_back({TKind::Brush, Brush().Color(), {}}); };
    }

    void Rectangle(int X1, int Y1, int X2, int Y2) override
    {
        Calls.push_back({TKind::Rectangle, 0, {X1, Y1, X2, Y2}});
        Vcl::TCanvas::Rectangle(X1, Y1, X2, Y2);
    }

    std::vector<Vcl::TRect> Rectangles() const
    {
        std::vector<Vcl::TRect> rects;
        for (const auto& call : Calls)
            if (call.Kind == TKind::Rectangle)
                rects.push_back(call.Rect);
        return rects;
    }

    std::vector<TCall> Calls;
};

} // namespace TestSupport
