#pragma once
// The controls a form layout puts on its form, as one table read from the
// layout itself with the program's own parser: what each platform's window
// suite checks its native controls against (place, class, text, font), so
// that a change of the layout is a change of every suite's expectation.

#include "tests/support/LayoutText.h"
#include "vcl/core/FormText.h"

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace TestSupport {

struct TLaidOutControl {
    std::string Name; // "Edit1"
    std::string ClassName; // "TEdit"
    TLayoutBounds Bounds;
    // What the control shows: a button's Caption, a field's Text.
    std::string Text;
    std::string AccessibleName; // empty when the layout gives none
    std::string AccessibleDescription;
    int FontHeight = 0; // Font.Height: negative, a character height in pixels
    int TabOrder = 0;
    bool IsEdit() const { return ClassName == "TEdit"; }
    // What a screen reader names it: its accessible name, else a button's caption.
    const std::string& SpokenName() const { return AccessibleName.empty() && !IsEdit() ? Text : AccessibleName; }
    friend std::ostream& operator<<(std::ostream& os, const TLaidOutControl& control) { return os << control.Name; }
};

namespace LaidOutDetail {

inline const Vcl::TFormProperty* Find(const Vcl::TFormObject& object, std::string_view name)
{
    for (const Vcl::TFormProperty& property : object.Properties)
        if (property.Name == name)
            return &property;
    return nullptr;
}

inline std::string StringOf(const Vcl::TFormObject& object, std::string_view name)
{
    const Vcl::TFormProperty* property = Find(object, name);
    const auto* text = property ? std::get_if<std::string>(&property->Value.Value) : nullptr;
    return text ? *text : std::string();
}

inline int IntegerOf(const Vcl::TFormObject& object, std::string_view name)
{
    const Vcl::TFormProperty* property = Find(object, name);
    const auto* value = property ? std::get_if<std::int64_t>(&property->Value.Value) : nullptr;
    if (!value)
        ADD_FAILURE() << object.Name << " has no integer " << name;
    return value ? static_cast<int>(*value) : 0;
}

} // namespace LaidOutDetail

// The root's controls (objects with a rectangle), in the layout's order.
inline std::vector<TLaidOutControl> LaidOutControls(std::string_view layout)
{
    using namespace LaidOutDetail;
    const Vcl::TFormObject form = Vcl::ParseFormText(layout);
    const std::map<std::string, TLayoutBounds> bounds = LayoutBounds(layout);
    std::vector<TLaidOutControl> controls;
    for (const Vcl::TFormObject& child : form.Children) {
        const auto placed = bounds.find(child.Name);
        if (placed == bounds.end())
            continue;
        TLaidOutControl control;
        control.Name = child.Name;
        control.ClassName = child.ClassName;
        control.Bounds = placed->second;
        control.Text = StringOf(child, child.ClassName == "TEdit" ? "Text" : "Caption");
        control.AccessibleName = StringOf(child, "AccessibleName");
        control.AccessibleDescription = StringOf(child, "AccessibleDescription");
        control.FontHeight = IntegerOf(child, "Font.Height");
        control.TabOrder = IntegerOf(child, "TabOrder");
        controls.push_back(control);
    }
    return controls;
}

// The text the layout gives the control `name` (a field's Text, a button's Caption).
inline std::string LaidOutText(std::string_view layout, std::string_view name)
{
    for (const TLaidOutControl& control : LaidOutControls(layout))
        if (control.Name == name)
            return control.Text;
    ADD_FAILURE() << "the layout has no control " << name;
    return {};
}

// The form's own Caption.
inline std::string LaidOutCaption(std::string_view layout)
{
    return LaidOutDetail::StringOf(Vcl::ParseFormText(layout), "Caption");
}

} // namespace TestSupport
