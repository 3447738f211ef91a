#pragma once
// Reading a property's value from a layout as the type its setter takes:
// integers in a range, strings, booleans, names from a table (colours,
// charsets), sets of names (font styles) and events. Each throws EReadError
// naming the property's line and name when the value is of another kind or
// out of range. Standard C++ only.
//
// The As… types are the value readers of Property<> (TypeInfo.h).

#include "vcl/core/Colors.h"
#include "vcl/core/FormText.h"
#include "vcl/core/IdentValue.h"
#include "vcl/core/Reader.h"
#include "vcl/core/TypeInfo.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <variant>

namespace Vcl {

std::int64_t ReadInteger(const TFormProperty& property, std::int64_t min, std::int64_t max);
int ReadInt(const TFormProperty& property, int min, int max);
const std::string& ReadString(const TFormProperty& property);
bool ReadBoolean(const TFormProperty& property);
const std::string& ReadIdent(const TFormProperty& property);
// A colour is one of ColorNames() or a plain 0x00BBGGRR integer.
TColor ReadColor(const TFormProperty& property);
[[noreturn]] void BadValue(const TFormProperty& property, const std::string& what);

template <class T>
T ReadEnum(const TFormProperty& property, std::span<const TIdentValue<T>> table)
{
    const std::string& name = ReadIdent(property);
    for (const auto& entry : table)
        if (entry.Name == name)
            return entry.Value;
    BadValue(property, "'" + name + "' is not one of its values");
}

// A set such as [fsBold, fsItalic] as the bits of its members' values.
template <class T>
T ReadSet(const TFormProperty& property, std::span<const TIdentValue<T>> table)
{
    const auto* set = std::get_if<TFormSet>(&property.Value.Value);
    if (!set)
        BadValue(property, "expected a set such as []");
    T bits{};
    for (const std::string& item : set->Items) {
        const auto* found = static_cast<const TIdentValue<T>*>(nullptr);
        for (const auto& entry : table)
            if (entry.Name == item)
                found = &entry;
        if (!found)
            BadValue(property, "'" + item + "' is not one of its members");
        bits = static_cast<T>(bits | found->Value);
    }
    return bits;
}

template <int Min, int Max>
struct AsInt {
    static int Read(const TFormProperty& property, TReader&) { return ReadInt(property, Min, Max); }
};

struct AsString {
    static const std::string& Read(const TFormProperty& property, TReader&) { return ReadString(property); }
};

struct AsBoolean {
    static bool Read(const TFormProperty& property, TReader&) { return ReadBoolean(property); }
};

struct AsColor {
    static TColor Read(const TFormProperty& property, TReader&) { return ReadColor(property); }
};

// Table is a function returning the (value, "name") pairs.
template <auto Table>
struct AsEnum {
    static auto Read(const TFormProperty& property, TReader&) { return ReadEnum(property, Table()); }
};

template <auto Table>
struct AsSet {
    static auto Read(const TFormProperty& property, TReader&) { return ReadSet(property, Table()); }
};

// The root's published method that the value names.
struct AsEvent {
    static TNotifyEvent Read(const TFormProperty& property, TReader& reader) { return reader.ReadEvent(property); }
};

// A property naming another component of the layout, of class Component:
// the setter is given it once every component of the layout exists.
template <class Component, auto Setter>
constexpr TPropInfo ReferenceProperty(std::string_view name)
{
    using Class = typename TSetterTraits<decltype(Setter)>::TClass;
    return {name, [](TComponent& instance, const TFormProperty& property, TReader& reader) {
                Class* target = &ComponentAs<Class>(instance);
                reader.ReadReference(property, Component::StaticClassInfo(), [target](TComponent& component) {
                    std::invoke(Setter, *target, &ComponentAs<Component>(component));
                });
            }};
}

} // namespace Vcl
