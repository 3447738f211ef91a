/*
 * Turns the embedded form text into one TProgramLayout, built at the first request and handed out
 * by reference from then on. Parse makes the object tree, looks up the form's direct children and
 * copies their values out, so the result keeps nothing of the tree, which is gone when Parse
 * returns. A required object or property that is absent throws instead of falling back to a
 * default.
 */
#include "bench/ProgramLayout.h"

#include "bench/ProgramLayoutText.h"
#include "vcl/core/FormText.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <variant>

namespace Bench {

namespace {

// The first child of that name wins, and deeper levels are not searched. The reference points into
// form, which must outlive it.
const Vcl::TFormObject& Child(const Vcl::TFormObject& form, std::string_view name)
{
    for (const Vcl::TFormObject& child : form.Children)
        if (child.Name == name)
            return child;
    throw Vcl::Exception("the layout has no object " + std::string(name) + " in " + form.Name);
}

const Vcl::TFormValue* Find(const Vcl::TFormObject& object, std::string_view name)
{
    for (const Vcl::TFormProperty& property : object.Properties)
        if (property.Name == name)
            return &property.Value;
    return nullptr;
}

// T must be the very type the value holds, as nothing is converted: a number asked for as a string
// throws just as an absent property does.
template <class T>
const T& Get(const Vcl::TFormObject& object, std::string_view name)
{
    const Vcl::TFormValue* value = Find(object, name);
    const T* typed = value ? std::get_if<T>(&value->Value) : nullptr;
    if (!typed)
        throw Vcl::Exception("the layout gives " + object.Name + " no " + std::string(name) +
                             " of the kind a floor needs");
    return *typed;
}

int Number(const Vcl::TFormObject& object, std::string_view name)
{
    return static_cast<int>(Get<std::int64_t>(object, name));
}

TControlLayout Read(const Vcl::TFormObject& object, std::string_view textProperty)
{
    TControlLayout control;
    control.Name = object.Name;
    control.Left = Number(object, "Left");
    control.Top = Number(object, "Top");
    control.Width = Number(object, "Width");
    control.Height = Number(object, "Height");
    // The sign is turned: a Font.Height of -13 gives 13 pixels.
    control.FontPixels = -Number(object, "Font.Height");
    control.Text = Get<std::string>(object, textProperty);
    // An absent TabOrder leaves 0, but one of another type still throws.
    if (Find(object, "TabOrder"))
        control.TabOrder = Number(object, "TabOrder");
    return control;
}

TProgramLayout Parse()
{
    const Vcl::TFormObject form = Vcl::ParseFormText(ProgramLayoutText);
    TProgramLayout layout;
    layout.Form = Read(form, "Caption");
    layout.Edit1 = Read(Child(form, "Edit1"), "Text");
    layout.Edit2 = Read(Child(form, "Edit2"), "Text");
    layout.Button1 = Read(Child(form, "Button1"), "Caption");
    layout.Button2 = Read(Child(form, "Button2"), "Caption");
    layout.Button3 = Read(Child(form, "Button3"), "Caption");
    layout.TimerInterval = Number(Child(form, "Timer1"), "Interval");
    return layout;
}

} // namespace

std::vector<const TControlLayout*> TProgramLayout::InTabOrder() const
{
    std::vector<const TControlLayout*> controls{&Edit1, &Edit2, &Button1, &Button2, &Button3};
    // Stable, so controls with equal TabOrder keep the order listed above.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const TControlLayout* a, const TControlLayout* b) { return a->TabOrder < b->TabOrder; });
    return controls;
}

const TProgramLayout& ProgramLayout()
{
    // If Parse throws, the static stays uninitialised and the next call parses again.
    static const TProgramLayout layout = Parse();
    return layout;
}

} // namespace Bench
