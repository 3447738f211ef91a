#pragma once
// A vector picture of part of a canvas: every rectangle drawn on it becomes
// an SVG rectangle, one canvas pixel to one user unit, on a background of the
// picture's size. Standard C++ only. The text it gives renders crisply
// (shape-rendering="crispEdges"), so a reader or a printer sees the same
// edges that the canvas's own pixels have.

#include "vcl/core/Graphics.h"

#include <string>
#include <vector>

namespace Vcl {

class TSvgDevice : public TPaintDevice {
public:
    // `area` is the part of the canvas the picture shows; what is drawn
    // outside it is clipped off, and its top-left corner is the picture's
    // origin. The background is a colour of its own, never a system colour.
    explicit TSvgDevice(const TRect& area, TColor background = clWhite);

    // The canvas's coordinates reach as far as the area does.
    int Width() const override { return Area_.Right; }
    int Height() const override { return Area_.Bottom; }
    void FillRect(const TRect& rect, TColor color) override;
    void Rectangle(const TRect& rect, TColor pen, TColor brush) override;

    int PictureWidth() const { return Area_.Width(); }
    int PictureHeight() const { return Area_.Height(); }
    // The SVG document, UTF-8. A system colour is written as the CSS system
    // colour of the same meaning; one without such a name throws Exception.
    std::string Text() const;

private:
    struct TShape {
        TRect Rect; // in picture coordinates
        TColor Color;
    };
    void Add(const TRect& rect, TColor color);

    TRect Area_;
    TColor Background_;
    std::vector<TShape> Shapes_;
};

} // namespace Vcl
