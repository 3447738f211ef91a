#include "barcode/Renderer.h"

#include <algorithm>
#include <limits>

namespace Barcode {

namespace {

bool IsWidthChar(char c)
{
    // Compared as signed 8-bit characters: bytes above 127 are negative and so
    // never a width, which is how non-ASCII text ends a pattern.
    const auto value = static_cast<signed char>(c);
    return value >= '1' && value <= '4';
}

// The canvas takes 32-bit coordinates; a drawing that starts near the top of
// the range runs past it, and everything from there on lies right of any
// device anyway, so it is clamped rather than allowed to wrap.
int ToCoordinate(std::int64_t x)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(x, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Fill(Vcl::TCanvas& canvas, Vcl::TColor color, std::int64_t left, std::int64_t right)
{
    canvas.Pen().SetColor(color);
    canvas.Brush().SetColor(color);
    canvas.Rectangle(ToCoordinate(left), BandTop, ToCoordinate(right), BandBottom);
}

} // namespace

std::string_view DrawnElements(std::string_view pattern)
{
    // Only the first MostElements characters can ever be drawn, so the cut to
    // the working buffer's length never changes what is drawn.
    const std::string_view buffer = pattern.substr(0, std::min(pattern.size(), PatternBufferSize - 1));
    std::size_t count = 0;
    while (count < MostElements && count < buffer.size() && IsWidthChar(buffer[count]))
        ++count;
    return buffer.substr(0, count);
}

void DrawPattern(std::string_view pattern, std::int32_t startX, Vcl::TCanvas& canvas)
{
    std::int64_t x = startX;
    Fill(canvas, SpaceColor, x, x + QuietZoneWidth);
    x += QuietZoneWidth;

    const std::string_view elements = DrawnElements(pattern);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::int64_t width = (elements[i] - '0') * PixelsPerModule;
        Fill(canvas, i % 2 == 0 ? BarColor : SpaceColor, x, x + width);
        x += width;
    }
}

Vcl::TRect PatternRect(std::string_view pattern, std::int32_t startX)
{
    std::int64_t right = std::int64_t(startX) + QuietZoneWidth;
    for (const char c : DrawnElements(pattern))
        right += (c - '0') * PixelsPerModule;
    return {ToCoordinate(startX), BandTop, ToCoordinate(right), BandBottom};
}

} // namespace Barcode
