#pragma once
// A layout's font as a GDI font, at a scale factor: a negative height is the
// character height in pixels and a positive one the cell height, as
// CreateFontW takes them, both times the scale.

#include "vcl/core/Fonts.h"
#include "vcl/win32/system/WindowsApi.h"

namespace Vcl {

class TFontHandle {
public:
    TFontHandle() = default;
    TFontHandle(const TFont& font, int scale);
    ~TFontHandle();
    TFontHandle(TFontHandle&& other) noexcept;
    TFontHandle& operator=(TFontHandle&& other) noexcept;
    TFontHandle(const TFontHandle&) = delete;
    TFontHandle& operator=(const TFontHandle&) = delete;

    HFONT Handle() const { return Font_; }

private:
    HFONT Font_ = nullptr;
};

} // namespace Vcl
