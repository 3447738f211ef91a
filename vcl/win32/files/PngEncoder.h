#pragma once
// PNG files through the system's imaging component (WIC).

#include "vcl/components/Platform.h"

#include <string>

namespace Vcl {

// The image as a PNG file's bytes, its resolution 96 dots per inch times
// the image's scale. Throws Exception when it cannot be encoded.
std::string EncodePngFile(const TPixelImage& image);

} // namespace Vcl
