#include "vcl/win32/surface/WindowSurface.h"

#include "vcl/core/SysUtils.h"
#include "vcl/win32/system/SystemColors.h"
#include "vcl/win32/system/WideText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace Vcl {

namespace {

// A DIB section's bytes are counted in a 32-bit signed value.
constexpr std::int64_t MostImageBytes = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void NoRoom(std::int64_t width, std::int64_t height)
{
    throw Exception("not enough memory for a window of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels");
}

TColor RgbOf(std::uint32_t pixel)
{
    return RGB(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
               static_cast<std::uint8_t>(pixel));
}

} // namespace

TWindowSurface::TWindowSurface(HWND window, int scale, TTicks& ticks)
    : Ticks_(ticks), Window_(window), Scale_(std::max(scale, 1))
{
    RECT client{};
    GetClientRect(window, &client);
    SetSize(client.right, client.bottom, Scale_);
    Memory_ = CreateCompatibleDC(nullptr);
    if (!Memory_)
        throw Exception("cannot make the window's surface: " + SystemErrorText(GetLastError()));
    Background_ = CreateSolidBrush(ColorToRgb(clBtnFace));
    Ticks_.Subscribe(*this);
}

TWindowSurface::~TWindowSurface()
{
    Ticks_.Unsubscribe(*this);
    if (Original_)
        SelectObject(Memory_, Original_);
    if (Image_)
        DeleteObject(Image_);
    DeleteDC(Memory_);
    if (Background_)
        DeleteObject(Background_);
}

TRegion& TWindowSurface::DrawnRegion() const
{
    if (!BatchInDrawn_) {
        Drawn_.Add(Batch_.Region());
        BatchInDrawn_ = true;
    }
    return Drawn_;
}

void TWindowSurface::WritePending() const
{
    if (!Pending_.Empty())
        Pending_.WriteTo(Bits_, ImageWidth_);
}

std::optional<TColor> TWindowSurface::Pixel(int x, int y) const
{
    WritePending();
    if (!Bits_ || x < 0 || y < 0 || x >= ImageWidth_ || y >= ImageHeight_ || !DrawnRegion().Contains(x, y))
        return std::nullopt;
    return RgbOf(Bits_[std::size_t(y) * std::size_t(ImageWidth_) + std::size_t(x)]);
}

// Makes sure the image holds `rect` (canvas pixels). When it has to grow, it
// grows to the whole client area, keeping every pixel drawn so far where it was.
void TWindowSurface::Reserve(const TRect& rect)
{
    const int scale = Scale_;
    if (Bits_ && rect.Right * scale <= ImageWidth_ && rect.Bottom * scale <= ImageHeight_)
        return;
    const std::int64_t width = std::max<std::int64_t>({ImageWidth_, ClientWidth_, std::int64_t(rect.Right) * scale});
    const std::int64_t height =
        std::max<std::int64_t>({ImageHeight_, ClientHeight_, std::int64_t(rect.Bottom) * scale});
    if (width <= 0 || height <= 0 || height > MostImageBytes / 4 / width)
        NoRoom(width / scale, height / scale);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height); // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP image = CreateDIBSection(Memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!image || !bits)
        NoRoom(width / scale, height / scale);
    WritePending();
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < ImageHeight_; ++y)
        std::memcpy(pixels + std::size_t(y) * std::size_t(width), Bits_ + std::size_t(y) * std::size_t(ImageWidth_),
                    std::size_t(ImageWidth_) * sizeof(std::uint32_t));

    const HGDIOBJ previous = SelectObject(Memory_, image);
    if (!Original_)
        Original_ = previous;
    if (Image_)
        DeleteObject(Image_);
    Image_ = image;
    Bits_ = pixels;
    ImageWidth_ = static_cast<int>(width);
    ImageHeight_ = static_cast<int>(height);
}

[[gnu::always_inline]] inline void TWindowSurface::Fill(const TRect& rect, std::uint32_t pixel)
{
    const int scale = Scale_;
    const TRect device{rect.Left * scale, rect.Top * scale, rect.Right * scale, rect.Bottom * scale};
    if (!Bits_ || device.Right > ImageWidth_ || device.Bottom > ImageHeight_)
        Reserve(rect);
    if (!Pending_.Takes(device))
        WritePending();
    Pending_.Hold(device, pixel);

    const RECT area{device.Left, device.Top, device.Right, device.Bottom};
    Batch_.Add(area);
    BatchInDrawn_ = false;
    if (!PresentPosted_ && !Held_)
        PostPresent();
}

// Inside the client area already: the bar's path, cut again for nothing.
void TWindowSurface::FillRect(const TRect& rect, TColor color) { Rectangle(rect, color, color); }

void TWindowSurface::Rectangle(const TRect& rect, TColor pen, TColor brush)
{
    if (pen != brush) {
        TPaintDevice::Rectangle(rect, pen, brush);
        return;
    }
    if (const TRect shown = ClipTo(rect, Width(), Height()); !shown.IsEmpty())
        Fill(shown, PixelOf(pen));
}

