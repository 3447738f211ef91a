// The timer on the Windows platform part: ticks delivered by the program's
// message loop move the drawing on the screen, keep to their schedule, and go
// on at their interval under the system's own modal loops (a message box,
// the window's menu, a field's menu).

#include "tests/win32/Win32Test.h"

#include "tests/support/CaseName.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace {

using TestSupport::PrintTo;
using TClock = std::chrono::steady_clock;

TEST_F(TForm1Test, ScrollTicksMoveTheDrawingLeftOnTheScreen)
{
    ShowActive();
    Click(*Form->Button2);
    EXPECT_TRUE(Form->Timer1->Running());
    ASSERT_TRUE(WaitFor([] { return Barcode::StartX <= 490; }));
    const int last = Barcode::StartX;
    Form->Timer1->SetEnabled(false);
    Pump(50);

    const std::vector<TRun> row = Row(300);
    ASSERT_GE(row.size(), 4u);
    EXPECT_EQ(row[0], (TRun{0, 1, Undrawn}));
    EXPECT_EQ(row[1], (TRun{1, last, Aqua}));
    EXPECT_EQ(row[2], (TRun{last, last + 40, White}));
    EXPECT_EQ(row[3], (TRun{last + 40, last + 44, Black}));
    std::vector<TRun> onScreen = row;
    for (TRun& run : onScreen)
        if (run.Color == Undrawn)
            run.Color = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(TScreenShot(FormWindow()).Row(300, 600, Scale()), onScreen);
}

// Late ticks are allowed (the machine may be busy); early ones and bursts
// that make up for missed ones are not.
TEST_F(TForm1Test, TicksKeepToTheirScheduleAndNeverComeEarly)
{
    std::vector<TClock::time_point> ticks;
    Form->Timer1->SetOnTimer([&](Vcl::TObject*) { ticks.push_back(TClock::now()); });
    const TClock::time_point start = TClock::now();
    Form->Timer1->SetEnabled(true);
    ASSERT_TRUE(WaitFor([&] { return ticks.size() >= 20; }));
    Form->Timer1->SetEnabled(false);
    const TClock::time_point end = TClock::now();

    const auto interval = std::chrono::milliseconds(30);
    const auto slack = std::chrono::milliseconds(1);
    for (std::size_t k = 0; k < ticks.size(); ++k)
        EXPECT_GE(ticks[k] - start, interval * static_cast<int>(k + 1) - slack) << "tick " << k << " came early";
    EXPECT_LE(static_cast<long long>(ticks.size()), (end - start) / interval + 1) << "more ticks than intervals";
}

// A message box runs the system's own loop; the bars go on scrolling under
// it, and the program's loop goes on once it is dismissed.
TEST_F(TForm1Test, TicksGoOnUnderTheSystemsMessageBox)
{
    ShowActive();
    Vcl::Application->SetMessageBox({});
    Form->Button3->SetOnClick([](Vcl::TObject*) { throw Vcl::Exception("cannot encode"); });
    Click(*Form->Button2);
    const int before = Barcode::StartX;

    std::string title;
    std::string text;
    TModalAnswer answer(L"#32770", [&](HWND box) {
        Sleep(400);
        title = WindowText(box);
        text = WindowText(GetDlgItem(box, 0xFFFF));
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    });
    Click(*Form->Button3); // returns once the box is dismissed
    const int under = before - Barcode::StartX;
    Click(*Form->Button2); // stops, back at the start

    ASSERT_TRUE(answer.Finish()) << "no message box came up";
    EXPECT_EQ(title, "win32_tests");
    EXPECT_EQ(text, "cannot encode");
    EXPECT_GE(under, 5) << "the bars stood still while the box was up";
    Click(*Form->Button1);
    EXPECT_EQ(Row(300, 184), std::vector<TRun>(InitialDrawing.begin(), InitialDrawing.end() - 1))
        << "the program goes on after the box";
}

} // namespace

