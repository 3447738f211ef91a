#pragma once
// A picture on the system's clipboard: the PNG under the registered format
// "PNG" (as office programs and browsers read it), the SVG under
// "image/svg+xml", and a device-independent bitmap (CF_DIB) for programs that
// read only that; the system makes the other bitmap formats from it.

#include "vcl/components/Platform.h"
#include "vcl/win32/system/WindowsApi.h"

#include <string>

namespace Vcl {

class TPicture;

UINT PngClipboardFormat();
UINT SvgClipboardFormat();

// Throws Exception when the clipboard cannot be had (another program holds
// it) or takes nothing. `owner`, a window of the program's, owns the data
// from then on: with none, the clipboard would take no data.
void PutOnClipboard(const TPicture& picture, HWND owner);

// The bitmap as CF_DIB holds it: a BITMAPINFOHEADER and 24-bit rows from
// the bottom up, each padded to four bytes, at the picture's resolution.
std::string DibOf(const TPixelImage& image);

} // namespace Vcl
