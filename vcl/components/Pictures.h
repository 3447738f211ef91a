#pragma once
// A picture of part of a canvas, made by running the code that drew it there
// once more onto two devices of its own: a bitmap in the window's device
// pixels (PNG) and a vector picture (SVG). Both have a white background
// wherever the drawing leaves the area bare.

#include "vcl/components/Platform.h"
#include "vcl/core/Graphics.h"
#include "vcl/core/SysUtils.h"

#include <functional>
#include <string>

namespace Vcl {

// A file name whose suffix names no picture format the layer writes.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

class TPicture {
public:
    using TDraw = std::function<void(TCanvas&)>;

    // `area` is the part of the canvas the picture shows, and `scale` the
    // device pixels per canvas pixel of the bitmap (1 or more).
    TPicture(const TRect& area, int scale, const TDraw& draw);

    int Width() const { return Width_; } // canvas pixels
    int Height() const { return Height_; }
    const std::string& Png() const { return Png_; }
    const std::string& Svg() const { return Svg_; }
    // The bitmap the PNG holds.
    const TPixelImage& Bitmap() const { return Bitmap_; }

    // Writes the form that the name's suffix gives: .png or .svg, in any case.
    // An existing file is replaced only once the new one is completely
    // written, so a failure leaves it as it was. Throws EInvalidGraphic for
    // any other suffix and EFCreateError when the file cannot be written.
    void SaveToFile(const std::string& fileName) const;

private:
    int Width_;
    int Height_;
    TPixelImage Bitmap_;
    std::string Png_;
    std::string Svg_;
};

} // namespace Vcl
