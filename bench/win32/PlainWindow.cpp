// The floor for the Windows program's start-up and memory: the main window's
// six components with the properties TFORM1 gives them, written by hand on
// the Windows API as a Windows programmer would, nothing read and nothing
// looked up by name. The same system controls (EDIT, BUTTON), fonts, colours,
// texts, tab order (creation order), the same manifest (visual styles,
// per-monitor resolution) and the same dialog-key message loop; the timer is
// made but, like Timer1 at start, not running.
//
//   upcbars_plain_window.exe     runs until its window is closed

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

constexpr UINT_PTR Timer1 = 1;

HFONT Font(int height)
{
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}

HWND Control(HWND parent, const wchar_t* type, DWORD exStyle, DWORD style, const wchar_t* text, int left, int top,
             int width, int height, HFONT font, int id)
{
    const HWND control = CreateWindowExW(exStyle, type, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, left, top,
                                         width, height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                         GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = Procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = L"PlainForm";
    RegisterClassExW(&type);

    const HWND form = CreateWindowExW(0, L"PlainForm", L"Form1", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 351, 204,
                                      1045, 644, nullptr, nullptr, instance, nullptr);
    if (!form)
        return 1;
    const HFONT formFont = Font(-11);
    const HFONT large = Font(-32);
    SendMessageW(form, WM_SETFONT, reinterpret_cast<WPARAM>(formFont), FALSE);

    constexpr DWORD field = ES_LEFT | ES_AUTOHSCROLL;
    const HWND edit1 = Control(form, L"EDIT", WS_EX_CLIENTEDGE, field, L"1112323234124124", 0, 64, 1017, 45, large, 1);
    Control(form, L"BUTTON", 0, BS_PUSHBUTTON, L"Generisi", 528, 8, 153, 49, large, 2);
    Control(form, L"BUTTON", 0, BS_PUSHBUTTON, L"<<<<<", 696, 8, 153, 49, large, 3);
    const HWND edit2 = Control(form, L"EDIT", WS_EX_CLIENTEDGE, field, L"01234567890", 24, 8, 257, 45, large, 4);
    Control(form, L"BUTTON", 0, BS_PUSHBUTTON, L"UPC u trake", 296, 8, 209, 49, large, 5);
    // No length limit: 0 asks for the largest the field allows.
    SendMessageW(edit1, EM_SETLIMITTEXT, 0, 0);
    SendMessageW(edit2, EM_SETLIMITTEXT, 0, 0);
    SetTimer(form, Timer1, 30, nullptr);
    KillTimer(form, Timer1);

    ShowWindow(form, SW_SHOW);
    SetForegroundWindow(form);
    SetFocus(edit1);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(form, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(large);
    DeleteObject(formFont);
    return 0;
}
