#pragma once
// The Windows API as the Windows platform part includes it: Windows 10's
// declarations, wide-character functions, and none of the macros that would
// clash with the layer's own names (min, max, and RGB with its Get?Value
// companions, which vcl/core defines as functions of TColor).

#ifndef WINVER
#define WINVER 0x0A00
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include <windows.h>

#undef RGB
#undef GetRValue
#undef GetGValue
#undef GetBValue
