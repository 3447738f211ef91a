/*
 * Runs a caller's drawing function twice, once into a pixel buffer and once into an SVG device,
 * and keeps the encoded results. The area is first put in order and cut to non-negative
 * coordinates, and both devices get that same rectangle. All encoding happens during construction,
 * so saving only picks a finished string by the name's suffix and hands it to the system services.
 */
#include "vcl/components/Pictures.h"

#include "vcl/core/SvgDevice.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

namespace Vcl {

namespace {

constexpr TColor Background = clWhite;
// The most bytes a picture's bitmap may take.
constexpr std::int64_t MostBitmapBytes = std::numeric_limits<std::int32_t>::max();

// TColor keeps red in its lowest byte, the bitmap in its third, so red and blue change places:
// 0x0000FF becomes 0xFF0000.
std::uint32_t RgbPixel(TColor rgb) { return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF); }

// The bitmap half of a picture: `area` of the canvas at `scale` device pixels
// per canvas pixel, written as the window's surface writes its own.
class TImageDevice : public TPaintDevice {
public:
    TImageDevice(const TRect& area, int scale) : Area_(area)
    {
        const std::int64_t width = std::int64_t(area.Width()) * scale;
        const std::int64_t height = std::int64_t(area.Height()) * scale;
        // Dividing the limit keeps the test itself from overflowing, and the width check keeps
        // zero out of the divisor. A width of 40000 allows 536870911 / 40000 = 13421 rows.
        if (width > 0 && height > MostBitmapBytes / 4 / width)
            TooLarge(width, height);
        Image_.Width = static_cast<int>(width);
        Image_.Height = static_cast<int>(height);
        Image_.Scale = scale;
        try {
            Image_.Pixels.assign(static_cast<std::size_t>(width * height), PixelOf(Background));
        } catch (const std::bad_alloc&) {
            TooLarge(width, height);
        }
    }

    // The far edge, not the area's own width, since drawing code counts from 0.
    int Width() const override { return Area_.Right; }
    int Height() const override { return Area_.Bottom; }

    void FillRect(const TRect& rect, TColor color) override
    {
        // Clips to the area and moves its corner to pixel 0: with an area from 10 to 50, a
        // rectangle from 5 to 20 fills 0 to 10.
        const int left = std::max(rect.Left, Area_.Left) - Area_.Left;
        const int top = std::max(rect.Top, Area_.Top) - Area_.Top;
        const int right = std::min(rect.Right, Area_.Right) - Area_.Left;
        const int bottom = std::min(rect.Bottom, Area_.Bottom) - Area_.Top;
        if (right <= left || bottom <= top)
            return;
        FillScaled(Image_.Pixels.data(), Image_.Width, Image_.Scale, TRect{left, top, right, bottom}, PixelOf(color));
    }

    // Empties the pixel buffer but leaves the size in place, so nothing may be drawn here
    // afterwards.
    TPixelImage Take() { return std::move(Image_); }

private:
    [[noreturn]] static void TooLarge(std::int64_t width, std::int64_t height)
    {
        throw Exception("not enough memory for a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels");
    }
    static std::uint32_t PixelOf(TColor color) { return RgbPixel(Platform().ColorToRGB(color)); }

    TRect Area_;
    TPixelImage Image_;
};

// Devices see canvas coordinates from 0 up, so a picture's area starts there.
TRect InsideCanvas(const TRect& area)
{
    // Corners may come in either order: 50 to -20 becomes 0 to 50. An area wholly below 0 ends up
    // empty at 0.
    TRect inside{std::max(std::min(area.Left, area.Right), 0), std::max(std::min(area.Top, area.Bottom), 0), 0, 0};
    inside.Right = std::max(std::max(area.Left, area.Right), inside.Left);
    inside.Bottom = std::max(std::max(area.Top, area.Bottom), inside.Top);
    return inside;
}

// What follows the last dot of the file's own name (not of a folder's), in
// lower case; ".png" alone counts as a suffix, as a file manager shows it.
std::string SuffixOf(const std::string& fileName)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    std::string suffix = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return suffix;
}

} // namespace

// `draw` has to draw the same thing both times, or the PNG and the SVG will differ.
TPicture::TPicture(const TRect& area, int scale, const TDraw& draw)
{
    const TRect inside = InsideCanvas(area);
    Width_ = inside.Width();
    Height_ = inside.Height();

    TImageDevice bitmap(inside, std::max(scale, 1));
    TCanvas bitmapCanvas(bitmap);
    draw(bitmapCanvas);
    Bitmap_ = bitmap.Take();
    Png_ = Platform().Services().EncodePng(Bitmap_);

    TSvgDevice svg(inside, Background);
    TCanvas svgCanvas(svg);
    draw(svgCanvas);
    Svg_ = svg.Text();
}

void TPicture::SaveToFile(const std::string& fileName) const
{
    // Settled before any service is called, so a bad suffix throws without touching the file.
    const std::string suffix = SuffixOf(fileName);
    const std::string* data = suffix == "png" ? &Png_ : suffix == "svg" ? &Svg_ : nullptr;
    if (!data)
        throw EInvalidGraphic(
            "Cannot save \"" + fileName + "\": " +
            (suffix.empty() ? std::string("the name has no suffix") : "unknown picture format \"." + suffix + "\"") +
            "; use .png or .svg");
    TSystemServices& services = Platform().Services();
    services.CheckReplaceable(fileName);
    services.WriteFileReplacing(fileName, *data);
}

} // namespace Vcl
