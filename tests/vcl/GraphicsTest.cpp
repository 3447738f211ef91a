#include "vcl/core/Graphics.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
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
    EXPECT_EQ(Draw(1, 1, 6, 5), (Rows{"........", ".ppppp..", ".pbbbp..", ".pbbbp..", ".ppppp..", "........"}));
}

TEST(Rectangle, SamePenAndBrushIsOneSolidBlockOfExactlyThoseColumnsAndRows)
{
    EXPECT_EQ(Draw(2, 1, 5, 3, Red, Red),
              (Rows{"........", "..ppp...", "..ppp...", "........", "........", "........"}));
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
    EXPECT_EQ(Draw(-3, -3, 4, 3), (Rows{"bbbp....", "bbbp....", "pppp....", "........", "........", "........"}));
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

namespace {

// Fills held back and written together leave every pixel as writing them one
// by one in order does. The image starts with a different value in every
// pixel, so that a row copied where it should not be, or a pixel left out or
// written twice in the wrong order, shows. Each batch is written into images
// of three widths: rows a little more than a multiple of 4 KiB apart, a little
// less, and exactly, which a run of bars copies upwards or downwards.
struct THeldBatch {
    const char* Name;
    std::vector<std::pair<TRect, std::uint32_t>> Fills;
};

constexpr int HeldWidths[] = {1064, 1000, 1024};
constexpr int HeldHeight = 50;

std::vector<std::uint32_t> Numbered(int width)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * HeldHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0x10000000u + static_cast<std::uint32_t>(i);
    return pixels;
}

const THeldBatch HeldBatches[] = {
    {"OneBar", {{{3, 2, 7, 45}, 1}}},
    {"BarsSideBySide", {{{0, 10, 4, 40}, 1}, {{4, 10, 12, 40}, 2}, {{12, 10, 13, 40}, 1}, {{13, 10, 29, 40}, 2}}},
    {"BarsOverlapping", {{{2, 5, 10, 30}, 1}, {{8, 5, 20, 30}, 2}, {{4, 5, 9, 30}, 3}}},
    {"BarsRightToLeft", {{{20, 0, 30, 50}, 1}, {{10, 0, 20, 50}, 2}, {{0, 0, 10, 50}, 3}}},
    {"AGapBetweenBars", {{{0, 10, 4, 40}, 1}, {{6, 10, 9, 40}, 2}}},
    {"AGapClosedLater", {{{0, 10, 4, 40}, 1}, {{6, 10, 9, 40}, 2}, {{4, 10, 6, 40}, 3}}},
    {"BarsOfOtherRows", {{{0, 10, 4, 40}, 1}, {{4, 11, 8, 40}, 2}, {{8, 10, 12, 39}, 3}}},
    {"AnOutline",
     {{{5, 5, 30, 6}, 1}, {{5, 44, 30, 45}, 1}, {{5, 6, 6, 44}, 1}, {{29, 6, 30, 44}, 1}, {{6, 6, 29, 44}, 2}}},
    {"ARunThenBarsApart", {{{0, 10, 4, 40}, 1}, {{4, 10, 8, 40}, 2}, {{20, 10, 24, 40}, 3}, {{2, 0, 30, 5}, 4}}},
    {"ThinRowsFarApart", {{{0, 0, 40, 1}, 1}, {{0, 49, 40, 50}, 2}, {{17, 0, 18, 50}, 3}}},
    // Runs of one band one after another, as a scroll draws them: the rows of
    // one may wait while the next is written.
    {"RunsOfOneBandMeeting",
     {{{10, 10, 20, 40}, 1}, {{20, 10, 30, 40}, 2}, {{0, 10, 4, 40}, 3}, {{4, 10, 10, 40}, 4}, {{5, 10, 25, 40}, 5}}},
    {"RunsOfOneBandApart", {{{0, 10, 5, 40}, 1}, {{5, 10, 8, 40}, 2}, {{20, 10, 25, 40}, 3}, {{25, 10, 30, 40}, 4}}},
    {"ARunThenOtherRowsOverIt", {{{0, 10, 10, 40}, 1}, {{10, 10, 20, 40}, 2}, {{5, 20, 25, 30}, 3}, {{0, 0, 3, 5}, 4}}},
    {"ARunThenARunOfOtherRows",
     {{{0, 10, 10, 40}, 1}, {{10, 10, 20, 40}, 2}, {{0, 12, 15, 45}, 3}, {{15, 12, 30, 45}, 4}}},
};

using TestSupport::PrintTo; // a table row prints as its name

class THeldFillsTest : public ::testing::TestWithParam<THeldBatch> {
protected:
    // The image after the batch's fills are written one by one as they come.
    std::vector<std::uint32_t> WrittenOneByOne(int width) const
    {
        std::vector<std::uint32_t> pixels = Numbered(width);
        for (const auto& [rect, value] : GetParam().Fills)
            FillPixels(pixels.data() + rect.Top * width + rect.Left, width, rect.Width(), rect.Height(), value);
        return pixels;
    }
    // The image after the batch is held, `write` writing what is held
    // whenever a fill is not taken and once at the end; all of it is then
    // written.
    template <typename TWrite>
    std::vector<std::uint32_t> Held(int width, TWrite write) const
    {
        std::vector<std::uint32_t> pixels = Numbered(width);
        TPendingFills pending;
        for (const auto& [rect, value] : GetParam().Fills) {
            if (!pending.Takes(rect))
                write(pending, pixels.data(), width);
            pending.Hold(rect, value);
        }
        write(pending, pixels.data(), width);
        pending.WriteTo(pixels.data(), width);
        EXPECT_TRUE(pending.Empty());
        return pixels;
    }
};

TEST_P(THeldFillsTest, LeaveThePixelsOfFillsWrittenOneByOne)
{
    for (const int width : HeldWidths) {
        SCOPED_TRACE("image width " + std::to_string(width));
        const auto writeAll = [](TPendingFills& pending, std::uint32_t* pixels, int w) { pending.WriteTo(pixels, w); };
        EXPECT_EQ(Held(width, writeAll), WrittenOneByOne(width));
    }
}

// So do they when a run's rows wait to be copied until the end, at every
// width, so that the row written is the top one or the bottom one.
TEST_P(THeldFillsTest, LeaveThePixelsOfFillsWrittenOneByOneWhenRowsWait)
{
    for (const int width : HeldWidths) {
        SCOPED_TRACE("image width " + std::to_string(width));
        const auto writeFirstRows = [](TPendingFills& pending, std::uint32_t* pixels, int w) {
            pending.WriteFirstRows(pixels, w);
        };
        EXPECT_EQ(Held(width, writeFirstRows), WrittenOneByOne(width));
    }
}

// Where what is still held after the batch is one run (or one fill), it is
// exactly the rectangle its fills cover; each part of it written into another
// image holds what the first will hold there, nothing else of that image
// changes, and the fills stay held.
TEST_P(THeldFillsTest, WriteAPartOfTheRunHeldIntoAnotherImage)
{
    for (const int width : HeldWidths) {
        SCOPED_TRACE("image width " + std::to_string(width));
        const std::vector<std::uint32_t> expected = WrittenOneByOne(width);
        std::vector<std::uint32_t> pixels = Numbered(width);
        TPendingFills pending;
        std::vector<std::pair<TRect, std::uint32_t>> held;
        for (const auto& [rect, value] : GetParam().Fills) {
            if (!pending.Takes(rect)) {
                pending.WriteTo(pixels.data(), width);
                held.clear();
            }
            pending.Hold(rect, value);
            held.emplace_back(rect, value);
        }
        const TRect run = pending.RunArea();
        if (run.IsEmpty())
            continue;
        const std::vector<std::uint32_t> untouched = Numbered(width);
        std::vector<bool> covered(untouched.size(), false);
        for (const auto& [rect, value] : held)
            for (int y = rect.Top; y < rect.Bottom; ++y)
                for (int x = rect.Left; x < rect.Right; ++x)
                    covered[static_cast<std::size_t>(y) * width + x] = true;
        for (int y = 0; y < HeldHeight; ++y)
            for (int x = 0; x < width; ++x) {
                const bool inside = x >= run.Left && x < run.Right && y >= run.Top && y < run.Bottom;
                ASSERT_EQ(covered[static_cast<std::size_t>(y) * width + x], inside) << "pixel " << x << ", " << y;
            }
        const TRect parts[] = {run,
                               {run.Left + 1, run.Top + 2, run.Right - 1, run.Bottom - 3},
                               {run.Left - 5, run.Top + 1, run.Left + 2, run.Bottom + 5},
                               {run.Right, run.Top, run.Right + 3, run.Bottom}};
        for (const TRect& within : parts) {
            std::vector<std::uint32_t> other = untouched;
            pending.WriteAlsoTo(other.data(), width, within);
            for (int y = 0; y < HeldHeight; ++y)
                for (int x = 0; x < width; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * width + x;
                    const bool written = x >= std::max(run.Left, within.Left) &&
                                         x < std::min(run.Right, within.Right) && y >= std::max(run.Top, within.Top) &&
                                         y < std::min(run.Bottom, within.Bottom);
                    ASSERT_EQ(other[i], written ? expected[i] : untouched[i])
                        << "pixel " << x << ", " << y << " within " << within.Left << ", " << within.Top << ", "
                        << within.Right << ", " << within.Bottom;
                }
        }
        EXPECT_FALSE(pending.Empty());
        pending.WriteTo(pixels.data(), width);
        EXPECT_EQ(pixels, expected) << "the fills were still held";
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, THeldFillsTest, ::testing::ValuesIn(HeldBatches), TestSupport::CaseName);

// A run of bars is written as a run before a fill that does not continue it
// joins; anything else joins as it comes.
TEST(HeldFills, TakeWhatKeepsARunOrWhatIsNoRunAlready)
{
    TPendingFills pending;
    pending.Hold({0, 10, 4, 40}, 1);
    EXPECT_TRUE(pending.Takes({6, 12, 8, 30})) << "a second fill: whatever it is";
    pending.Hold({4, 10, 8, 40}, 2);
    EXPECT_TRUE(pending.Takes({8, 10, 12, 40})) << "continues the run";
    EXPECT_TRUE(pending.Takes({2, 10, 6, 40})) << "overlaps the run";
    EXPECT_FALSE(pending.Takes({9, 10, 12, 40})) << "leaves a gap";
    EXPECT_FALSE(pending.Takes({0, 11, 8, 40})) << "other rows";
    pending.Clear();
    pending.Hold({0, 10, 4, 40}, 1);
    pending.Hold({9, 10, 12, 40}, 2);
    EXPECT_TRUE(pending.Takes({20, 0, 30, 5})) << "no run already";
}

TEST(HeldFills, FullAtMostFillsAndEmptyOnceWritten)
{
    constexpr int width = HeldWidths[0];
    std::vector<std::uint32_t> pixels = Numbered(width);
    TPendingFills pending;
    for (std::size_t i = 1; i < TPendingFills::MostFills; ++i) {
        ASSERT_TRUE(pending.Takes({0, 0, 1, 1}));
        pending.Hold({0, 0, 1, 1}, 1);
    }
    ASSERT_TRUE(pending.Takes({1, 0, 2, 1}));
    pending.Hold({1, 0, 2, 1}, 2);
    EXPECT_FALSE(pending.Takes({1, 0, 2, 1}));
    pending.WriteTo(pixels.data(), width);
    EXPECT_TRUE(pending.Empty());
    EXPECT_EQ(pixels[0], 1u);
    EXPECT_EQ(pixels[1], 2u);
    EXPECT_EQ(pixels[2], 0x10000002u);
    EXPECT_EQ(pixels[width], 0x10000000u + width);
}

// The bitmap holds fills back too: reading a pixel shows every fill before it.
TEST(HeldFills, TheBitmapShowsEveryFillWhenRead)
{
    TBitmapDevice device(8, 6);
    TCanvas canvas(device);
    canvas.Pen().SetColor(Red);
    canvas.Brush().SetColor(Red);
    canvas.Rectangle(1, 1, 3, 5);
    EXPECT_EQ(device.Pixel(2, 2), Red);
    canvas.Pen().SetColor(Blue);
    canvas.Brush().SetColor(Blue);
    canvas.Rectangle(2, 0, 4, 6);
    EXPECT_EQ(device.Pixels()[2 * 8 + 2], Blue);
    EXPECT_EQ(device.Pixel(1, 2), Red);
}

} // namespace
