// An exception escaping one of the window's handlers, whichever way the
// platform part delivered the event (a press, a tick, a menu entry), is shown
// in the application's message box with the program's title, and the
// window goes on; the timer's own error is shown once, not once a tick.

#include "tests/app/AppTest.h"
#include "tests/support/CaseName.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TestSupport::PrintTo; // a table row prints as its name

class TExceptionTest : public TForm1Test {
protected:
    std::vector<std::string> ErrorsShown()
    {
        std::vector<std::string> shown;
        for (const std::string& call : Platform().Take())
            if (call.rfind("ShowError ", 0) == 0)
                shown.push_back(call.substr(10));
        return shown;
    }
};

enum class TDelivery { Press, Tick, MenuEntry };

struct TEscape {
    const char* Name;
    TDelivery Delivery;
    std::function<void()> Throw;
    std::string Shown;
};

class TEscapeTest : public TExceptionTest, public ::testing::WithParamInterface<TEscape> {};

TEST_P(TEscapeTest, IsShownWithTheProgramsTitleAndTheWindowGoesOn)
{
    const TEscape& c = GetParam();
    const auto handler = [&c](Vcl::TObject*) { c.Throw(); };
    Platform().Take();
    switch (c.Delivery) {
    case TDelivery::Press:
        Form->Button1->SetOnClick(handler);
        Press(*Form->Button1);
        break;
    case TDelivery::Tick:
        Form->Timer1->SetOnTimer(handler);
        Form->Timer1->SetEnabled(true);
        Tick();
        break;
    case TDelivery::MenuEntry:
        Press(*Form->Button1); // enables the entry
        Form->CopyPicture1->SetOnClick(handler);
        ASSERT_TRUE(Platform().Peer("Form1").Control->PopupRequested({600, 500}));
        Platform().Peer("Menu1").Menu->Chosen(0);
        break;
    }
    EXPECT_EQ(ErrorsShown(), std::vector<std::string>{"[recording] " + c.Shown});

    Press(*Form->Button3);
    EXPECT_EQ(Form->Edit1->Text().size(), 52u) << "the other handlers go on";
}

INSTANTIATE_TEST_SUITE_P(Handlers, TEscapeTest,
                         ::testing::Values(TEscape{"LayerErrorFromAPress", TDelivery::Press,
                                                   [] { throw Vcl::Exception("cannot draw"); }, "cannot draw"},
                                           TEscape{"StandardErrorFromAPress", TDelivery::Press,
                                                   [] { throw std::runtime_error("cannot encode"); }, "cannot encode"},
                                           TEscape{"LayerErrorFromATick", TDelivery::Tick,
                                                   [] { throw Vcl::Exception("tick failed"); }, "tick failed"},
                                           TEscape{"StandardErrorFromAMenuEntry", TDelivery::MenuEntry,
                                                   [] { throw std::runtime_error("cannot copy"); }, "cannot copy"}),
                         TestSupport::CaseName);

// While the timer's own error is on screen its ticks are dropped rather than
// stacking a message box on it every interval; once it is dismissed they
// come again, and fail again.
TEST_F(TExceptionTest, AFailingTickIsShownOnceWhileItsMessageIsUp)
{
    int ticks = 0;
    int ticksWhileShown = 0;
    bool showing = false;
    Form->Timer1->SetOnTimer([&](Vcl::TObject*) {
        ++ticks;
        if (showing)
            ++ticksWhileShown;
        throw Vcl::Exception("tick failed");
    });
    Platform().OnShowError = [&](const std::string&, const std::string&) {
        showing = true;
        for (int tick = 0; tick < 5; ++tick)
            Tick(); // the event loop goes on under the box
        showing = false;
    };
    Form->Timer1->SetEnabled(true);
    Platform().Take();
    Tick();
    Tick();

    EXPECT_EQ(ticksWhileShown, 0) << "no tick runs while its error is on screen";
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(ErrorsShown(), (std::vector<std::string>{"[recording] tick failed", "[recording] tick failed"}));
    EXPECT_TRUE(Form->Timer1->Running()) << "the timer goes on ticking after an error";
}

// Where the host owns the loop the error box stays up after ShowError has
// returned: the failing timer's ticks are dropped until the user dismisses
// it, and come again after.
TEST_F(TExceptionTest, AFailingTicksBoxLeftUpHoldsItsTicksUntilDismissed)
{
    Platform().HostOwnsLoop = true;
    int ticks = 0;
    Form->Timer1->SetOnTimer([&](Vcl::TObject*) {
        ++ticks;
        throw Vcl::Exception("tick failed");
    });
    Form->Timer1->SetEnabled(true);
    Platform().Take();
    for (int tick = 0; tick < 5; ++tick)
        Tick();
    EXPECT_EQ(ticks, 1) << "ticks while the box is up are dropped";
    ASSERT_EQ(Platform().ErrorBoxes.size(), 1u);

    std::exchange(Platform().ErrorBoxes, {}).front()(); // dismissed
    Tick();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(ErrorsShown(), (std::vector<std::string>{"[recording] tick failed", "[recording] tick failed"}));
}

} // namespace
