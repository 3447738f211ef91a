#pragma once
// PNG files in standard C++: 8-bit RGB, compressed by one fixed-code deflate
// block whose matches look back one pixel and one row, which is what a
// drawing of flat rectangles repeats.

#include "vcl/components/PixelImage.h"

#include <string>

namespace Vcl {

// Throws Exception for an image with no pixels, or whose pixels do not fill it.
std::string PngFileBytes(const TPixelImage& image);

} // namespace Vcl
