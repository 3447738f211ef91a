#include "vcl/core/SvgDevice.h"

#include "vcl/core/SysUtils.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Vcl {

namespace {

TRect Ordered(const TRect& area)
{
    return {std::min(area.Left, area.Right), std::min(area.Top, area.Bottom), std::max(area.Left, area.Right),
            std::max(area.Top, area.Bottom)};
}

bool Overlap(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The system colours the layer names, by the CSS system colours that mean the
// same; a viewer resolves them as the window system would.
constexpr std::array<std::pair<TColor, std::string_view>, 4> SystemColorNames{{
    {clWindow, "Window"},
    {clWindowText, "WindowText"},
    {clBtnFace, "ButtonFace"},
    {clBtnText, "ButtonText"},
}};

std::string ColorText(TColor color)
{
    if ((color & clSystemColor) != 0) {
        for (const auto& [value, name] : SystemColorNames)
            if (value == color)
                return std::string(name);
        throw Exception("system colour " + std::to_string(color & 0xFF) + " has no name in a vector picture");
    }
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t channel : {GetRValue(color), GetGValue(color), GetBValue(color)}) {
        text += Digits[channel >> 4];
        text += Digits[channel & 0xF];
    }
    return text;
}

} // namespace

TSvgDevice::TSvgDevice(const TRect& area, TColor background) : Area_(Ordered(area)), Background_(background)
{
    // Width() and Height() reach to the area's far edges; a canvas coordinate
    // below zero never reaches the device, so neither may the area.
    Area_.Left = std::max(Area_.Left, 0);
    Area_.Top = std::max(Area_.Top, 0);
    Area_.Right = std::max(Area_.Right, Area_.Left);
    Area_.Bottom = std::max(Area_.Bottom, Area_.Top);
    if ((Background_ & clSystemColor) != 0)
        throw Exception("the background of a vector picture cannot be a system colour");
}

void TSvgDevice::FillRect(const TRect& rect, TColor color) { Add(rect, color); }

// The same shapes the default draws through FillRect, kept whole: the outline
// as the whole rectangle in the pen colour, the inside on top of it.
void TSvgDevice::Rectangle(const TRect& rect, TColor pen, TColor brush)
{
    if (rect.IsEmpty())
        return;
    Add(rect, pen);
    const std::int64_t width = std::int64_t(rect.Right) - rect.Left;
    const std::int64_t height = std::int64_t(rect.Bottom) - rect.Top;
    if (pen != brush && width > 2 && height > 2)
        Add({rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1}, brush);
}

void TSvgDevice::Add(const TRect& rect, TColor color)
{
    const TRect clipped{std::max(rect.Left, Area_.Left), std::max(rect.Top, Area_.Top),
                        std::min(rect.Right, Area_.Right), std::min(rect.Bottom, Area_.Bottom)};
    if (clipped.IsEmpty())
        return;
    // Both corners lie inside the area, so these differences cannot overflow.
    const TRect shape{clipped.Left - Area_.Left, clipped.Top - Area_.Top, clipped.Right - Area_.Left,
                      clipped.Bottom - Area_.Top};
    // Background over background adds nothing to the picture; over something
    // drawn before it, it covers that and has to stay.
    if (color == Background_ &&
        std::none_of(Shapes_.begin(), Shapes_.end(), [&](const TShape& s) { return Overlap(s.Rect, shape); }))
        return;
    Shapes_.push_back({shape, color});
}

std::string TSvgDevice::Text() const
{
    const std::string width = std::to_string(PictureWidth());
    const std::string height = std::to_string(PictureHeight());
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                       width + "px\" height=\"" + height + "px\" viewBox=\"0 0 " + width + " " + height +
                       "\" shape-rendering=\"crispEdges\">\n"
                       "  <rect width=\"" +
                       width + "\" height=\"" + height + "\" fill=\"" + ColorText(Background_) + "\"/>\n";
    for (const TShape& shape : Shapes_)
        text += "  <rect x=\"" + std::to_string(shape.Rect.Left) + "\" y=\"" + std::to_string(shape.Rect.Top) +
                "\" width=\"" + std::to_string(shape.Rect.Width()) + "\" height=\"" +
                std::to_string(shape.Rect.Height()) + "\" fill=\"" + ColorText(shape.Color) + "\"/>\n";
    text += "</svg>\n";
    return text;
}

} // namespace Vcl
