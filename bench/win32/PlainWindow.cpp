// The floor for the Windows program's start-up and memory: the main window's
// six components as TFORM1 lays them out, written by hand on the Windows API
// as a Windows programmer would, doing the work the program does to show
// them and nothing of the layer's own. Its rectangles, texts, fonts and tab
// order come from the layout itself (PlainLayout.h, written from
// app/Unit1.dfm at build time), nothing read or parsed at run time.
//
// The same work: the program's manifest (visual styles, per-monitor
// resolution) and its icon MAINICON at the sizes the window's resolution
// asks for; per-monitor awareness asked for, the common controls started,
// COM started on the thread; the window made and sized at its screen's
// scale factor; the controls made in place in tab order, visible, with the
// outline face the program shows for "MS Sans Serif" and no length limit on
// the fields; the precise timer made but, like Timer1 at start, not set;
// the focus on the first control; the dialog-key message loop.
//
//   upcbars_plain_window.exe     runs until its window is closed

#define WINVER 0x0A00
#define _WIN32_WINNT 0x0A00
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "PlainLayout.h"

namespace {

constexpr UINT DesignDpi = 96;
// Windows 10 1803 and later; earlier systems refuse the flag.
constexpr DWORD HighResolution = 0x00000002; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

// "MS Sans Serif" is a bitmap face, blocky when scaled; Windows shows its
// outline companion in dialogs, and so does the program.
HFONT Font(int height, int scale)
{
    return CreateFontW(height * scale, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Microsoft Sans Serif");
}

HWND Control(HWND form, const Plain::TControl& control, HFONT font, int scale, int id)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (control.Field ? ES_LEFT | ES_AUTOHSCROLL : BS_PUSHBUTTON);
    const HWND window =
        CreateWindowExW(control.Field ? WS_EX_CLIENTEDGE : 0, control.Field ? L"EDIT" : L"BUTTON", control.Text, style,
                        control.Left * scale, control.Top * scale, control.Width * scale, control.Height * scale, form,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // No length limit: 0 asks for the largest the field allows.
    if (control.Field)
        SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
    return window;
}

void SetIcons(HWND form, UINT dpi)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const int big = GetSystemMetricsForDpi(SM_CXICON, dpi);
    const int small = GetSystemMetricsForDpi(SM_CXSMICON, dpi);
    SendMessageW(form, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, big, big, LR_SHARED)));
    SendMessageW(form, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, small, small, LR_SHARED)));
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, HighResolution, TIMER_ALL_ACCESS);
    if (!timer)
        timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);

    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = Procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = L"PlainForm";
    RegisterClassExW(&type);

    const HWND form =
        CreateWindowExW(0, L"PlainForm", Plain::FormCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, Plain::FormLeft,
                        Plain::FormTop, Plain::FormWidth, Plain::FormHeight, nullptr, nullptr, instance, nullptr);
    if (!form)
        return 1;
    const UINT dpi = GetDpiForWindow(form);
    // Whole device pixels per layout pixel, as the program draws.
    const int rounded = static_cast<int>((dpi + DesignDpi / 2) / DesignDpi);
    const int scale = rounded > 1 ? rounded : 1;
    if (scale != 1)
        SetWindowPos(form, nullptr, 0, 0, Plain::FormWidth * scale, Plain::FormHeight * scale,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetIcons(form, dpi);

    const HFONT font = Font(Plain::Controls[0].FontHeight, scale);
    HWND first = nullptr;
    int id = 100;
    for (const Plain::TControl& control : Plain::Controls) {
        const HWND window = Control(form, control, font, scale, id++);
        if (!first)
            first = window;
    }

    ShowWindow(form, SW_SHOW);
    SetForegroundWindow(form);
    SetFocus(first);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(form, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    if (timer)
        CloseHandle(timer);
    if (com)
        CoUninitialize();
    return 0;
}
