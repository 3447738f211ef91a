// The dialog keys on the program's window: Tab and Shift+Tab follow the
// layout's tab order, Enter and Space press the focused button, and tabbing
// into a field selects its text.

#include "tests/win32/Win32Test.h"

namespace {

TEST_F(TForm1Test, TabFollowsTheLayoutsOrderAndShiftTabGoesBack)
{
    ShowActive();
    // TabOrder 0 to 4: Edit1, Button1, Button2, Edit2, Button3.
    const HWND order[] = {Window(*Form->Edit1), Window(*Form->Button1), Window(*Form->Button2), Window(*Form->Edit2),
                          Window(*Form->Button3)};
    EXPECT_EQ(GetFocus(), order[0]) << "the first in tab order has the focus once the window is active";
    for (int step = 1; step <= 5; ++step) {
        PressKey(VK_TAB);
        EXPECT_TRUE(WaitFor([&] { return GetFocus() == order[step % 5]; }, 2000)) << "Tab number " << step;
    }
    PressKey(VK_TAB, true);
    EXPECT_TRUE(WaitFor([&] { return GetFocus() == order[4]; }, 2000)) << "Shift+Tab goes back";

    // Tabbing into a field selects all it holds.
    PressKey(VK_TAB, true);
    PressKey(VK_TAB, true);
    ASSERT_TRUE(WaitFor([&] { return GetFocus() == order[2]; }, 2000));
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitFor([&] { return GetFocus() == order[3]; }, 2000));
    DWORD from = 1;
    DWORD to = 0;
    SendMessageW(order[3], EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, Form->Edit2->Text().size()) << "all of " << Form->Edit2->Text();
}

TEST_F(TForm1Test, EnterAndSpacePressTheFocusedButton)
{
    ShowActive();
    SetFocus(Window(*Form->Button1));
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return Surface().HasImage(); }, 2000)) << "Enter on Generisi draws";
    EXPECT_EQ(Row(300), InitialDrawing);

    SetFocus(Window(*Form->Button3));
    PressKey(VK_SPACE);
    EXPECT_TRUE(WaitFor([&] { return Form->Edit1->Text().size() == 52; }, 2000)) << "Space on UPC u trake encodes";
}

} // namespace
