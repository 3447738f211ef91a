#pragma once
// The font a control shows its text in, as the form layout describes it.
// Standard C++ only; the controls turn it into the window system's font.

#include "vcl/core/Colors.h"
#include "vcl/core/IdentValue.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

namespace Vcl {

using TFontCharset = std::uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset EASTEUROPE_CHARSET = 238;
constexpr TFontCharset RUSSIAN_CHARSET = 204;
constexpr TFontCharset OEM_CHARSET = 255;

using TFontStyles = std::uint8_t; // bits of the styles below
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

std::span<const TIdentValue<TFontCharset>> CharsetNames();
std::span<const TIdentValue<TFontStyles>> FontStyleNames();

class TFont {
public:
    const std::string& Name() const { return Name_; }
    void SetName(std::string name);
    // Negative: the character height in pixels; positive: the cell height,
    // leading included; 0: the system's default size.
    int Height() const { return Height_; }
    void SetHeight(int height);
    TFontCharset Charset() const { return Charset_; }
    void SetCharset(TFontCharset charset);
    TColor Color() const { return Color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return Style_; }
    void SetStyle(TFontStyles style);

    void Assign(const TFont& other);
    friend bool operator==(const TFont& a, const TFont& b)
    {
        return a.Name_ == b.Name_ && a.Height_ == b.Height_ && a.Charset_ == b.Charset_ && a.Color_ == b.Color_ &&
               a.Style_ == b.Style_;
    }

    std::function<void()> OnChange;

private:
    void Changed();
    template <class T>
    void Change(T& member, T value)
    {
        member = std::move(value);
        Changed();
    }

    std::string Name_ = "MS Sans Serif";
    int Height_ = -11;
    TFontCharset Charset_ = DEFAULT_CHARSET;
    TColor Color_ = clWindowText;
    TFontStyles Style_ = 0;
};

} // namespace Vcl
