/*
 * Checks how a string of element widths becomes a band of bars, and that the rectangle computed
 * for a drawing matches the one drawn. Some tests draw on a bitmap and compare runs of colour
 * along a row, which shows the result after clipping. Others put a recording device between canvas
 * and bitmap and compare the rectangles asked for, which also shows what falls outside the bitmap.
 * The last one draws onto an SVG device and compares its text.
 */
#include "barcode/Renderer.h"

#include "tests/support/CaseName.h"
#include "tests/support/PixelRuns.h"
#include "vcl/core/SvgDevice.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace Barcode;
using TestSupport::RowRuns;
using TestSupport::TRun;
using Vcl::clBlack;
using Vcl::clBtnFace;
using Vcl::clWhite;

namespace {

using TestSupport::PrintTo; // a table row prints as its name

// Large enough to leave background above, below and to the right of the drawings whose ends are
// read from pixels; the longest of those ends at column 984.
constexpr int DeviceWidth = 1100;
constexpr int DeviceHeight = 500;
constexpr Vcl::TColor B = clBlack;
constexpr Vcl::TColor W = clWhite;
constexpr Vcl::TColor Bg = clBtnFace; // never drawn by the renderer

// One drawing and the row it must leave. Runs are half-open, so {40, 44, B} covers columns 40 to
// 43, and each run begins where the one before it ends.
struct TDrawCase {
    const char* Name;
    std::string Pattern;
    std::int32_t StartX;
    std::vector<TRun> Band; // row 200 from x 0 to the device's right edge
};

// The trailing underscore keeps the fixture from hiding the function DrawPattern, which the test
// body calls by that name.
class DrawPattern_ : public testing::TestWithParam<TDrawCase> {};

TEST_P(DrawPattern_, PaintsExactlyTheseColumnsInRows200To399)
{
    const auto& c = GetParam();
    Vcl::TBitmapDevice device(DeviceWidth, DeviceHeight);
    Vcl::TCanvas canvas(device);

    DrawPattern(c.Pattern, c.StartX, canvas);

    EXPECT_EQ(RowRuns(device, 200), c.Band);
    // Row 200 was compared in full, so the rest of the band needs only to be like it. Rows 199 and
    // 400, just outside the band, must keep the background.
    EXPECT_TRUE(TestSupport::RowsAlike(device, 200, 400));
    const std::vector<TRun> untouched{{0, DeviceWidth, Bg}};
    EXPECT_EQ(RowRuns(device, 199), untouched);
    EXPECT_EQ(RowRuns(device, 400), untouched);
}

// The row expected when no element is drawn: 40 white columns from startX. For 300 that is
// background to 300, white to 340, background to the right edge.
std::vector<TRun> QuietZoneOnly(int startX)
{
    std::vector<TRun> runs;
    // At 0 there is no background on the left, and an empty run {0, 0, Bg} would make the
    // comparison fail.
    if (startX > 0)
        runs.push_back({0, startX, Bg});
    runs.push_back({std::max(startX, 0), startX + 40, W});
    runs.push_back({startX + 40, DeviceWidth, Bg});
    return runs;
}

// An element is four columns per unit of its digit, bars and spaces alternating after the quiet
// zone. With "44" at -50 the quiet zone spans -50 to -10, the bar -10 to 6 and the space 6 to 22,
// so only the last six columns of the bar show. A character outside 1 to 4 ends the drawing:
// "1115" stops after three elements, at 40 + 3 * 4 = 52. The literal with the bytes above 127 is
// split because the hex escape would otherwise take in the 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawPattern_,
    testing::Values(TDrawCase{"InitialPattern",
                              "1112323234124124",
                              0,
                              {{0, 40, W},
                               {40, 44, B},
                               {44, 48, W},
                               {48, 52, B},
                               {52, 60, W},
                               {60, 72, B},
                               {72, 80, W},
                               {80, 92, B},
                               {92, 100, W},
                               {100, 112, B},
                               {112, 128, W},
                               {128, 132, B},
                               {132, 140, W},
                               {140, 156, B},
                               {156, 160, W},
                               {160, 168, B},
                               {168, 184, W},
                               {184, DeviceWidth, Bg}}},
                    TDrawCase{"FiveEndsThePattern",
                              "1115",
                              0,
                              {{0, 40, W}, {40, 44, B}, {44, 48, W}, {48, 52, B}, {52, DeviceWidth, Bg}}},
                    TDrawCase{"TwoElements", "11", 0, {{0, 40, W}, {40, 44, B}, {44, 48, W}, {48, DeviceWidth, Bg}}},
                    TDrawCase{"ZeroDrawsQuietZoneOnly", "0", 0, QuietZoneOnly(0)},
                    TDrawCase{"EmptyDrawsQuietZoneOnly", "", 0, QuietZoneOnly(0)},
                    TDrawCase{"EmptyAtAnOffset", "", 300, QuietZoneOnly(300)},
                    TDrawCase{"ByteAbove127EndsThePattern",
                              "12\xC3\xA9"
                              "3",
                              0,
                              {{0, 40, W}, {40, 44, B}, {44, 52, W}, {52, DeviceWidth, Bg}}},
                    TDrawCase{"StartInsideTheDevice",
                              "21",
                              600,
                              {{0, 600, Bg}, {600, 640, W}, {640, 648, B}, {648, 652, W}, {652, DeviceWidth, Bg}}},
                    TDrawCase{"LeftPartClippedAway", "44", -50, {{0, 6, B}, {6, 22, W}, {22, DeviceWidth, Bg}}}),
    TestSupport::CaseName);

