#include "vcl/core/Graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace Vcl;

namespace {

constexpr TColor Red = RGB(0xFF, 0, 0);
constexpr TColor Blue = RGB(0, 0, 0xFF);
constexpr TColor Bg = clBtnFace;

// The device as text, one character per pixel: '.' background, 'p' pen, 'b' brush.
std::vector<std::string> Picture(const TBitmapDevice& device)
{
    std::vector<std::string> rows;
    for (int y = 0; y < device.Height(); ++y) {
        std::string row;
        for (int x = 0; x < device.Width(); ++x) {
            const TColor c = device.Pixel(x, y);
            row += c == Bg ? '.' : c == Red ? 'p' : c == Blue ? 'b' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Draw(int x1, int y1, int x2, int y2, TColor pen = Red, TColor brush = Blue)
{
    TBitmapDevice device(8, 6);
    TCanvas canvas(device);
    canvas.Pen().SetColor(pen);
    canvas.Brush().SetColor(brush);
    canvas.Rectangle(x1, y1, x2, y2);
    return Picture(device);
}

using Rows = std::vector<std::string>;

TEST(Colour, RedIsTheLowByte)
{
    EXPECT_EQ(RGB(0x80, 0xFF, 0xFF), 0xFFFF80u);
    EXPECT_EQ(GetRValue(0xFFFF80), 0x80);
    EXPECT_EQ(GetGValue(0xFFFF80), 0xFF);
    EXPECT_EQ(GetBValue(0x123456), 0x12);
}

TEST(Rectangle, OutlinesJustInsideAndFillsTheRest)
{
    EXPECT_EQ(Draw(1, 1, 6, 5), (Rows{"........",
                                      ".ppppp..",
                                      ".pbbbp..",
                                      ".pbbbp..",
                                      ".ppppp..",
                                      "........"}));
}

TEST(Rectangle, SamePenAndBrushIsOneSolidBlockOfExactlyThoseColumnsAndRows)
{
    EXPECT_EQ(Draw(2, 1, 5, 3, Red, Red), (Rows{"........",
                                                "..ppp...",
                                                "..ppp...",
                                                "........",
                                                "........",
                                                "........"}));
}

TEST(Rectangle, ThinRectanglesAreAllOutline)
{
    EXPECT_EQ(Draw(1, 1, 3, 4), (Rows{"........", ".pp.....", ".pp.....", ".pp.....", "........", "........"}));
    EXPECT_EQ(Draw(0, 2, 8, 3), (Rows{"........", "........", "pppppppp", "........", "........", "........"}));
}

TEST(Rectangle, EmptyAndSwappedCorners)
{
    const Rows nothing(6, "........");
    EXPECT_EQ(Draw(3, 1, 3, 5), nothing);
    EXPECT_EQ(Draw(1, 4, 6, 4), nothing);
    EXPECT_EQ(Draw(6, 5, 1, 1), Draw(1, 1, 6, 5));
}

TEST(Rectangle, ClipsToTheDevice)
{
    // Only the inside and the bottom and right edges are visible.
    EXPECT_EQ(Draw(-3, -3, 4, 3), (Rows{"bbbp....",
                                        "bbbp....",
                                        "pppp....",
                                        "........",
                                        "........",
                                        "........"}));
    EXPECT_EQ(Draw(6, 4, 100, 100), (Rows{"........", "........", "........", "........", "......pp", "......pb"}));
    EXPECT_EQ(Draw(8, 0, 20, 6), Rows(6, "........"));
    EXPECT_EQ(Draw(-20, 0, 0, 6), Rows(6, "........"));
}

TEST(Rectangle, ExtremeCoordinatesClipWithoutOverflow)
{
    constexpr int Min = std::numeric_limits<int>::min();
    constexpr int Max = std::numeric_limits<int>::max();
    EXPECT_EQ(Draw(Min, Min, Max, Max, Red, Red), Rows(6, "pppppppp"));
    EXPECT_EQ(Draw(Min, Min, Max, Max), Rows(6, "bbbbbbbb"));
    EXPECT_EQ(Draw(Max, Max, Min, Min), Rows(6, "bbbbbbbb"));
    EXPECT_EQ(Draw(Max - 1, 0, Max, 6), Rows(6, "........"));
    EXPECT_EQ(Draw(Min, 0, Min + 1, 6), Rows(6, "........"));
}

// The fill writes rows in blocks of four pixels, so each width up to four
// blocks has its own path and the last block of a row may overlap: every
// width and height around those edges must fill exactly its own pixels.
TEST(FillPixels, FillsExactlyTheBlockAtEveryWidthAndHeight)
{
    constexpr int Margin = 3;
    constexpr std::uint32_t Guard = 0xDEADBEEF, Fill = 0x00123456;
    for (int width = 1; width <= 21; ++width)
        for (int height = 1; height <= 9; ++height) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            const int stride = width + 2 * Margin;
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(stride * (height + 2 * Margin)), Guard);
            FillPixels(pixels.data() + Margin * stride + Margin, stride, width, height, Fill);
            int wrong = 0;
            for (int y = 0; y < height + 2 * Margin; ++y)
                for (int x = 0; x < stride; ++x) {
                    const bool inside = x >= Margin && x < Margin + width && y >= Margin && y < Margin + height;
                    wrong += pixels[static_cast<std::size_t>(y * stride + x)] != (inside ? Fill : Guard);
                }
            EXPECT_EQ(wrong, 0);
        }
}

TEST(FillPixels, NothingForAnEmptyBlock)
{
    std::vector<std::uint32_t> pixels(16, 7);
    FillPixels(pixels.data(), 4, 0, 4, 1);
    FillPixels(pixels.data(), 4, 4, 0, 1);
    EXPECT_EQ(pixels, std::vector<std::uint32_t>(16, 7));
}

} // namespace
