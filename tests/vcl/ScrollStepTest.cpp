// Telling a scroll step from other drawing: each row draws a batch after a last
// one and names the offset by which it moves it, or none. The batches are fills
// as the canvas draws them, before they are cut to a window's client area, so
// a window of 100 x 20 shows what the edges would do.

#include "vcl/core/ScrollStep.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace Vcl;

namespace {

constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Black = 0xFF000000;
constexpr std::uint32_t Aqua = 0xFF80FFFF;

using TFills = std::vector<TFill>;

// A band as the renderer draws one from `x`: a quiet zone, then bars and
// spaces of these widths.
TFills Band(int x, std::vector<int> widths = {4, 8, 4})
{
    TFills fills;
    const auto fill = [&](int width, std::uint32_t pixel) {
        fills.push_back({{x, 5, x + width, 15}, pixel});
        x += width;
    };
    fill(10, White);
    for (std::size_t i = 0; i < widths.size(); ++i)
        fill(widths[i], i % 2 == 0 ? Black : White);
    return fills;
}

TFills With(TFills fills, std::size_t index, std::uint32_t pixel)
{
    fills.at(index).Pixel = pixel;
    return fills;
}

TFills Appended(TFills fills, TFill fill)
{
    fills.push_back(fill);
    return fills;
}

TFills WithoutLast(TFills fills)
{
    fills.pop_back();
    return fills;
}

TFills Swapped(TFills fills, std::size_t a, std::size_t b)
{
    std::swap(fills.at(a), fills.at(b));
    return fills;
}

struct TStepCase {
    std::string Name;
    TFills Last;
    TFills Now;
    std::optional<TScrollStep> Step;
};

using TestSupport::PrintTo; // a table row prints as its name

} // namespace

namespace Vcl {
void PrintTo(const TScrollStep& step, std::ostream* os) { *os << "(" << step.Dx << ", " << step.Dy << ")"; }
} // namespace Vcl

namespace {

constexpr int Lowest = std::numeric_limits<int>::min();
constexpr int Highest = std::numeric_limits<int>::max();

const TStepCase StepCases[] = {
    {"FirstBatch", {}, Band(20), std::nullopt},
    {"MovedByMinusOne", Band(20), Band(19), TScrollStep{-1, 0}},
    {"MovedRightByFive", Band(20), Band(25), TScrollStep{5, 0}},
    {"DrawnAgainInPlace", Band(20), Band(20), TScrollStep{0, 0}},
    {"MovedUp", TFills{{{10, 0, 20, 5}, Black}, {{10, 5, 20, 9}, White}},
     TFills{{{10, -1, 20, 4}, Black}, {{10, 4, 20, 8}, White}}, TScrollStep{0, -1}},
    // Whatever part of the band a 100 x 20 window would show: a step is a
    // step across its edges and beyond them.
    {"CrossingTheLeftEdge", Band(-3), Band(-4), TScrollStep{-1, 0}},
    {"CrossingTheRightEdge", Band(95), Band(94), TScrollStep{-1, 0}},
    {"WiderThanTheWindow", Band(-5, {60, 30, 40}), Band(-6, {60, 30, 40}), TScrollStep{-1, 0}},
    {"WhollyOutOfView", Band(-40), Band(-41), TScrollStep{-1, 0}},
    {"AColourChanged", Band(20), With(Band(19), 1, Aqua), std::nullopt},
    {"OneFillTooMany", Band(20), Appended(Band(19), {{40, 5, 44, 15}, Black}), std::nullopt},
    {"OneFillTooFew", Band(20), WithoutLast(Band(19)), std::nullopt},
    {"FillsInAnotherOrder", Band(20), Swapped(Band(19), 1, 3), std::nullopt},
    {"NotAMoveAtAll", Band(20), Band(19, {4, 8, 8}), std::nullopt},
    {"AnotherPatternInPlace", Band(20), Band(20, {8, 4, 4}), std::nullopt},
    {"OnlyTheFirstFillMoved", Band(20), Appended(WithoutLast(Band(19)), Band(20).back()), std::nullopt},
    // Widely apart edges make an offset beyond an int: no step, no overflow.
    {"FarBeyondTheLeftEdge", TFills{{{Lowest, 5, Lowest + 5, 15}, Black}}, TFills{{{0, 5, 5, 15}, Black}},
     std::nullopt},
    {"FarOutAtBothEnds", TFills{{{Lowest, 5, Lowest + 5, 15}, Black}, {{Highest - 5, 5, Highest, 15}, White}},
     TFills{{{Lowest + 1, 5, Lowest + 6, 15}, Black}, {{Highest - 5, 5, Highest, 15}, White}}, std::nullopt},
};

class TFindScrollStepTest : public ::testing::TestWithParam<TStepCase> {};

TEST_P(TFindScrollStepTest, FindsTheOffsetOrNone)
{
    const TStepCase& row = GetParam();
    EXPECT_EQ(FindScrollStep(row.Last, row.Now), row.Step);
}

INSTANTIATE_TEST_SUITE_P(Batches, TFindScrollStepTest, ::testing::ValuesIn(StepCases), TestSupport::CaseName);

} // namespace
