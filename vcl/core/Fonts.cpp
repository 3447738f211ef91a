/*
 * Provides the names a layout uses for character sets and styles, and the font setters, which
 * store a value and then report it through OnChange.
 */
#include "vcl/core/Fonts.h"

#include <array>
#include <utility>

namespace Vcl {

namespace {

constexpr std::array<TIdentValue<TFontCharset>, 6> Charsets{{
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
}};

// Each style is a bit of its own, so bold with italic is 1 | 2 = 3.
constexpr std::array<TIdentValue<TFontStyles>, 4> Styles{{
    {fsBold, "fsBold"},
    {fsItalic, "fsItalic"},
    {fsUnderline, "fsUnderline"},
    {fsStrikeOut, "fsStrikeOut"},
}};

} // namespace

std::span<const TIdentValue<TFontCharset>> CharsetNames() { return Charsets; }
std::span<const TIdentValue<TFontStyles>> FontStyleNames() { return Styles; }

// Change() does not compare, so setting the value a font already has is reported too.
void TFont::SetName(std::string name) { Change(Name_, std::move(name)); }
void TFont::SetHeight(int height) { Change(Height_, height); }
void TFont::SetCharset(TFontCharset charset) { Change(Charset_, charset); }
void TFont::SetColor(TColor color) { Change(Color_, color); }
void TFont::SetStyle(TFontStyles style) { Change(Style_, style); }

void TFont::Assign(const TFont& other)
{
    // Copied past the setters, so that OnChange runs once and not five times. OnChange itself is
    // not copied: each font keeps its own listener.
    Name_ = other.Name_;
    Height_ = other.Height_;
    Charset_ = other.Charset_;
    Color_ = other.Color_;
    Style_ = other.Style_;
    Changed();
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

} // namespace Vcl
