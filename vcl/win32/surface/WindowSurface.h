#pragma once
// The paint device behind a form's canvas: an image of the client area in
// device pixels (a DIB section) that keeps everything drawn on it, shown on
// the window by its paint handler. Nothing is erased before a draw, and a
// resize keeps what was drawn wherever the window still covers it; what a
// shrunk window no longer covers is forgotten and shows the background when
// the window grows again.
//
// The draws of one batch (everything drawn before control goes back to a
// message loop, the program's own or a modal one) reach the window together:
// the area the batch drew, exactly the union of its rectangles, is copied
// from the image onto the window's device context in one go. Outside a
// timer's tick the batch's first draw posts the window a message, which
// comes once the handler that drew has returned; inside a tick the surface,
// a listener of the ticks, holds the batch and hands it over as the tick
// ends, which under Wine saves the two requests to its server that posting
// and taking back the message cost on every tick.

#include "vcl/core/Graphics.h"
#include "vcl/win32/ticks/Ticks.h"
#include "vcl/win32/surface/GrowingRegion.h"
#include "vcl/win32/surface/Region.h"
#include "vcl/win32/system/WindowsApi.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Vcl {

class TWindowSurface final : public TPaintDevice, private TTickListener {
public:
    // The message the surface posts its window when a batch begins; the
    // window's procedure answers it with Present().
    static constexpr UINT PresentMessage = WM_APP + 1;

    TWindowSurface(HWND window, int scale, TTicks& ticks);
    ~TWindowSurface() override;
    TWindowSurface(const TWindowSurface&) = delete;
    TWindowSurface& operator=(const TWindowSurface&) = delete;

    // The client area, in the canvas's pixels.
    int Width() const override { return Width_; }
    int Height() const override { return Height_; }
    void FillRect(const TRect& rect, TColor color) override;
    // A bar (outline and inside of one colour) is one fill, cut once and its
    // colour asked once; any other rectangle goes through FillRect.
    void Rectangle(const TRect& rect, TColor pen, TColor brush) override;

    // Device pixels per canvas pixel.
    int Scale() const { return Scale_; }
    bool HasImage() const { return Bits_ != nullptr; }
    // The image's size in device pixels; 0 until the first draw.
    int ImageWidth() const { return ImageWidth_; }
    int ImageHeight() const { return ImageHeight_; }
    // A device pixel as 0x00BBGGRR, or nothing where nothing was drawn.
    std::optional<TColor> Pixel(int x, int y) const;
    // Every device pixel drawn on and not forgotten since.
    const TRegion& Drawn() const { return DrawnRegion(); }

    // The client area's size in device pixels, as the window reports it.
    void Resized(int width, int height);
    // The window moved to a screen of another scale factor: the image is
    // made again at the new one, each canvas pixel the same colour.
    void Rescale(int scale);
    // The background, 0x00BBGGRR, shown wherever nothing was drawn.
    void SetBackground(TColor rgb);

    // Paints `area` (device pixels of the client area) on `dc`: the drawn
    // pixels from the image, the background elsewhere. The device context
    // may have its origin moved (a control asking for the form's background
    // under it).
    void Paint(HDC dc, const TRegion& area);
    // The batch under way goes to the window.
    void Present();

private:
    void TickBegan() override { ++TickDepth_; }
    void TickEnded() override;
    // `rect` (canvas pixels, inside the client area) set to `pixel`.
    void Fill(const TRect& rect, std::uint32_t pixel);
    void Reserve(const TRect& rect);
    void PostPresent();
    void SetSize(int clientWidth, int clientHeight, int scale);
    // The fills of a batch are held back and written in bands of rows before
    // the image is read.
    void WritePending() const;
    // Every device pixel drawn on and not forgotten, the batch's included.
    TRegion& DrawnRegion() const;

    TTicks& Ticks_;
    // How many ticks are under way (more than one where a tick entered a
    // loop of the system's that ticks in turn).
    int TickDepth_ = 0;
    HWND Window_;
    int Scale_;
    int ClientWidth_ = 0;
    int ClientHeight_ = 0;
    // The client area in canvas pixels, kept rather than divided out for
    // every rectangle drawn.
    int Width_ = 0;
    int Height_ = 0;

    HDC Memory_ = nullptr; // holds the image, for copying it onto the window
    HBITMAP Image_ = nullptr;
    HGDIOBJ Original_ = nullptr;
    std::uint32_t* Bits_ = nullptr;
    mutable TPendingFills Pending_; // device pixels of the image
    int ImageWidth_ = 0;
    int ImageHeight_ = 0;
    // What was drawn before the batch under way; with it, once asked.
    mutable TRegion Drawn_;
    mutable bool BatchInDrawn_ = true;

    HBRUSH Background_ = nullptr;

    // The area the batch under way drew, device pixels, whether its message
    // is on its way, and whether it waits for the end of a tick instead.
    TGrowingRegion Batch_;
    bool PresentPosted_ = false;
    bool Held_ = false;
};

} // namespace Vcl
