// What the Windows system itself says of the program's window, which no X
// client can see: under Wine the X window is only the client area, and the
// frame around it is the window manager's, not Windows'. For every visible
// top-level window with the given title it prints one line,
//   outer LEFT TOP WIDTH HEIGHT client LEFT TOP WIDTH HEIGHT
// the window's rectangle (GetWindowRect) and its client area on the screen;
// first, once, "screen WIDTH HEIGHT", the desktop as Windows sees it (a prefix
// whose server started without a display has a desktop of 1024 x 768 that
// clips every window, whatever the X server's screen).
//
//   upcbars_window_rects.exe TITLE

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

BOOL CALLBACK Print(HWND window, LPARAM title)
{
    wchar_t text[256];
    if (!IsWindowVisible(window) || GetWindowTextW(window, text, 256) <= 0 ||
        std::wcscmp(text, reinterpret_cast<const wchar_t*>(title)) != 0)
        return TRUE;
    RECT outer{}, client{};
    POINT origin{};
    if (GetWindowRect(window, &outer) && GetClientRect(window, &client) && ClientToScreen(window, &origin))
        std::printf("outer %ld %ld %ld %ld client %ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left,
                    outer.bottom - outer.top, origin.x, origin.y, client.right, client.bottom);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: upcbars_window_rects.exe TITLE\n", stderr);
        return 2;
    }
    // Coordinates as the screen counts its pixels, whatever the system's scale.
    SetProcessDPIAware();
    std::printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    EnumWindows(Print, reinterpret_cast<LPARAM>(argv[1]));
    return 0;
}
