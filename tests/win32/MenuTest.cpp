// The window's popup menu as the system shows it: a right click outside the
// controls, Shift+F10 or the Menu key on a button; a field keeps its own menu.

#include "tests/win32/Win32Test.h"

#include "tests/support/CaseName.h"
#include "vcl/win32/clipboard/Clipboard.h"
#include "vcl/win32/system/WideText.h"

#include <string>
#include <vector>

namespace {

using TestSupport::PrintTo;

// Sent to a menu's window, this message returns the HMENU the window shows, which the menu
// functions below need in place of the window handle.
constexpr UINT GetMenuOfWindow = 0x01E1; // MN_GETHMENU

// The items of a menu window as "caption" or "caption (greyed)".
std::vector<std::string> MenuItems(HWND menuWindow)
{
    std::vector<std::string> items;
    // Where the window gives no menu, the loop's condition fails at once and the list comes back
    // empty.
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, GetMenuOfWindow, 0, 0));
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        wchar_t caption[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), caption, 128, MF_BYPOSITION);
        std::string item = Vcl::Utf8Text(caption);
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED)
            item += " (greyed)";
        items.push_back(item);
    }
    return items;
}

enum class TAsk { RightClick, ShiftF10, MenuKey };

struct TMenuCase {
    const char* Name;
    TAsk Ask;
    bool InField; // the focus in the pattern field, else on Generisi
    // True where the window's own two items must come up, false where the edit control's built-in
    // menu must.
    bool WindowsMenu;
};

const TMenuCase MenuCases[] = {
    {"RightClickOutsideTheControls", TAsk::RightClick, false, true},
    {"ShiftF10OnAButton", TAsk::ShiftF10, false, true},
    {"MenuKeyOnAButton", TAsk::MenuKey, false, true},
    {"ShiftF10InAFieldGivesItsOwnMenu", TAsk::ShiftF10, true, false},
    {"RightClickInAFieldGivesItsOwnMenu", TAsk::RightClick, true, false},
};

class MenuTest : public TForm1Test, public ::testing::WithParamInterface<TMenuCase> {};

TEST_P(MenuTest, ShowsTheMenuTheUserAskedFor)
{
    const TMenuCase& c = GetParam();
    ShowActive();
    // The cast gives both branches one type: an edit and a button share only a base class, so the
    // conditional would not compile without it.
    const HWND focus = Window(c.InField ? static_cast<Vcl::TControl&>(*Form->Edit1) : *Form->Button1);
    SetFocus(focus);
    ASSERT_EQ(GetFocus(), focus);

    std::vector<std::string> items;
    // Set up before the menu is asked for, since an open menu runs its own message loop. The
    // handler fills `items` by reference, so `items` is declared first and outlives it.
    TModalAnswer answer(L"#32768", [&](HWND menu) {
        items = MenuItems(menu);
        // Escape closes the menu with nothing chosen; the items are read before it, while the menu
        // still exists.
        PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    switch (c.Ask) {
    case TAsk::RightClick: {
        RECT r{};
        GetWindowRect(focus, &r);
        // From screen to the form's client coordinates, the rectangle taken as its two corner
        // points, so that the click lands 40 right of and 10 below the field's corner.
        MapWindowPoints(nullptr, FormWindow(), reinterpret_cast<POINT*>(&r), 2);
        RightClickAt(FormWindow(), c.InField ? POINT{r.left + 40, r.top + 10} : POINT{600, 500});
        break;
    }
    case TAsk::ShiftF10: PressKey(VK_F10, true); break;
    case TAsk::MenuKey: PressKey(VK_APPS); break;
    }
    ASSERT_TRUE(WaitFor([&] { return answer.Answered(); })) << "no menu came up";
    Pump(100);
    // Nothing has been drawn in this test, so both picture items are expected greyed.
    if (c.WindowsMenu)
        EXPECT_EQ(items, (std::vector<std::string>{Form->CopyPicture1->Caption() + " (greyed)",
                                                   Form->SavePictureAs1->Caption() + " (greyed)"}));
    else
        EXPECT_TRUE(!items.empty() && items.front() != Form->CopyPicture1->Caption() && items.size() != 2)
            << "the field's own editing menu, not the window's: " << ::testing::PrintToString(items);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuTest, ::testing::ValuesIn(MenuCases), TestSupport::CaseName);

// Once something is drawn, the menu's access key copies the picture.
TEST_F(TForm1Test, MenusAccessKeyCopiesTheDrawnPicture)
{
    ShowActive();
    Click(*Form->Button1);
    // Emptied first, so that a PNG found afterwards comes from this copy.
    EmptyTheClipboard();
    std::vector<std::string> items;
    TModalAnswer answer(L"#32768", [&](HWND menu) {
        items = MenuItems(menu);
        // The key chooses the item as well as closing the menu, so no Escape follows.
        PostMessageW(menu, WM_KEYDOWN, 'C', 0);
    });
    RightClickAt(FormWindow(), POINT{600, 500});
    // Waits for the PNG too, as the handler's end does not yet mean the copy is made.
    ASSERT_TRUE(WaitFor([&] { return answer.Answered() && IsClipboardFormatAvailable(Vcl::PngClipboardFormat()); }));
    EXPECT_EQ(items, (std::vector<std::string>{Form->CopyPicture1->Caption(), Form->SavePictureAs1->Caption()}));
}

} // namespace
