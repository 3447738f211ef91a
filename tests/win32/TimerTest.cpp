// The timer on the Windows platform part: ticks delivered by the program's
// message loop move the drawing on the screen, keep to their schedule, and go
// on under the system's own modal loops (a message box).

#include "tests/win32/Win32Test.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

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
    Click(*Form->Button3);   // returns once the box is dismissed
    const int under = before - Barcode::StartX;
    Click(*Form->Button2);   // stops, back at the start

    ASSERT_TRUE(answer.Finish()) << "no message box came up";
    EXPECT_EQ(title, "win32_tests");
    EXPECT_EQ(text, "cannot encode");
    EXPECT_GE(under, 5) << "the bars stood still while the box was up";
    Click(*Form->Button1);
    EXPECT_EQ(Row(300, 184), std::vector<TRun>(InitialDrawing.begin(), InitialDrawing.end() - 1))
        << "the program goes on after the box";
}

} // namespace
