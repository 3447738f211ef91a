#include "barcode/Renderer.h"
#include "barcode/Scrolling.h"

#include "tests/support/PixelRuns.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Barcode;
using TestSupport::RowRuns;
using TestSupport::TRun;

namespace {

constexpr Vcl::TColor B = Vcl::clBlack;
constexpr Vcl::TColor W = Vcl::clWhite;
constexpr Vcl::TColor Aq = StartBlockColor;
constexpr Vcl::TColor Bg = Vcl::clBtnFace;

// Stands in for the window's timer: the toggle only reads and sets Enabled.
struct TFakeTimer {
    bool On = false;
    bool Enabled() const { return On; }
    void SetEnabled(bool on) { On = on; }
};

class Scrolling : public testing::Test {
protected:
    void SetUp() override { StartX = 0; }
    void TearDown() override { StartX = 0; }

    // What the window does on a tick: step, then draw the current pattern.
    void Tick(std::string_view pattern)
    {
        ScrollStep();
        DrawPattern(pattern, StartX, Canvas);
    }

    Vcl::TBitmapDevice Device{700, 500};
    Vcl::TCanvas Canvas{Device};
    TFakeTimer Timer;
};

enum class TEvent { Toggle, Tick, Draw };

struct TStep {
    TEvent Event;
    std::int32_t StartX;
    bool Running;
    std::vector<TRun> Row; // row 300, the whole device width
};

// "121" is bar 4, space 8, bar 4: a 56-pixel frame that ends in a bar, so the
// trail each tick leaves behind is black.
TEST_F(Scrolling, StateMachineWithThePixelsAfterEachEvent)
{
    const std::vector<TStep> steps{
        {TEvent::Toggle, 500, true, {{0, 1, Bg}, {1, 500, Aq}, {500, 700, Bg}}},
        {TEvent::Tick,
         499,
         true,
         {{0, 1, Bg}, {1, 499, Aq}, {499, 539, W}, {539, 543, B}, {543, 551, W}, {551, 555, B}, {555, 700, Bg}}},
        {TEvent::Tick,
         498,
         true,
         {{0, 1, Bg}, {1, 498, Aq}, {498, 538, W}, {538, 542, B}, {542, 550, W}, {550, 555, B}, {555, 700, Bg}}},
        {TEvent::Tick,
         497,
         true,
         {{0, 1, Bg}, {1, 497, Aq}, {497, 537, W}, {537, 541, B}, {541, 549, W}, {549, 555, B}, {555, 700, Bg}}},
        // Drawing while running uses the current position and does not move it.
        {TEvent::Draw,
         497,
         true,
         {{0, 1, Bg}, {1, 497, Aq}, {497, 537, W}, {537, 541, B}, {541, 549, W}, {549, 555, B}, {555, 700, Bg}}},
        // Stopping erases nothing.
        {TEvent::Toggle,
         0,
         false,
         {{0, 1, Bg}, {1, 497, Aq}, {497, 537, W}, {537, 541, B}, {541, 549, W}, {549, 555, B}, {555, 700, Bg}}},
        // Stopped, a draw lands at x 0 over the block.
        {TEvent::Draw,
         0,
         false,
         {{0, 40, W},
          {40, 44, B},
          {44, 52, W},
          {52, 56, B},
          {56, 497, Aq},
          {497, 537, W},
          {537, 541, B},
          {541, 549, W},
          {549, 555, B},
          {555, 700, Bg}}},
        // Starting again paints the block over whatever is there, column 0 aside.
        {TEvent::Toggle,
         500,
         true,
         {{0, 1, W}, {1, 500, Aq}, {500, 537, W}, {537, 541, B}, {541, 549, W}, {549, 555, B}, {555, 700, Bg}}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        switch (step.Event) {
        case TEvent::Toggle: ToggleScrolling(Timer, Canvas); break;
        case TEvent::Tick: Tick("121"); break;
        case TEvent::Draw: DrawPattern("121", StartX, Canvas); break;
        }
        EXPECT_EQ(StartX, step.StartX) << "step " << i;
        EXPECT_EQ(Timer.Enabled(), step.Running) << "step " << i;
        EXPECT_EQ(RowRuns(Device, 300), step.Row) << "step " << i;
        EXPECT_TRUE(TestSupport::RowsAlike(Device, 200, 400)) << "step " << i;
        EXPECT_EQ(RowRuns(Device, 199), (std::vector<TRun>{{0, 700, Bg}})) << "step " << i;
        EXPECT_EQ(RowRuns(Device, 400), (std::vector<TRun>{{0, 700, Bg}})) << "step " << i;
    }
}

TEST_F(Scrolling, TrailOfTheLastElementGrowsOneColumnPerTick)
{
    ToggleScrolling(Timer, Canvas);
    for (int tick = 1; tick <= 30; ++tick) {
        Tick("11"); // ends in a space: the trail is white
        const int frameEnd = StartX + 48;
        const auto runs = RowRuns(Device, 250, frameEnd - 4);
        ASSERT_GE(runs.size(), 2u);
        EXPECT_EQ(runs[0], (TRun{frameEnd - 4, 499 + 48, W})) << "tick " << tick;
        EXPECT_EQ(runs[1].Color, Bg) << "tick " << tick;
    }
}

TEST_F(Scrolling, AtTheBottomOfTheRangeTheStepHoldsAndDrawsGoOn)
{
    constexpr auto Min = std::numeric_limits<std::int32_t>::min();
    Timer.On = true;
    StartX = Min + 2;
    for (std::int32_t expected : {Min + 1, Min, Min, Min}) {
        Tick("1112323234124124");
        EXPECT_EQ(StartX, expected);
    }
    EXPECT_TRUE(Timer.Enabled());
    // Wholly clipped: nothing reached the device.
    EXPECT_EQ(RowRuns(Device, 300), (std::vector<TRun>{{0, 700, Bg}}));
}

} // namespace