// Ends of the drawn band, read off the pixels: the last painted column + 1.
int DrawnEnd(const Vcl::TBitmapDevice& device)
{
    // A closing white space counts as drawn, since white differs from the background. If the last
    // run is not background, the drawing reaches the right edge.
    const auto runs = RowRuns(device, 300);
    return runs.back().Color == Bg ? runs.back().Begin : DeviceWidth;
}

TEST(DrawPattern, LongPatternsStopAt95Elements)
{
    Vcl::TBitmapDevice device(DeviceWidth, DeviceHeight);
    Vcl::TCanvas canvas(device);
    DrawPattern(std::string(100, '1'), 0, canvas);

    // The quiet zone and 95 elements of one module: 40 + 95 * 4 = 420. All 100 would have ended at
    // 440.
    EXPECT_EQ(DrawnEnd(device), 420);
    // Run 0 is the quiet zone, so element n is run n + 1. Neighbours differ in colour, so no two
    // elements merge into one run.
    const auto runs = RowRuns(device, 300);
    ASSERT_EQ(runs.size(), 1u + 95u + 1u); // quiet zone, 95 elements, background
    EXPECT_EQ(runs[95], (TRun{416, 420, B})); // element 94 is even: a bar
}

TEST(DrawPattern, EncodedSampleEndsAt380)
{
    Vcl::TBitmapDevice device(DeviceWidth, DeviceHeight);
    Vcl::TCanvas canvas(device);
    DrawPattern("1113211222121221411113212311111111141312121331123211", 0, canvas);
    // The 52 widths add up to 85 modules, and 40 + 85 * 4 = 380. The last element is a space, so
    // the end is that of its white.
    EXPECT_EQ(DrawnEnd(device), 380);
}

TEST(DrawPattern, TextBeyondTheBufferDrawsWhatItsFirst95CharactersDraw)
{
    // Each character is a valid width, so only the limit on elements can end this drawing. It ends
    // at 984, inside the device, so the right edge cannot hide a longer one.
    std::string longText;
    for (int i = 0; i < 400; ++i)
        longText += char('1' + i % 4);
    Vcl::TBitmapDevice full(DeviceWidth, DeviceHeight), prefix(DeviceWidth, DeviceHeight);
    Vcl::TCanvas fullCanvas(full), prefixCanvas(prefix);

    DrawPattern(longText, 0, fullCanvas);
    DrawPattern(longText.substr(0, 95), 0, prefixCanvas);

    EXPECT_EQ(full.Pixels(), prefix.Pixels());
    // 95 characters of 1234 1234 ...: 23 whole rounds of 10 modules, then 1 + 2 + 3.
    EXPECT_EQ(DrawnEnd(full), 40 + 4 * (23 * 10 + 1 + 2 + 3));
}

