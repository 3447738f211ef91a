// The main window as the program's resource TFORM1 builds it on the Windows
// API: the system's own windows and controls where the layout puts them, the
// layout's fonts, and the drawing on the surface and on the screen. What the
// program does on any platform is tested once, in tests/app.

#include "tests/win32/Win32Test.h"
#include "tests/support/InitialDrawing.h"
#include "tests/support/LaidOutControls.h"
#include "tests/support/LayoutText.h"

#include "barcode/Renderer.h"
#include "vcl/components/FormResource.h"
#include "vcl/components/StdCtrls.h"
#include "vcl/win32/system/SystemLibrary.h"
#include "vcl/win32/system/WideText.h"

#include <oleacc.h>

#include <algorithm>
#include <map>
#include <vector>
#include <string>

namespace {

using TestSupport::TLayoutBounds;

TLayoutBounds ChildBounds(HWND child)
{
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The height of a control's font's characters, its cell less the leading.
int CharacterHeight(HWND control)
{
    const HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return metrics.tmHeight - metrics.tmInternalLeading;
}

TEST_F(TForm1Test, LayoutFromTheResourceMakesTheSystemsWindowsWhereItPutsThem)
{
    const std::string layout = Vcl::Platform().ReadResource("TFORM1");
    const std::map<std::string, TLayoutBounds> bounds = TestSupport::LayoutBounds(layout);
    ASSERT_EQ(Scale(), 1) << "Wine's screen is at 96 dots per inch";

    RECT outer{};
    GetWindowRect(FormWindow(), &outer);
    EXPECT_EQ((TLayoutBounds{outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top}),
              bounds.at("Form1"))
        << "the layout's size and place are the window's outer rectangle, frame included";
    EXPECT_EQ(WindowText(FormWindow()), TestSupport::LaidOutCaption(layout));
    EXPECT_NE(SendMessageW(FormWindow(), WM_GETICON, ICON_BIG, 0), 0) << "MAINICON";

    const std::vector<TestSupport::TLaidOutControl> controls = TestSupport::LaidOutControls(layout);
    ASSERT_EQ(bounds.size(), controls.size() + 1) << "every object with a rectangle is checked";
    for (const TestSupport::TLaidOutControl& expected : controls) {
        const auto* control = dynamic_cast<Vcl::TControl*>(Form->FindComponent(expected.Name));
        ASSERT_NE(control, nullptr) << expected;
        const HWND window = Window(*control);
        ASSERT_NE(window, nullptr) << expected;
        EXPECT_EQ(GetParent(window), FormWindow()) << expected;
        EXPECT_EQ(ClassName(window), expected.IsEdit() ? L"Edit" : L"Button") << expected;
        EXPECT_EQ(WindowText(window), expected.Text) << expected;
        EXPECT_EQ(ChildBounds(window), expected.Bounds) << expected;
        // Within a pixel: Wine rounds the substituted face's metrics (a cell
        // height of -32 would give characters of some 27 pixels).
        EXPECT_NEAR(CharacterHeight(window), -expected.FontHeight, 1)
            << expected << ": Font.Height = " << expected.FontHeight << " is a character height";
    }
    EXPECT_GE(static_cast<unsigned long>(SendMessageW(Window(*Form->Edit1), EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEul)
        << "the field has no length limit";
}

// Bounds that run off the monitor's work area put the window inside it, its
// size the one asked for. (One larger than the screen the system itself cuts
// to the screen's size and its frame.) Wine's work area is its screen's.
TEST_F(TForm1Test, AWindowThatRunsOffTheScreenIsMovedInside)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(FormWindow(), MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT work = monitor.rcWork;
    const int width = work.right - work.left;
    const int height = work.bottom - work.top;
    ASSERT_GT(width, 1100);
    ASSERT_GT(height, 700);

    struct TCase {
        const char* Name;
        TLayoutBounds Asked;
        TLayoutBounds Placed;
    };
    const TCase cases[] = {
        {"inside stays", {work.left + 10, work.top + 20, 1045, 644}, {work.left + 10, work.top + 20, 1045, 644}},
        {"off the right", {work.right - 500, work.top + 20, 1045, 644}, {work.right - 1045, work.top + 20, 1045, 644}},
        {"off the bottom",
         {work.left + 30, work.bottom - 100, 1045, 644},
         {work.left + 30, work.bottom - 644, 1045, 644}},
        {"off the top left", {work.left - 300, work.top - 50, 1045, 644}, {work.left, work.top, 1045, 644}},
    };
    for (const TCase& c : cases) {
        Form->SetBounds(c.Asked.Left, c.Asked.Top, c.Asked.Width, c.Asked.Height);
        RECT outer{};
        GetWindowRect(FormWindow(), &outer);
        EXPECT_EQ((TLayoutBounds{outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top}), c.Placed)
            << c.Name;
    }
}

// Text crosses to the system as UTF-16 and comes back as the same UTF-8.
TEST_F(TForm1Test, FieldTextIsUtf8HereAndUtf16AtTheSystem)
{
    const std::string text = "12\u00e9\u20ac\U0001F600 3";
    Form->Edit2->SetText(text);
    EXPECT_EQ(Form->Edit2->Text(), text);
    wchar_t wide[16] = {};
    GetWindowTextW(Window(*Form->Edit2), wide, 16);
    EXPECT_EQ(std::wstring(wide), L"12\u00e9\u20ac\U0001F600 3");
}

// What the system was asked for each window of this thread as it was made
// and after: parent and bounds at creation, fonts given, times shown or
// hidden, in the order made.
struct TMade {
    HWND Window = nullptr;
    HWND Parent = nullptr;
    TLayoutBounds Bounds;
    bool Visible = false;
    int Fonts = 0;
    int Shown = 0;
    int Hidden = 0;
    int ParentChanges = 0;
};
std::vector<TMade>* Watched = nullptr;

TMade* MadeOf(HWND window)
{
    for (TMade& made : *Watched)
        if (made.Window == window)
            return &made;
    return nullptr;
}

LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        Watched->push_back({reinterpret_cast<HWND>(wParam), create.hwndParent,
                            TLayoutBounds{create.x, create.y, create.cx, create.cy}, (create.style & WS_VISIBLE) != 0});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK WatchMessages(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT& sent = *reinterpret_cast<CWPSTRUCT*>(lParam);
    if (TMade* made = code == HC_ACTION ? MadeOf(sent.hwnd) : nullptr) {
        if (sent.message == WM_SETFONT)
            ++made->Fonts;
        else if (sent.message == WM_SHOWWINDOW)
            ++(sent.wParam ? made->Shown : made->Hidden);
        else if (sent.message == WM_WINDOWPOSCHANGING &&
                 !(reinterpret_cast<const WINDOWPOS*>(sent.lParam)->flags & SWP_NOOWNERZORDER) &&
                 GetParent(sent.hwnd) != made->Parent)
            ++made->ParentChanges;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Each control's window is made once, in the form, where the layout puts
// it, visible, in tab order, and given its font once: nothing made
// elsewhere and moved in, nothing shown twice.
TEST_F(TForm1Test, ControlsAreMadeInPlaceInTabOrder)
{
    Form.reset();
    std::vector<TMade> made;
    Watched = &made;
    const HHOOK creation = SetWindowsHookExW(WH_CBT, &WatchCreation, nullptr, GetCurrentThreadId());
    const HHOOK messages = SetWindowsHookExW(WH_CALLWNDPROC, &WatchMessages, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(creation && messages);
    Form = std::make_unique<TForm1>(nullptr);
    Vcl::ReadFormResource(*Form);
    ShowActive();
    UnhookWindowsHookEx(messages);
    UnhookWindowsHookEx(creation);
    Watched = nullptr;

    const std::map<std::string, TLayoutBounds> bounds =
        TestSupport::LayoutBounds(Vcl::Platform().ReadResource("TFORM1"));
    std::vector<HWND> children;
    for (const TMade& window : made)
        if (window.Parent == FormWindow())
            children.push_back(window.Window);
    const Vcl::TControl* const tabOrder[] = {Form->Edit1, Form->Button1, Form->Button2, Form->Edit2, Form->Button3};
    ASSERT_EQ(children.size(), std::size(tabOrder)) << "every control made in the form, and nothing else";
    for (std::size_t i = 0; i < children.size(); ++i) {
        const std::string& name = tabOrder[i]->Name();
        EXPECT_EQ(children[i], Window(*tabOrder[i])) << "made in tab order: " << name << " number " << i;
        const TMade& window =
            *std::find_if(made.begin(), made.end(), [&](const TMade& m) { return m.Window == Window(*tabOrder[i]); });
        EXPECT_EQ(window.Bounds, bounds.at(name)) << name;
        EXPECT_TRUE(window.Visible) << name;
        EXPECT_EQ(window.Fonts, 1) << name;
        EXPECT_LE(window.Shown, 1) << name;
        EXPECT_EQ(window.Hidden, 0) << name;
        EXPECT_EQ(window.ParentChanges, 0) << name;
    }
}

// A control made at run time has no window until it is shown in the form;
// taken out of it, its window goes and what the field held stays with the
// control, to be shown again in the window it gets when it comes back.
TEST_F(TForm1Test, AControlWithoutAParentKeepsItsTextUntilItHasAWindowAgain)
{
    const std::string text = "1\u00e9\U0001F600 kept";
    Vcl::TEdit* field = new Vcl::TEdit(Form.get());
    field->SetText(text);
    field->SetBounds(10, 300, 200, 30);
    EXPECT_EQ(Window(*field), nullptr) << "no window before it stands in one";
    EXPECT_EQ(field->Text(), text);

    field->SetParent(Form.get());
    const HWND first = Window(*field);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetParent(first), FormWindow());
    EXPECT_NE(GetWindowLongW(first, GWL_STYLE) & WS_VISIBLE, 0) << "shown in the form";
    EXPECT_EQ(ChildBounds(first), (TLayoutBounds{10, 300, 200, 30}));
    EXPECT_EQ(WindowText(first), text);

    SetWindowTextW(first, L"typed \u20ac");
    field->SetParent(nullptr);
    EXPECT_EQ(Window(*field), nullptr);
    EXPECT_FALSE(IsWindow(first)) << "its window went";
    EXPECT_EQ(field->Text(), "typed \u20ac") << "what the window held stays";
    std::vector<char> buffer(6);
    EXPECT_EQ(std::string(buffer.data(), field->GetTextBuf(buffer)), "typed");

    field->SetParent(Form.get());
    ASSERT_NE(Window(*field), nullptr);
    EXPECT_EQ(WindowText(Window(*field)), "typed \u20ac");
    EXPECT_EQ(ChildBounds(Window(*field)), (TLayoutBounds{10, 300, 200, 30}));
}

// The field's start is read from the system's editor without the rest of
// it: the same bytes as the whole text's first ones, however the cut falls
// (inside a character of two, three or four bytes, the last of them a
// surrogate pair in the field).
TEST_F(TForm1Test, FieldStartIsTheWholeTextsFirstBytes)
{
    const std::string mixed = "1\u00e9\u20ac\U0001F600" + std::string(3, '2') + "\U0001F600";
    std::string longText(100000, '3');
    longText.replace(0, 5, "1\U0001F6002");
    for (const std::string& text : {mixed, longText, std::string(), std::string("12")}) {
        Form->Edit1->SetText(text);
        for (const std::size_t bytes : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 9u, 10u, 13u, 14u, 15u, 17u, 299u}) {
            std::vector<char> buffer(bytes + 1, 'x');
            const std::size_t copied = Form->Edit1->GetTextBuf(buffer);
            EXPECT_EQ(std::string(buffer.data(), copied), text.substr(0, bytes))
                << text.size() << "-byte text, " << bytes << " bytes asked";
            EXPECT_EQ(buffer[copied], '\0');
        }
    }
}

TEST_F(TForm1Test, GenerisiDrawsTheBarsOnTheSurfaceAndTheScreen)
{
    ShowActive();
    Click(*Form->Button1);
    Pump(100);
    EXPECT_EQ(Row(Barcode::BandTop), InitialDrawing);
    EXPECT_EQ(Row(Barcode::BandBottom - 1), InitialDrawing);
    EXPECT_EQ(Row(Barcode::BandTop - 1), (std::vector<TRun>{{0, 600, Undrawn}}));
    EXPECT_EQ(Row(Barcode::BandBottom), (std::vector<TRun>{{0, 600, Undrawn}}));

    // On the screen the undrawn part is the window's background.
    const Vcl::TColor face = GetSysColor(COLOR_BTNFACE);
    std::vector<TRun> onScreen = InitialDrawing;
    onScreen.back().Color = face;
    EXPECT_EQ(TScreenShot(FormWindow()).Row(300, 600, Scale()), onScreen);
    EXPECT_EQ(TScreenShot(FormWindow()).Row(Barcode::BandTop - 1, 600, Scale()), (std::vector<TRun>{{0, 600, face}}));

    // A repaint of the whole window shows the drawing again, from the surface.
    RedrawWindow(FormWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(50);
    EXPECT_EQ(TScreenShot(FormWindow()).Row(300, 600, Scale()), onScreen) << "kept across repaints";
}

// A click through the button's window reaches the handler, and the text it
// sets shows from its beginning, caret there.
TEST_F(TForm1Test, UpcButtonClickedThroughItsWindowShowsTheNewPatternFromItsBeginning)
{
    ShowActive();
    SendMessageW(Window(*Form->Edit1), EM_SETSEL, 5, 5);
    Click(*Form->Button3);
    EXPECT_EQ(Form->Edit1->Text(), TestSupport::EncodedInitialDigits);
    EXPECT_EQ(WindowText(Window(*Form->Edit1)), Form->Edit1->Text());
    DWORD caret = 1;
    SendMessageW(Window(*Form->Edit1), EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    EXPECT_EQ(caret, 0u) << "the new pattern shows from its beginning";
    EXPECT_FALSE(Surface().HasImage()) << "encoding draws nothing";
}

// What the window no longer covers is forgotten; what it still covers stays.
TEST_F(TForm1Test, ShrinkingForgetsWhatTheWindowNoLongerCovers)
{
    ShowActive();
    Click(*Form->Button1);
    RECT outer{};
    GetWindowRect(FormWindow(), &outer);
    RECT client{};
    GetClientRect(FormWindow(), &client);
    const int frame = (outer.right - outer.left) - client.right;
    const int frameHeight = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(FormWindow(), nullptr, 0, 0, 160 * Scale() + frame, 350 * Scale() + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER);
    Pump(50);
    GetClientRect(FormWindow(), &client);
    ASSERT_EQ(client.right, 160 * Scale());
    ASSERT_EQ(client.bottom, 350 * Scale());
    SetWindowPos(FormWindow(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    Pump(100);
    std::vector<TRun> kept(InitialDrawing.begin(), InitialDrawing.begin() + 15);
    ASSERT_EQ(kept.back(), (TRun{156, 160, White}));
    kept.push_back({160, 600, Undrawn});
    EXPECT_EQ(Row(300), kept);
    EXPECT_EQ(Row(349), kept);
    EXPECT_EQ(Row(350), (std::vector<TRun>{{0, 600, Undrawn}}));
    const Vcl::TColor face = GetSysColor(COLOR_BTNFACE);
    std::vector<TRun> onScreen = kept;
    onScreen.back().Color = face;
    EXPECT_EQ(TScreenShot(FormWindow()).Row(300, 600, Scale()), onScreen);
}

} // namespace

namespace {

// What a screen reader reads as a control's name: the system's accessible
// object of its window, asked for as assistive technology asks for it.
std::string AccessibleNameOf(HWND window)
{
    const HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    const auto objectFromWindow =
        Vcl::SystemFunction<decltype(AccessibleObjectFromWindow)>(oleacc, "AccessibleObjectFromWindow");
    if (!objectFromWindow)
        return "(no oleacc)";
    IAccessible* object = nullptr;
    if (FAILED(objectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                reinterpret_cast<void**>(&object))) ||
        !object)
        return "(no object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT asked = object->get_accName(self, &name);
    object->Release();
    std::string text = SUCCEEDED(asked) && name ? Vcl::Utf8Text(name) : "(no name)";
    SysFreeString(name);
    return text;
}

} // namespace

// The accessibility library is loaded only once assistive technology asks
// for a window's object; asked, every window's names go to the system's
// annotation service before the question is answered. Where the service
// keeps them (Windows: Wine's takes none), the first object a screen reader
// gets already has the layout's names.
TEST_F(TForm1Test, AccessibleNamesGoToTheSystemOnceAScreenReaderAsks)
{
    ShowActive();
    EXPECT_EQ(GetModuleHandleW(L"oleacc.dll"), nullptr) << "loaded before anything asked";
    const HWND digits = Window(*Form->Edit2);
    SendMessageW(digits, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    EXPECT_NE(GetModuleHandleW(L"oleacc.dll"), nullptr) << "asked, nothing went to the annotation service";
    if (GetPropW(Window(*Form->Edit1), L"Vcl.Annotated")) {
        EXPECT_EQ(AccessibleNameOf(digits), Form->Edit2->AccessibleName());
        EXPECT_EQ(AccessibleNameOf(Window(*Form->Edit1)), Form->Edit1->AccessibleName());
    }
}