// Each loop of the system's that the program can be held in, entered as the
// timer starts: the ticks keep their interval there from the moment its
// window is up, rather than only once some late fallback comes.
enum class TSystemLoop { MessageBox, WindowsMenu, FieldsMenu, SaveDialog };

struct TLoopCase {
    const char* Name;
    TSystemLoop Loop;
};

const TLoopCase LoopCases[] = {
    {"MessageBox", TSystemLoop::MessageBox},
    {"WindowsMenu", TSystemLoop::WindowsMenu},
    {"FieldsMenu", TSystemLoop::FieldsMenu},
    {"SaveDialog", TSystemLoop::SaveDialog},
};

class SystemLoopTest : public TForm1Test, public ::testing::WithParamInterface<TLoopCase> {};

TEST_P(SystemLoopTest, TicksKeepTheirIntervalUnderIt)
{
    const TLoopCase& c = GetParam();
    ShowActive();
    Vcl::Application->SetMessageBox({});
    std::vector<TClock::time_point> ticks;
    Form->Timer1->SetOnTimer([&](Vcl::TObject*) { ticks.push_back(TClock::now()); });

    if (c.Loop == TSystemLoop::SaveDialog) {
        Click(*Form->Button1); // something to save
        // Shown once before, so that the dialog's libraries are loaded.
        TModalAnswer once(L"#32770",
                          [](HWND loop) { PostMessageW(loop, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
        Form->SavePictureAs1->Click();
        ASSERT_TRUE(once.Finish());
    }
    const bool dialog = c.Loop == TSystemLoop::MessageBox || c.Loop == TSystemLoop::SaveDialog;
    std::atomic<TClock::rep> up = 0;
    TModalAnswer answer(dialog ? L"#32770" : L"#32768", [&](HWND loop) {
        // Found 100 ms ago.
        up = (TClock::now() - std::chrono::milliseconds(100)).time_since_epoch().count();
        Sleep(400);
        if (dialog)
            PostMessageW(loop, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(loop, IDCANCEL)));
        else
            PostMessageW(loop, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    Form->Timer1->SetEnabled(true);
    switch (c.Loop) {
    case TSystemLoop::MessageBox:
        Form->Button3->SetOnClick([](Vcl::TObject*) { throw Vcl::Exception("cannot encode"); });
        Click(*Form->Button3); // returns once the box is dismissed
        break;
    case TSystemLoop::WindowsMenu: RightClickAt(FormWindow(), POINT{600, 500}); break;
    case TSystemLoop::FieldsMenu: {
        RECT r{};
        GetWindowRect(Window(*Form->Edit1), &r);
        MapWindowPoints(nullptr, FormWindow(), reinterpret_cast<POINT*>(&r), 2);
        RightClickAt(FormWindow(), POINT{r.left + 40, r.top + 10});
        break;
    }
    case TSystemLoop::SaveDialog:
        Form->SavePictureAs1->Click(); // returns once the dialog is gone
        break;
    }
    ASSERT_TRUE(WaitFor([&] { return answer.Answered(); })) << "the system's loop never came up";
    ASSERT_TRUE(answer.Finish());
    Form->Timer1->SetEnabled(false);

    // Late ticks are allowed on a busy machine, a gap of several intervals
    // is not.
    const TClock::time_point shown{TClock::duration(up.load())};
    TClock::time_point last = shown;
    TClock::duration longest{};
    int under = 0;
    for (const TClock::time_point tick : ticks)
        if (tick > shown) {
            longest = std::max(longest, tick - last);
            last = tick;
            ++under;
        }
    EXPECT_GE(under, 8) << "ticks while the loop's window was up";
    EXPECT_LE(longest, std::chrono::milliseconds(120)) << "the longest wait for a tick";
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemLoopTest, ::testing::ValuesIn(LoopCases), TestSupport::CaseName);