// Spaces are painted white rather than left out, so a second draw at the same position covers the
// first exactly.
TEST(DrawPattern, DrawingTwiceChangesNothing)
{
    Vcl::TBitmapDevice once(DeviceWidth, DeviceHeight), twice(DeviceWidth, DeviceHeight);
    Vcl::TCanvas onceCanvas(once), twiceCanvas(twice);
    DrawPattern("1112323234124124", 7, onceCanvas);
    DrawPattern("1112323234124124", 7, twiceCanvas);
    DrawPattern("1112323234124124", 7, twiceCanvas);
    EXPECT_EQ(once.Pixels(), twice.Pixels());
}

// A rectangle is outlined with the pen and filled with the brush, so a pen left in the previous
// colour would give an element a wrong edge. The pattern has each width from 1 to 4 twice as a bar
// and twice as a space.
TEST(DrawPattern, DrawsEveryRectangleInTheElementsColourWithPenAndBrushAlike)
{
    Vcl::TBitmapDevice device(DeviceWidth, DeviceHeight);
    TestSupport::TRecordingDevice recorder(device);
    Vcl::TCanvas canvas(recorder);
    // Widths in every order, so a colour that followed the width would show.
    DrawPattern("1234432114233241", 0, canvas);

    ASSERT_EQ(recorder.Calls.size(), 17u);
    for (std::size_t r = 0; r < 17; ++r) {
        // Rectangle 0 is the quiet zone, so element r - 1 belongs to rectangle r, and even
        // elements are bars.
        const Vcl::TColor expected = r == 0 ? W : ((r - 1) % 2 == 0 ? B : W);
        const auto& call = recorder.Calls[r];
        EXPECT_EQ(call.Pen, expected) << "rectangle " << r;
        EXPECT_EQ(call.Brush, expected) << "rectangle " << r;
        EXPECT_EQ(call.Rect.Top, 200);
        EXPECT_EQ(call.Rect.Bottom, 400);
    }
}

// The quiet zone and 95 elements make 96. The device is far smaller than the drawing, but the
// recorder keeps rectangles as they were asked for, before clipping.
TEST(DrawPattern, NeverMoreThan96Rectangles)
{
    Vcl::TBitmapDevice device(10, 10);
    TestSupport::TRecordingDevice recorder(device);
    Vcl::TCanvas canvas(recorder);
    DrawPattern(std::string(1000, '4'), 0, canvas);
    const auto rects = recorder.Rectangles();
    ASSERT_EQ(rects.size(), 96u);
    // Element 94 is the last, each 16 wide: it runs from 1544 to 1560.
    EXPECT_EQ(rects.back(), (Vcl::TRect{40 + 94 * 16, 200, 40 + 95 * 16, 400}));
}

