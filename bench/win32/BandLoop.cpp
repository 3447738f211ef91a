// The floor for the Windows program's scrolling CPU figure: the least a Win32
// program showing the scrolling band can do. A window of the program's size
// and title; every 30 ms (a high-resolution waitable timer, as the program's
// own loop keeps its ticks) it fills the 408 x 200 band (the quiet zone and
// the 16 elements of the initial pattern, one pixel further left each time)
// into a DIB section and puts it on the window with one BitBlt.
//
//   upcbars_band_loop.exe     runs until its window is closed

#include "bench/BandPixels.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

namespace {

using namespace Bench;

constexpr LONGLONG IntervalIn100ns = 30 * 10'000;
// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, which mingw-w64's headers lack:
// Windows 10 1803 and later; earlier systems refuse it and get the ordinary kind.
constexpr DWORD HighResolution = 0x00000002;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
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
    type.lpszClassName = L"BandLoop";
    RegisterClassExW(&type);
    const HWND window = CreateWindowExW(0, L"BandLoop", L"Form1", WS_OVERLAPPEDWINDOW, 351, 204, 1045, 644, nullptr,
                                        nullptr, instance, nullptr);
    if (!window)
        return 1;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    const int bandWidth = BandWidth();
    info.bmiHeader.biWidth = bandWidth;
    info.bmiHeader.biHeight = -BandHeight; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP band = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC memory = CreateCompatibleDC(nullptr);
    if (!band || !memory)
        return 1;
    SelectObject(memory, band);

    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, HighResolution, TIMER_ALL_ACCESS);
    if (!timer)
        timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    if (!timer)
        return 1;
    LARGE_INTEGER due{};
    due.QuadPart = -IntervalIn100ns;
    SetWaitableTimer(timer, &due, 30, nullptr, nullptr, FALSE);
    ShowWindow(window, SW_SHOW);

    int x = ScrollStart;
    for (;;) {
        const DWORD woken = MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0) {
            DrawBand(static_cast<std::uint32_t*>(bits));
            GdiFlush();
            const HDC dc = GetDC(window);
            BitBlt(dc, x, BandTop, bandWidth, BandHeight, memory, 0, 0, SRCCOPY);
            ReleaseDC(window, dc);
            x = x > -bandWidth ? x - 1 : ScrollStart;
            continue;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return 0;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}
