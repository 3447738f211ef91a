#include "vcl/win32/system/Dpi.h"

#include <shellscalingapi.h>

#include <algorithm>

namespace Vcl {

int ScaleForDpi(unsigned dpi)
{
    const unsigned rounded = (std::min(dpi, 100u * DesignDpi) + DesignDpi / 2) / DesignDpi;
    return std::max(1, static_cast<int>(rounded));
}

unsigned DpiAt(POINT screen)
{
    UINT x = DesignDpi;
    UINT y = DesignDpi;
    if (FAILED(GetDpiForMonitor(MonitorFromPoint(screen, MONITOR_DEFAULTTONEAREST), MDT_EFFECTIVE_DPI, &x, &y)))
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