// Start values at both ends of the 32-bit range: positions are computed without
// overflow (the sanitizer build turns any overflow into a failure), rectangles
// stay contiguous and ordered, and nothing lands on the device.
TEST(DrawPattern, StartValuesAtTheEndsOfTheRange)
{
    constexpr auto Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto Max = std::numeric_limits<std::int32_t>::max();
    // The drawing is 40 + 95 * 16 = 1560 wide. From Max - 1520 it would pass the end of the range
    // by 40, from Max - 40 the quiet zone ends exactly at Max, and from Min it stays far left of
    // the device.
    for (std::int32_t start : {Min, Min + 1, Min + 1000, Max - 1520, Max - 40, Max - 1, Max}) {
        Vcl::TBitmapDevice device(DeviceWidth, DeviceHeight);
        TestSupport::TRecordingDevice recorder(device);
        Vcl::TCanvas canvas(recorder);
        DrawPattern(std::string(95, '4'), start, canvas);

        const auto rects = recorder.Rectangles();
        ASSERT_EQ(rects.size(), 96u) << start;
        EXPECT_EQ(rects.front().Left, start);
        for (std::size_t i = 1; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].Left, rects[i - 1].Right) << start << " rectangle " << i;
            // Equality is allowed because a rectangle may have no width: from Max there is no room
            // to the right, so all of them sit at Max.
            EXPECT_LE(rects[i].Left, rects[i].Right) << start << " rectangle " << i;
        }
        const std::vector<TRun> untouched{{0, DeviceWidth, Bg}};
        EXPECT_EQ(RowRuns(device, 300), untouched) << start;
    }
}

// PatternRect and DrawPattern must agree on where a drawing ends, or a
// picture of the drawing would cut it short or pad it.
TEST(PatternRect, IsWhatTheDrawCoversBeforeClipping)
{
    constexpr auto Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto Max = std::numeric_limits<std::int32_t>::max();
    const std::string patterns[] = {"",
                                    "0",
                                    "1115",
                                    "1112323234124124",
                                    "11\xE1"
                                    "1",
                                    std::string(120, '4')};
    for (const std::string& pattern : patterns) {
        // The 120 fours at Max - 100 meet both limits at once, the 95 elements and the end of the
        // range.
        for (std::int32_t start : {0, -700, 499, Min, Max - 100, Max}) {
            Vcl::TBitmapDevice device(1, 1);
            TestSupport::TRecordingDevice recorder(device);
            Vcl::TCanvas canvas(recorder);
            DrawPattern(pattern, start, canvas);
            const auto rects = recorder.Rectangles();
            const Vcl::TRect covered{rects.front().Left, 200, rects.back().Right, 400};
            EXPECT_EQ(PatternRect(pattern, start), covered) << '"' << pattern << "\" at " << start;
        }
    }
}

// The vector picture of the initial pattern: its own quiet zone and spaces are
// the white background, each bar one rectangle, four units to a module.
TEST(DrawPattern, OntoAVectorPictureOfItsOwnRect)
{
    const std::string pattern = "1112323234124124";
    // The picture takes its origin from this rectangle, so the band's top row 200 becomes y 0. The
    // 36 modules give the width 40 + 36 * 4 = 184; the last bar ends at 168 and the closing space
    // is only background.
    Vcl::TSvgDevice svg(PatternRect(pattern, 0));
    Vcl::TCanvas canvas(svg);
    DrawPattern(pattern, 0, canvas);
    EXPECT_EQ(svg.Text(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"184px\" height=\"200px\" viewBox=\"0 0 184 200\" "
              "shape-rendering=\"crispEdges\">\n"
              "  <rect width=\"184\" height=\"200\" fill=\"#ffffff\"/>\n"
              "  <rect x=\"40\" y=\"0\" width=\"4\" height=\"200\" fill=\"#000000\"/>\n"
              "  <rect x=\"48\" y=\"0\" width=\"4\" height=\"200\" fill=\"#000000\"/>\n"
              "  <rect x=\"60\" y=\"0\" width=\"12\" height=\"200\" fill=\"#000000\"/>\n"
              "  <rect x=\"80\" y=\"0\" width=\"12\" height=\"200\" fill=\"#000000\"/>\n"
              "  <rect x=\"100\" y=\"0\" width=\"12\" height=\"200\" fill=\"#000000\"/>\n"
              "  <rect x=\"128\" y=\"0\" width=\"4\" height=\"200\" fill=\"#000000\"/>\n"
              "  <rect x=\"140\" y=\"0\" width=\"16\" height=\"200\" fill=\"#000000\"/>\n"
              "  <rect x=\"160\" y=\"0\" width=\"8\" height=\"200\" fill=\"#000000\"/>\n"
              "</svg>\n");
}

} // namespace
