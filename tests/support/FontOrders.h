#pragma once
// Edits of the program's layout that leave Edit2 with or without a font of
// its own, ParentFont before or after it, and the font each must end with:
// one table for the program's own suite (what the components make of it) and
// each platform's (what the field's window shows).

#include "tests/support/LayoutText.h"

#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// One change to a property of Edit2; without a value, the property is
// taken out (and setting it again puts it last).
struct TPropertyEdit {
    std::string Property;
    std::optional<std::string> Value;
};

struct TFontOrder {
    const char* Name;
    std::vector<TPropertyEdit> Edit2Edits;
    bool ParentFont;
    int PixelSize;
    bool Bold;
};

// The form's font is this many pixels in every case, so that what a field
// inherits differs from the default font and from the field's own 32 pixels.
inline constexpr int FontOrderFormPixels = 15;

inline std::vector<TPropertyEdit> Then(std::vector<TPropertyEdit> edits, const std::vector<TPropertyEdit>& more)
{
    edits.insert(edits.end(), more.begin(), more.end());
    return edits;
}

// Edit2's own font, which the program's layout gives it in full.
inline const std::vector<TPropertyEdit> WithoutOwnFont{
    {"Font.Charset", {}}, {"Font.Color", {}}, {"Font.Height", {}}, {"Font.Name", {}}, {"Font.Style", {}}};

inline const TFontOrder FontOrders[] = {
    {"OwnFontThenParentFontFalse", {}, false, 32, false},
    {"OwnFontBold", {{"Font.Style", "[fsBold]"}}, false, 32, true},
    {"OwnFontThenParentFontTrue",
     {{"Font.Charset", {}}, {"Font.Color", {}}, {"Font.Name", {}}, {"Font.Style", {}}, {"ParentFont", "True"}},
     true,
     FontOrderFormPixels,
     false},
    // A font property after ParentFont = True changes the parent's font, not
    // the default one, and ends ParentFont.
    {"ParentFontTrueThenStyle", Then(WithoutOwnFont, {{"ParentFont", "True"}, {"Font.Style", "[fsBold]"}}), false,
     FontOrderFormPixels, true},
    {"NoFontAtAll", Then(WithoutOwnFont, {{"ParentFont", {}}}), true, FontOrderFormPixels, false},
};

// The layout with the form's font at FontOrderFormPixels and Edit2's edits made.
inline TLayoutText FontOrderLayout(const std::string& layout, const TFontOrder& order)
{
    TLayoutText text(layout);
    text.Set("Form1", "Font.Height", "-" + std::to_string(FontOrderFormPixels));
    for (const TPropertyEdit& edit : order.Edit2Edits) {
        if (edit.Value)
            text.Set("Edit2", edit.Property, *edit.Value);
        else
            text.Remove("Edit2", edit.Property);
    }
    return text;
}

} // namespace TestSupport
