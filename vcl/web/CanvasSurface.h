#pragma once
// The form's canvas in the browser: an image of the client area in device
// pixels (what the canvas draws on, kept whatever the page does) and the
// <canvas> element that shows it.
//
// The fills of a batch are held back (TPendingFills) and written into the
// image in bands of rows before the image is read: shown, copied into a
// resized or rescaled image, or a pixel asked.
//
// What one event or tick drew reaches the element once it is over: only its
// dirty rectangle is put from the image (a scroll tick's is the band under
// the drawing, a fraction of the canvas). Measured in Chromium, that costs
// the browser about what a page drawing the same band with fillRect costs;
// showing a scroll step as a copy of the canvas onto itself, cut to the
// step's rectangles, cost 1.6 times that, as the browser then takes a
// snapshot of the whole canvas every tick (bench/PERFORMANCE.md).

#include "vcl/core/Graphics.h"
#include "vcl/web/Dom.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace Vcl::Web {

class TCanvasSurface final : public TPaintDevice {
public:
    // `scale` device pixels a canvas pixel (1 or more).
    TCanvasSurface(val canvas, int scale);

    int Width() const override { return Width_; }
    int Height() const override { return Height_; }
    int Scale() const { return Scale_; }
    void FillRect(const TRect& rect, TColor color) override;

    // The client area's new size in canvas pixels: what was drawn stays where
    // it still lies inside, the rest shows `background`.
    void Resize(int width, int height, TColor background);
    // Device pixels a canvas pixel from now on (the page was zoomed, or went
    // to another screen): what was drawn stays, each canvas pixel's block
    // drawn again at the new size.
    void SetScale(int scale);
    // Shows what was drawn since the last call.
    void Present();
    // A device pixel of the image, bytes R G B A; 0 outside it.
    std::uint32_t Pixel(int x, int y) const;

private:
    // The element sized anew to the image, which clears it: all of it is put again.
    void SizeElement();
    void WritePending() const;

    val Canvas_;
    val Context_;
    int Scale_;
    int Width_ = 0;
    int Height_ = 0;
    std::unique_ptr<std::uint32_t[]> Pixels_; // device pixels, bytes R G B A
    std::size_t PixelCount_ = 0;
    mutable TPendingFills Pending_; // device pixels of the image
    TRect Dirty_; // canvas pixels
    // The one pixel value of the whole image while nothing has been drawn on
    // it: shown by a fill rather than megabytes of equal pixels.
    std::optional<std::uint32_t> Blank_;
};

// Device pixels per CSS pixel the page is drawn at: the browser's
// devicePixelRatio rounded down to a whole number, 1 to MostPageScale.
constexpr int MostPageScale = 8;
int PageScale();

// The pixel value of a colour: the system colours resolved, fully opaque.
std::uint32_t PixelOf(TColor color);

} // namespace Vcl::Web
