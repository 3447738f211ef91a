#include "vcl/win32/system/Dpi.h"

#include "vcl/win32/system/SystemLibrary.h"

#include <shellscalingapi.h>

#include <algorithm>

namespace Vcl {

int ScaleForDpi(unsigned dpi)
{
    const unsigned rounded = (std::min(dpi, 100u * DesignDpi) + DesignDpi / 2) / DesignDpi;
    return std::max(1, static_cast<int>(rounded));
}

// Only the shell's scaling library tells a monitor's resolution apart from a
// window's, and only where there are several monitors is that needed: it is
// loaded then, at the first such question, and kept.
unsigned DpiAt(POINT screen, HWND window)
{
    if (GetSystemMetrics(SM_CMONITORS) <= 1)
        return DpiOf(window);
    static const auto dpiForMonitor = [] {
        const HMODULE scaling = LoadLibraryW(L"shcore.dll");
        return scaling ? SystemFunction<decltype(GetDpiForMonitor)>(scaling, "GetDpiForMonitor") : nullptr;
    }();
    UINT x = DesignDpi;
    UINT y = DesignDpi;
    if (!dpiForMonitor ||
        FAILED(dpiForMonitor(MonitorFromPoint(screen, MONITOR_DEFAULTTONEAREST), MDT_EFFECTIVE_DPI, &x, &y)))
        return DesignDpi;
    return x;
}

unsigned DpiOf(HWND window)
{
    const UINT dpi = window ? GetDpiForWindow(window) : 0;
    return dpi != 0 ? dpi : DesignDpi;
}

void BecomeDpiAware() { SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2); }

} // namespace Vcl
