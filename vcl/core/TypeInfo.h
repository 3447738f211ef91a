#pragma once
// What the form loader knows of a class: its name, its base, how to create it
// by name, and the names it publishes — properties a layout may set, and for a
// form class the fields the layout fills and the methods its events bind to.
// Standard C++ only.

#include "FormStream.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vcl {

class TObject;
class TComponent;
class TReader;

using TNotifyEvent = std::function<void(TObject* Sender)>;

struct TPropInfo {
    std::string_view Name;   // dotted names stay whole: "Font.Height"
    void (*Set)(TComponent& instance, const TFormProperty& property, TReader& reader);
};

struct TClassInfo;

struct TFieldInfo {
    std::string_view Name;
    const TClassInfo& (*FieldClass)();
    void (*Set)(TComponent& root, TComponent* component);   // component is of FieldClass
    TComponent* (*Get)(const TComponent& root);
};

struct TMethodInfo {
    std::string_view Name;
    TNotifyEvent (*Bind)(TComponent& root);
};

struct TClassInfo {
    std::string_view Name;
    const TClassInfo* Parent;
    TComponent* (*Create)(TComponent* owner);   // null for classes not created by name
    std::span<const TPropInfo> Properties;
    std::span<const TFieldInfo> Fields;
    std::span<const TMethodInfo> Methods;

    bool InheritsFrom(const TClassInfo& other) const;
    // Each searches this class first, then its bases.
    const TPropInfo* FindProperty(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;
    const TMethodInfo* FindMethod(std::string_view name) const;
};

// Defines Class::StaticClassInfo() and Class::ClassType(), which the class
// declares, so that the name a layout gives the class is its own, spelt once.
// Create is null for a class that layouts do not create by name.
#define VCL_DEFINE_CLASS(Class, Base, Create, Properties)                                      \
    const ::Vcl::TClassInfo& Class::StaticClassInfo()                                          \
    {                                                                                          \
        static const ::Vcl::TClassInfo info{#Class, &Base::StaticClassInfo(), Create, Properties, {}, {}}; \
        return info;                                                                           \
    }                                                                                          \
    const ::Vcl::TClassInfo& Class::ClassType() const { return StaticClassInfo(); }

// Creation by name for the class registry: new T(owner), owned by owner.
template <class T>
TComponent* CreateInstance(TComponent* owner)
{
    return new T(owner);
}

// Published fields and methods of a form class, each spelt once:
//   VCL_PUBLISHED_FIELD(TForm1, Edit1), VCL_PUBLISHED_METHOD(TForm1, Button1Click)
template <auto Field>
struct TFieldTraits;

template <class Root, class Component, Component* Root::*Field>
struct TFieldTraits<Field> {
    using TRoot = Root;
    using TComponentClass = Component;
};

template <auto Field>
constexpr TFieldInfo PublishField(std::string_view name)
{
    using Traits = TFieldTraits<Field>;
    using Root = typename Traits::TRoot;
    using Component = typename Traits::TComponentClass;
    return {name, &Component::StaticClassInfo,
            [](TComponent& root, TComponent* component) {
                static_cast<Root&>(root).*Field = static_cast<Component*>(component);
            },
            [](const TComponent& root) -> TComponent* { return static_cast<const Root&>(root).*Field; }};
}

template <auto Method>
struct TMethodTraits;

template <class Root, void (Root::*Method)(TObject*)>
struct TMethodTraits<Method> {
    using TRoot = Root;
};

template <auto Method>
constexpr TMethodInfo PublishMethod(std::string_view name)
{
    using Root = typename TMethodTraits<Method>::TRoot;
    return {name, [](TComponent& root) -> TNotifyEvent {
                Root* form = &static_cast<Root&>(root);
                return [form](TObject* sender) { (form->*Method)(sender); };
            }};
}

#define VCL_PUBLISHED_FIELD(Class, Name) ::Vcl::PublishField<&Class::Name>(#Name)
#define VCL_PUBLISHED_METHOD(Class, Name) ::Vcl::PublishMethod<&Class::Name>(#Name)

// The value of an enum-like property and the name a layout gives it.
template <class T>
struct TIdentValue {
    T Value;
    std::string_view Name;
};

// Reading a property's value as the type the property needs. Each throws
// EReadError naming the property's line and name when the value is of another
// kind or out of range.
std::int64_t ReadInteger(const TFormProperty& property, std::int64_t min, std::int64_t max);
int ReadInt(const TFormProperty& property, int min, int max);
const std::string& ReadString(const TFormProperty& property);
bool ReadBoolean(const TFormProperty& property);
const std::string& ReadIdent(const TFormProperty& property);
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

} // namespace Vcl
