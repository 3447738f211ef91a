#include "vcl/win32/system/FontHandle.h"

#include "vcl/win32/system/WideText.h"

#include <array>
#include <string_view>
#include <utility>

namespace Vcl {

namespace {

// Faces of older Windows desktops that are bitmap fonts, drawn only at a few
// sizes (MS Sans Serif up to 24 points) and blocky when scaled, by the
// outline faces Windows itself puts in their place for dialogs. Where the
// outline face is missing (under Wine), the family picks the system's
// sans-serif or serif face, as on Linux.
struct TFaceAlias {
    std::string_view Name;
    const wchar_t* Face;
    BYTE Family;
};

constexpr std::array<TFaceAlias, 2> FaceAliases{{
    {"MS Sans Serif", L"Microsoft Sans Serif", FF_SWISS},
    {"MS Serif", L"Times New Roman", FF_ROMAN},
}};

} // namespace

TFontHandle::TFontHandle(const TFont& font, int scale)
{
    // LOGFONT holds a face name of at most 31 characters; a longer one is no
    // face the system has, and the system's default face shows instead.
    std::wstring face = WideText(font.Name());
    BYTE pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    for (const TFaceAlias& alias : FaceAliases)
        if (alias.Name == font.Name()) {
            face = alias.Face;
            pitchAndFamily = VARIABLE_PITCH | alias.Family;
        }
    if (face.size() >= LF_FACESIZE)
        face.clear();
    // Heights are at most a few thousand pixels (the layout's limit), so the
    // product stays far inside int.
    const int height = font.Height() * scale;
    Font_ =
        CreateFontW(height, 0, 0, 0, (font.Style() & fsBold) != 0 ? FW_BOLD : FW_NORMAL, (font.Style() & fsItalic) != 0,
                    (font.Style() & fsUnderline) != 0, (font.Style() & fsStrikeOut) != 0, font.Charset(),
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitchAndFamily, face.c_str());
}

TFontHandle::~TFontHandle()
{
    if (Font_)
        DeleteObject(Font_);
}

TFontHandle::TFontHandle(TFontHandle&& other) noexcept : Font_(std::exchange(other.Font_, nullptr)) {}

TFontHandle& TFontHandle::operator=(TFontHandle&& other) noexcept
{
    if (this != &other) {
        if (Font_)
            DeleteObject(Font_);
        Font_ = std::exchange(other.Font_, nullptr);
    }
    return *this;
}

} // namespace Vcl
