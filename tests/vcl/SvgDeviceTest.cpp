/*
 * Checks the exact text an SVG drawing surface gives for rectangles drawn through a canvas. Draw
 * sets both colours and draws one rectangle; a test then compares the device's text with a
 * document built by Svg around shapes from Rect, listed in drawing order. Draw takes two corners
 * in canvas coordinates, while Rect takes a position relative to the area's top left corner and a
 * size. Whole strings are compared, so even a changed space fails.
 */
#include "vcl/core/SvgDevice.h"

#include "vcl/core/SysUtils.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace Vcl;

namespace {

constexpr TColor Red = RGB(0xFF, 0, 0);
constexpr TColor Blue = RGB(0, 0, 0xFF);

const std::string Header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Shapes are inserted as they are, so each must bring its own indent and line break.
std::string Svg(int width, int height, const std::string& shapes, const char* background = "#ffffff")
{
    const std::string w = std::to_string(width), h = std::to_string(height);
    return Header + "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "px\" height=\"" + h +
           "px\" viewBox=\"0 0 " + w + " " + h + "\" shape-rendering=\"crispEdges\">\n  <rect width=\"" + w +
           "\" height=\"" + h + "\" fill=\"" + background + "\"/>\n" + shapes + "</svg>\n";
}

std::string Rect(int x, int y, int width, int height, const char* fill)
{
    return "  <rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" fill=\"" + fill + "\"/>\n";
}

void Draw(TCanvas& canvas, TColor pen, TColor brush, int x1, int y1, int x2, int y2)
{
    canvas.Pen().SetColor(pen);
    canvas.Brush().SetColor(brush);
    canvas.Rectangle(x1, y1, x2, y2);
}

TEST(SvgDevice, NothingDrawnIsTheBackgroundOfTheAreasSize)
{
    TSvgDevice device({10, 200, 58, 400});
    EXPECT_EQ(device.Text(), Svg(48, 200, ""));
}

TEST(SvgDevice, ShapesAreInPictureCoordinatesAndClippedToTheArea)
{
    TSvgDevice device({10, 200, 58, 400});
    TCanvas canvas(device);
    Draw(canvas, Red, Red, 20, 200, 24, 400); // inside
    // Columns 50 to 58 and rows 200 to 250 remain: 8 x 50 at (40, 0).
    Draw(canvas, Red, Red, 50, 100, 70, 250); // over the right and top edges
    // Right edges are exclusive, so ending at 10 shares no column with the area.
    Draw(canvas, Red, Red, 0, 200, 10, 400); // wholly left of the area
    // The distance between these edges does not fit an int, so the width must be taken after
    // clipping.
    Draw(canvas, Red, Red, std::numeric_limits<int>::min(), 390, std::numeric_limits<int>::max(), 500);
    EXPECT_EQ(
        device.Text(),
        Svg(48, 200, Rect(10, 0, 4, 200, "#ff0000") + Rect(40, 0, 8, 50, "#ff0000") + Rect(0, 190, 48, 10, "#ff0000")));
}

TEST(SvgDevice, BackgroundOverNothingIsLeftOutButOverAShapeItStays)
{
    TSvgDevice device({0, 0, 30, 10});
    TCanvas canvas(device);
    Draw(canvas, clWhite, clWhite, 0, 0, 10, 10); // adds nothing
    Draw(canvas, clBlack, clBlack, 10, 0, 20, 10);
    // Kept at its full width of 10, though only columns 15 to 19 hide black.
    Draw(canvas, clWhite, clWhite, 15, 0, 25, 10); // covers half the black one
    EXPECT_EQ(device.Text(), Svg(30, 10, Rect(10, 0, 10, 10, "#000000") + Rect(15, 0, 10, 10, "#ffffff")));
}

// As on the pixel canvas: the outline one pixel wide just inside the edges,
// which the inside drawn over the whole rectangle leaves showing.
TEST(SvgDevice, PenAndBrushApartOutlineAndFill)
{
    TSvgDevice device({0, 0, 8, 6}, clBlack);
    TCanvas canvas(device);
    // Sorted, the corners give a 5 x 4 outline at (1, 1) and a 3 x 2 inside at (2, 2).
    Draw(canvas, Red, Blue, 6, 5, 1, 1); // corners swapped
    Draw(canvas, Red, Blue, 0, 0, 2, 6); // too thin to have an inside
    EXPECT_EQ(
        device.Text(),
        Svg(8, 6, Rect(1, 1, 5, 4, "#ff0000") + Rect(2, 2, 3, 2, "#0000ff") + Rect(0, 0, 2, 6, "#ff0000"), "#000000"));
}

TEST(SvgDevice, SystemColoursByTheirCssNamesOthersAreAnError)
{
    TSvgDevice device({0, 0, 4, 4});
    TCanvas canvas(device);
    Draw(canvas, clBtnFace, clBtnFace, 0, 0, 2, 2);
    Draw(canvas, clWindowText, clWindowText, 2, 2, 4, 4);
    EXPECT_EQ(device.Text(), Svg(4, 4, Rect(0, 0, 2, 2, "ButtonFace") + Rect(2, 2, 2, 2, "WindowText")));

    // Drawing must accept this colour; the error comes when the text is made.
    Draw(canvas, clSystemColor | 200, clSystemColor | 200, 0, 0, 1, 1);
    EXPECT_THROW(device.Text(), Exception);
    // As a background, even a colour that has a CSS name is refused at construction.
    EXPECT_THROW(TSvgDevice({0, 0, 1, 1}, clBtnFace), Exception);
}

TEST(SvgDevice, AnAreaLeftOfOrAboveTheCanvasStartsAtItsOrigin)
{
    // Negative edges become 0, so the width is 3, not 8.
    TSvgDevice device({-5, -5, 3, 2});
    EXPECT_EQ(device.PictureWidth(), 3);
    EXPECT_EQ(device.PictureHeight(), 2);
    TSvgDevice empty({5, 5, 5, 9});
    EXPECT_EQ(empty.Text(), Svg(0, 4, ""));
}

} // namespace