// Every tick's end shows what was held, an inner tick's too: its loop may
// go on for long.
void TWindowSurface::TickEnded()
{
    if (TickDepth_ > 0)
        --TickDepth_;
    if (Held_) {
        Held_ = false;
        Present();
    }
}

// A queue too full to take the message leaves the window to be told at once.
void TWindowSurface::PostPresent()
{
    if (PresentPosted_ || Held_)
        return;
    if (TickDepth_ > 0) {
        Held_ = true;
        return;
    }
    PresentPosted_ = PostMessageW(Window_, PresentMessage, 0, 0) != FALSE;
    if (!PresentPosted_)
        Present();
}

void TWindowSurface::Present()
{
    PresentPosted_ = false;
    if (Batch_.IsEmpty())
        return;
    // Straight onto the window, as a paint would copy it (the window's
    // device context leaves out its controls and whatever covers it), rather
    // than invalidated and painted from WM_PAINT: under Wine that costs four
    // more requests to its server a batch, each scroll tick being one.
    if (const HDC dc = GetDC(Window_)) {
        Paint(dc, Batch_.Region());
        ReleaseDC(Window_, dc);
    } else {
        InvalidateRgn(Window_, Batch_.Region().Handle(), FALSE);
    }
    Batch_.Clear();
}

void TWindowSurface::SetSize(int clientWidth, int clientHeight, int scale)
{
    ClientWidth_ = clientWidth;
    ClientHeight_ = clientHeight;
    Scale_ = scale;
    Width_ = clientWidth / scale;
    Height_ = clientHeight / scale;
}

void TWindowSurface::Resized(int width, int height)
{
    SetSize(std::max(width, 0), std::max(height, 0), Scale_);
    // Whole canvas pixels only: a partly covered one is forgotten too.
    const RECT whole{0, 0, Width() * Scale_, Height() * Scale_};
    DrawnRegion().Intersect(whole);
    // What the batch drew outside is forgotten too, not joined to the drawn area later.
    Batch_.Region().Intersect(whole);
}

void TWindowSurface::Rescale(int scale)
{
    scale = std::max(scale, 1);
    if (scale == Scale_)
        return;
    const int from = Scale_;
    WritePending();
    if (!Bits_) {
        SetSize(ClientWidth_, ClientHeight_, scale);
        return;
    }
    // The old image's canvas pixels, each one uniform block, become blocks
    // of the new size.
    const int canvasWidth = ImageWidth_ / from;
    const int canvasHeight = ImageHeight_ / from;
    std::vector<std::uint32_t> canvas(std::size_t(canvasWidth) * std::size_t(canvasHeight));
    for (int y = 0; y < canvasHeight; ++y)
        for (int x = 0; x < canvasWidth; ++x)
            canvas[std::size_t(y) * std::size_t(canvasWidth) + std::size_t(x)] =
                Bits_[std::size_t(y) * from * std::size_t(ImageWidth_) + std::size_t(x) * from];
    TRegion drawn = DrawnRegion().Rescaled(from, scale);

    if (Original_)
        SelectObject(Memory_, Original_);
    DeleteObject(Image_);
    Image_ = nullptr;
    Bits_ = nullptr;
    ImageWidth_ = 0;
    ImageHeight_ = 0;
    SetSize(ClientWidth_, ClientHeight_, scale);
    Reserve(TRect{0, 0, canvasWidth, canvasHeight});
    for (int y = 0; y < canvasHeight; ++y)
        for (int x = 0; x < canvasWidth; ++x)
            FillPixels(Bits_ + std::size_t(y) * scale * std::size_t(ImageWidth_) + std::size_t(x) * scale, ImageWidth_,
                       scale, scale, canvas[std::size_t(y) * std::size_t(canvasWidth) + std::size_t(x)]);
    Drawn_ = std::move(drawn);
    Batch_.Clear();
    InvalidateRect(Window_, nullptr, FALSE);
}

void TWindowSurface::SetBackground(TColor rgb)
{
    const HBRUSH brush = CreateSolidBrush(rgb);
    if (!brush)
        return;
    if (Background_)
        DeleteObject(Background_);
    Background_ = brush;
}

void TWindowSurface::Paint(HDC dc, const TRegion& area)
{
    WritePending();
    TRegion background = area.Copy();
    background.Subtract(DrawnRegion());
    if (!background.IsEmpty())
        FillRgn(dc, background.Handle(), Background_);
    TRegion shown = area.Copy();
    shown.Intersect(DrawnRegion());
    if (shown.IsEmpty() || !Bits_)
        return;
    // A clipping region is in device coordinates, the copy in logical ones.
    const int saved = SaveDC(dc);
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    OffsetRgn(shown.Handle(), origin.x, origin.y);
    ExtSelectClipRgn(dc, shown.Handle(), RGN_AND);
    OffsetRgn(shown.Handle(), -origin.x, -origin.y);
    const RECT box = shown.Box();
    BitBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, Memory_, box.left, box.top, SRCCOPY);
    RestoreDC(dc, saved);
}

} // namespace Vcl
