// Where a window goes on a screen too small for where and how large it was
// laid out: inside it, on each axis on its own, its size kept.

#include "vcl/components/ScreenFit.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace Vcl {
// Printed as its edges in a failure message.
inline void PrintTo(const TRect& r, std::ostream* out)
{
    *out << "{" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "}";
}
} // namespace Vcl

namespace {

using TestSupport::PrintTo;

constexpr int Max = std::numeric_limits<int>::max();
constexpr int Min = std::numeric_limits<int>::min();

struct TFitCase {
    const char* Name;
    Vcl::TRect Window;
    Vcl::TRect Area;
    Vcl::TRect Placed;
};

// The layout's window is 1045 x 644 at 351, 204; at a scale factor of 2 the
// screen counts half its pixels.
const TFitCase FitCases[] = {
    {"FitsWhereItIs", {351, 204, 1396, 848}, {0, 0, 1600, 1000}, {351, 204, 1396, 848}},
    {"FitsExactly", {0, 0, 1045, 644}, {0, 0, 1045, 644}, {0, 0, 1045, 644}},
    {"RunsOffTheRightEdge", {351, 204, 1396, 848}, {0, 0, 1280, 1024}, {235, 204, 1280, 848}},
    {"RunsOffTheBottomEdge", {351, 204, 1396, 848}, {0, 0, 1600, 768}, {351, 124, 1396, 768}},
    {"ScaleTwoTooLargeBothWays", {351, 204, 1396, 848}, {0, 0, 800, 500}, {0, 0, 1045, 644}},
    {"ScaleTwoFitsWhenMovedBack", {351, 204, 1396, 848}, {0, 0, 1200, 750}, {155, 106, 1200, 750}},
    {"TooWideButNotTooTall", {351, 204, 1396, 848}, {0, 0, 1000, 1000}, {0, 204, 1045, 848}},
    // A panel along the top and one along the left take their part.
    {"AreaBesidePanels", {351, 204, 1396, 848}, {64, 32, 1280, 1024}, {235, 204, 1280, 848}},
    {"TooLargeGoesToTheAreasCorner", {351, 204, 1396, 848}, {64, 32, 900, 600}, {64, 32, 1109, 676}},
    {"LeftOfTheArea", {-500, -20, 545, 624}, {0, 0, 1600, 1000}, {0, 0, 1045, 644}},
    // A second monitor left of the first has negative coordinates.
    {"OnAMonitorLeftOfThePrimary", {-1500, 204, -455, 848}, {-1280, 0, 0, 1024}, {-1280, 204, -235, 848}},
    {"NoAreaKnown", {351, 204, 1396, 848}, {0, 0, 0, 0}, {351, 204, 1396, 848}},
    {"EdgesAtTheRangesEnds", {Max - 10, Min, Max, Min + 10}, {0, 0, 100, 100}, {90, 0, 100, 10}},
    {"LargerThanTheRangeLeft", {Min, 0, Max, 10}, {0, 0, 100, 100}, {0, 0, Max, 10}},
};

class KeptOnScreen_ : public testing::TestWithParam<TFitCase> {};

TEST_P(KeptOnScreen_, IsInsideTheAreaWhereItFits)
{
    const TFitCase& c = GetParam();
    EXPECT_EQ(Vcl::KeptOnScreen(c.Window, c.Area), c.Placed);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptOnScreen_, testing::ValuesIn(FitCases), TestSupport::CaseName);

} // namespace
