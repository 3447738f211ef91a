/*
 * Puts one picture on the Windows clipboard in three formats: PNG, SVG and an uncompressed 24-bit
 * bitmap. PutOnClipboard builds the bitmap with DibOf, holds the clipboard through a
 * TOpenClipboard for the rest of its scope, empties it, then passes each format to Offer. A
 * refused open, emptying or hand-over throws Exception, and an opened clipboard is closed on the
 * way out.
 */
#include "vcl/win32/clipboard/Clipboard.h"

#include "vcl/components/Pictures.h"
#include "vcl/core/SysUtils.h"
#include "vcl/win32/system/WideText.h"

#include <cstring>
#include <limits>

namespace Vcl {

namespace {

// Pixels per metre of a screen at 96 dots per inch.
constexpr double ScreenPixelsPerMetre = 96 / 0.0254;
// Another program may hold the clipboard for a moment; that long at most.
constexpr int OpenAttempts = 20;
constexpr DWORD OpenPause = 10; // milliseconds

class TOpenClipboard {
public:
    explicit TOpenClipboard(HWND owner)
    {
        // Twenty tries with a 10 ms pause after each: the calling thread blocks for some 200 ms
        // before the exception.
        for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
            if (OpenClipboard(owner)) {
                Open_ = true;
                return;
            }
            Sleep(OpenPause);
        }
        throw Exception("the clipboard is in use by another program: " + SystemErrorText(GetLastError()));
    }
    ~TOpenClipboard()
    {
        if (Open_)
            CloseClipboard();
    }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;

private:
    bool Open_ = false;
};

// The clipboard owns the memory once it took it; until then it is ours.
void Offer(UINT format, const std::string& bytes)
{
    // SetClipboardData requires movable memory, hence a handle that must be locked to be filled.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory)
        throw Exception("not enough memory to put the picture on the clipboard");
    if (void* to = GlobalLock(memory)) {
        std::memcpy(to, bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    if (!SetClipboardData(format, memory)) {
        // Read before GlobalFree, which may overwrite the last error.
        const DWORD error = GetLastError();
        GlobalFree(memory);
        throw Exception("the clipboard did not take the picture: " + SystemErrorText(error));
    }
}

} // namespace

UINT PngClipboardFormat() { return RegisterClipboardFormatW(L"PNG"); }
UINT SvgClipboardFormat() { return RegisterClipboardFormatW(L"image/svg+xml"); }

std::string DibOf(const TPixelImage& image)
{
    // Each row is padded to a multiple of 4 bytes: a width of 5 takes 15 bytes, stored as 16.
    const std::size_t row = (std::size_t(image.Width) * 3 + 3) / 4 * 4;
    std::string dib(sizeof(BITMAPINFOHEADER) + row * std::size_t(image.Height), '\0');
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = image.Width;
    header.biHeight = image.Height; // bottom-up, as most readers expect
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(row * std::size_t(image.Height));
    // Rounded to nearest: a Scale of 1 gives 3779.5 and so 3780.
    header.biXPelsPerMeter = static_cast<LONG>(ScreenPixelsPerMetre * image.Scale + 0.5);
    header.biYPelsPerMeter = header.biXPelsPerMeter;
    std::memcpy(dib.data(), &header, sizeof header);
    auto* bits = reinterpret_cast<unsigned char*>(dib.data() + sizeof header);
    for (int y = 0; y < image.Height; ++y) {
        // The top row goes last: with a height of 3, y = 0 lands in row 2.
        unsigned char* to = bits + std::size_t(image.Height - 1 - y) * row;
        const std::uint32_t* from = image.Pixels.data() + std::size_t(y) * std::size_t(image.Width);
        for (int x = 0; x < image.Width; ++x) {
            // Blue, green, red in memory: 0x112233 is stored as 33 22 11, and the top byte is
            // dropped.
            to[3 * x] = static_cast<unsigned char>(from[x]);
            to[3 * x + 1] = static_cast<unsigned char>(from[x] >> 8);
            to[3 * x + 2] = static_cast<unsigned char>(from[x] >> 16);
        }
    }
    return dib;
}

void PutOnClipboard(const TPicture& picture, HWND owner)
{
    // Worked out before the clipboard is opened: nobody waits on it meanwhile.
    const std::string dib = DibOf(picture.Bitmap());
    const TOpenClipboard open(owner);
    // Emptying also makes the owner window the clipboard's owner, which SetClipboardData relies
    // on.
    if (!EmptyClipboard())
        throw Exception("the clipboard cannot be emptied: " + SystemErrorText(GetLastError()));
    // Formats are enumerated in the order placed, so a reader taking the first it knows prefers
    // PNG to the bitmap.
    Offer(PngClipboardFormat(), picture.Png());
    Offer(SvgClipboardFormat(), picture.Svg());
    Offer(CF_DIB, dib);
}

} // namespace Vcl
