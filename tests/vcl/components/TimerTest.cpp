// The timer's Enabled and Interval, and which errors hold its ticks.

#include "tests/vcl/components/TestForm.h"
#include "vcl/components/Application.h"

#include <stdexcept>
#include <utility>

namespace {

using Calls = std::vector<std::string>;

// Ticks only while enabled, with an interval above 0 and a handler; every
// change starts it over, so a new interval counts from now.
TEST_F(TComponentsTest, TheTimerRunsOnlyWhenEnabledWithAnIntervalAndAHandler)
{
    Vcl::TTimer& timer = *Form->Ticker;
    EXPECT_EQ(CallsOf(Platform().Take(), "Timer1"), Calls{}) << "disabled in the layout";
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Running());
    timer.SetInterval(50);
    timer.SetInterval(0);
    timer.SetInterval(30);
    timer.SetOnTimer(nullptr);
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(Platform().Take(), (Calls{"Timer1 Start 30", "Timer1 Stop", "Timer1 Start 50", "Timer1 Stop",
                                        "Timer1 Start 30", "Timer1 Stop"}));
}

TEST(TimerLoadingTest, AnEnabledTimerStartsOnceItsLayoutIsAllThere)
{
    TestSupport::TRecordingPlatform::Instance().Reset();
    {
        Vcl::TTimer timer(nullptr);
        timer.Loading();
        timer.SetInterval(30);
        timer.SetOnTimer([](Vcl::TObject*) {});
        EXPECT_FALSE(timer.Running());
        timer.Loaded();
        EXPECT_TRUE(timer.Running());
    }
    EXPECT_EQ(TestSupport::TRecordingPlatform::Instance().Take(), (Calls{"Timer1 Start 30"}));
}

class TTimerErrorTest : public TComponentsTest {
protected:
    void SetUp() override
    {
        TComponentsTest::SetUp();
        Form->Ticker->SetEnabled(true);
        // The message box: while it is up, the event loop goes on delivering ticks.
        Vcl::Application->SetMessageBox([this](const std::string&, const std::string& message) {
            Shown.push_back(message);
            Tick();
            Tick();
        });
    }
    void TearDown() override
    {
        Vcl::Application->SetMessageBox(nullptr);
        TComponentsTest::TearDown();
    }
    void Tick() { Platform().Peer("Timer1").Timer->Tick(); }

    std::vector<std::string> Shown;
};

// A failing save (or any other handler's error) leaves the bars scrolling
// under its message box.
TEST_F(TTimerErrorTest, AnotherHandlersErrorLeavesTheTicksGoing)
{
    Form->Go->SetOnClick([](Vcl::TObject*) { throw Vcl::Exception("Cannot save"); });
    Form->Go->Click();
    EXPECT_EQ(Shown, (std::vector<std::string>{"Cannot save"}));
    EXPECT_EQ(Form->Log, (std::vector<std::string>{"Tick", "Tick"}));
}

// The timer's own error is shown once, not once a tick; the ticks come back
// once it is dismissed.
TEST_F(TTimerErrorTest, ItsOwnErrorHoldsTheTicksUntilDismissed)
{
    int failures = 0;
    Form->OnTick = [&failures] {
        if (failures++ == 0)
            throw std::runtime_error("tick failed");
    };
    Tick();
    EXPECT_EQ(Shown, (std::vector<std::string>{"tick failed"}));
    EXPECT_EQ(Form->Log, (std::vector<std::string>{"Tick"}));
    Tick();
    EXPECT_EQ(Form->Log.size(), 2u);
}

// Where the error box returns at once, the ticks still wait for it to be
// dismissed, even when that comes after the timer is gone.
TEST_F(TComponentsTest, ItsOwnErrorHoldsTheTicksUntilALaterDismissal)
{
    const TConnectedApplication application;
    Platform().HostOwnsLoop = true;
    Form->Ticker->SetEnabled(true);
    Form->OnTick = [] { throw std::runtime_error("tick failed"); };
    const auto tick = [] { Platform().Peer("Timer1").Timer->Tick(); };
    tick();
    tick();
    tick();
    EXPECT_EQ(Platform().ErrorBoxes.size(), 1u);
    EXPECT_EQ(Form->Log.size(), 1u);
    std::exchange(Platform().ErrorBoxes, {}).front()();
    tick();
    EXPECT_EQ(Platform().ErrorBoxes.size(), 1u);
    EXPECT_EQ(Form->Log.size(), 2u);
    Form.reset();
    Platform().ErrorBoxes.front()();
}

} // namespace
