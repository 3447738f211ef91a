// Any pattern bytes from any 32-bit start through the renderer. The first four
// input bytes are the start (little-endian), the rest is the pattern.
//
// One draw goes to a recording canvas over a device as wide as the coordinate
// range, so that every start is checked call by call and every fill against
// the drawn span; another goes to a small bitmap whose every pixel is checked.

#include "fuzz/FuzzCheck.h"
#include "tests/support/PixelRuns.h"
#include "barcode/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace {

using Fuzz::Check;

constexpr std::int64_t IntMin = std::numeric_limits<int>::min();
constexpr std::int64_t IntMax = std::numeric_limits<int>::max();

// Where the rules put each rectangle, in 64-bit. Only a drawing that runs past
// the top of the coordinate range is cut there, everything past it being right
// of any device.
struct TExpected {
    std::int64_t Left;
    std::int64_t Right;
    Vcl::TColor Color;
};

std::vector<TExpected> ExpectedRectangles(std::string_view pattern, std::int32_t start)
{
    std::vector<TExpected> rects{{start, std::int64_t{start} + 40, Vcl::clWhite}};
    for (std::size_t i = 0; i < pattern.size() && i < 95; ++i) {
        const char c = pattern[i];
        if (c < '1' || c > '4')
            break;
        const std::int64_t left = rects.back().Right;
        rects.push_back({left, left + (c - '0') * 4, i % 2 == 0 ? Vcl::clBlack : Vcl::clWhite});
    }
    return rects;
}

int Clamped(std::int64_t x) { return static_cast<int>(std::clamp(x, IntMin, IntMax)); }

// Stores nothing; checks that every fill lies inside the span and the band.
class TSpanDevice : public Vcl::TPaintDevice {
public:
    TSpanDevice(std::int64_t left, std::int64_t right) : Left_(left), Right_(right) {}
    int Width() const override { return std::numeric_limits<int>::max(); }
    int Height() const override { return 1000; }
    void FillRect(const Vcl::TRect& r, Vcl::TColor) override
    {
        Check(!r.IsEmpty() && r.Left >= 0 && r.Top >= 0 && r.Bottom <= Height(),
              "the canvas hands the device only non-empty rectangles inside it");
        Check(r.Left >= Left_ && r.Right <= Right_, "every pixel written lies in the drawn span");
        Check(r.Top == Barcode::BandTop && r.Bottom == Barcode::BandBottom,
              "every pixel written lies in rows 200..399");
    }

private:
    std::int64_t Left_;
    std::int64_t Right_;
};

void CheckCalls(const TestSupport::TRecordingDevice& recorder, const std::vector<TExpected>& expected)
{
    const auto& calls = recorder.Calls;
    Check(expected.size() <= 96, "at most the quiet zone and 95 elements");
    Check(calls.size() == expected.size(), "one rectangle per element");
    for (std::size_t j = 0; j < expected.size(); ++j) {
        const auto& call = calls[j];
        Check(call.Pen == expected[j].Color && call.Brush == expected[j].Color,
              "white quiet zone, then black for even elements and white for odd, pen and brush alike");
        const Vcl::TRect& r = call.Rect;
        Check(r.Top == 200 && r.Bottom == 400, "every rectangle spans rows 200..400");
        Check(r.Left == Clamped(expected[j].Left) && r.Right == Clamped(expected[j].Right),
              "each rectangle starts where the last ended and is as wide as its element");
        const int width = r.Right - r.Left;
        if (r.Right < IntMax)
            Check(j == 0 ? width == 40 : width >= 4 && width <= 16 && width % 4 == 0,
                  "quiet zone 40 pixels, elements 4, 8, 12 or 16");
    }
}

void CheckPixels(std::string_view pattern, std::int32_t start, const std::vector<TExpected>& expected)
{
    constexpr int Width = 320, Height = 402;
    constexpr Vcl::TColor Background = Vcl::clBtnFace;
    Vcl::TBitmapDevice device(Width, Height, Background);
    Vcl::TCanvas canvas(device);
    Barcode::DrawPattern(pattern, start, canvas);

    std::vector<Vcl::TColor> band(Width, Background);
    for (const auto& e : expected)
        for (std::int64_t x = std::max<std::int64_t>(e.Left, 0); x < std::min<std::int64_t>(e.Right, Width); ++x)
            band[static_cast<std::size_t>(x)] = e.Color;
    const std::vector<Vcl::TColor> untouched(Width, Background);
    // Whole rows at a time: a pixel-by-pixel loop here would cost the fuzzer
    // most of its speed in comparison tracing.
    const std::size_t rowBytes = Width * sizeof(Vcl::TColor);
    for (int y = 0; y < Height; ++y) {
        const auto& row = y >= 200 && y < 400 ? band : untouched;
        Check(std::memcmp(device.Pixels().data() + static_cast<std::size_t>(y) * Width, row.data(), rowBytes) == 0,
              "the bitmap shows exactly the expected bars and nothing else");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t startBytes[4] = {};
    std::memcpy(startBytes, data, std::min<std::size_t>(size, 4));
    const auto start =
        static_cast<std::int32_t>(std::uint32_t{startBytes[0]} | std::uint32_t{startBytes[1]} << 8 |
                                  std::uint32_t{startBytes[2]} << 16 | std::uint32_t{startBytes[3]} << 24);
    const std::string_view pattern =
        size > 4 ? std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4) : std::string_view();

    const auto expected = ExpectedRectangles(pattern, start);
    TSpanDevice span(expected.front().Left, expected.back().Right);
    TestSupport::TRecordingDevice recorder(span);
    Vcl::TCanvas canvas(recorder);
    Barcode::DrawPattern(pattern, start, canvas);
    CheckCalls(recorder, expected);
    CheckPixels(pattern, start, expected);
    const Vcl::TRect rect = Barcode::PatternRect(pattern, start);
    Check(rect == Vcl::TRect{Clamped(expected.front().Left), 200, Clamped(expected.back().Right), 400},
          "PatternRect covers exactly what the draw does, the picture of it no more and no less");
    return 0;
}
