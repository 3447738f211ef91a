#pragma once
// What the form reader knows of a class: its name, its base, how to create it
// by name, and the names it publishes — properties a layout may set, and for a
// form class the fields the layout fills and the methods its events bind to.
// Standard C++ only.
//
// A class declares its class information with VCL_DECLARE_CLASS in its body
// and defines it once with VCL_DEFINE_CLASS, which spells the class name the
// layout uses exactly once:
//
//   VCL_DEFINE_CLASS(TEdit, TWinControl, .Create = &CreateInstance<TEdit>, .Properties = EditProperties)
//
// Each published property is one line, its value reader and its setter:
//
//   Property<AsInt<0, MostCoordinate>, &TControl::SetWidth>("Width"),

#include <functional>
#include <span>
#include <string_view>
#include <type_traits>

namespace Vcl {

class TObject;
class TComponent;
class TReader;
struct TFormProperty;

using TNotifyEvent = std::function<void(TObject* Sender)>;

struct TPropInfo {
    std::string_view Name; // dotted names stay whole: "Font.Height"
    void (*Set)(TComponent& instance, const TFormProperty& property, TReader& reader);
};

struct TClassInfo;

struct TFieldInfo {
    std::string_view Name;
    const TClassInfo& (*FieldClass)();
    void (*Set)(TComponent& root, TComponent* component); // component is of FieldClass
    TComponent* (*Get)(const TComponent& root);
};

struct TMethodInfo {
    std::string_view Name;
    TNotifyEvent (*Bind)(TComponent& root);
};

struct TClassInfo {
    std::string_view Name;
    const TClassInfo* Parent = nullptr;
    TComponent* (*Create)(TComponent* owner) = nullptr; // null for classes not created by name
    std::span<const TPropInfo> Properties = {};
    std::span<const TFieldInfo> Fields = {};
    std::span<const TMethodInfo> Methods = {};

    bool InheritsFrom(const TClassInfo& other) const;
    // Each searches this class first, then its bases.
    const TPropInfo* FindProperty(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;
    const TMethodInfo* FindMethod(std::string_view name) const;
};

// In the body of every class below TObject.
#define VCL_DECLARE_CLASS                                                                                              \
public:                                                                                                                \
    const ::Vcl::TClassInfo& ClassType() const override;                                                               \
    static const ::Vcl::TClassInfo& StaticClassInfo();

// Defines what VCL_DECLARE_CLASS declares. After the class and its base come
// the other members of TClassInfo as designated initializers, in their order:
// .Create, .Properties, .Fields, .Methods; each may be left out.
#define VCL_DEFINE_CLASS(Class, Base, ...)                                                                             \
    const ::Vcl::TClassInfo& Class::StaticClassInfo()                                                                  \
    {                                                                                                                  \
        static const ::Vcl::TClassInfo info{.Name = #Class, .Parent = &Base::StaticClassInfo(), __VA_ARGS__};          \
        return info;                                                                                                   \
    }                                                                                                                  \
    const ::Vcl::TClassInfo& Class::ClassType() const { return StaticClassInfo(); }

// Creation by name for the class registry: new T(owner), owned by owner.
template <class T>
TComponent* CreateInstance(TComponent* owner)
{
    return new T(owner);
}

// The one way the layer turns a component into the class its class
// information names: the reader only ever hands a component to the tables of
// its own class or a base, so the class is known to be right.
template <class T>
T& ComponentAs(TComponent& component)
{
    return static_cast<T&>(component);
}

template <class T>
const T& ComponentAs(const TComponent& component)
{
    return static_cast<const T&>(component);
}

// The class a setter belongs to: a member function of it, or a function
// taking it first.
template <class Setter>
struct TSetterTraits;

template <class Class, class Value>
struct TSetterTraits<void (Class::*)(Value)> {
    using TClass = Class;
};

template <class Class, class Value>
struct TSetterTraits<void (*)(Class&, Value)> {
    using TClass = Class;
};

// A published property: `Value::Read(property, reader)` reads the layout's
// value (see PropertyValues.h) and `Setter` puts it into the component.
template <class Value, auto Setter>
constexpr TPropInfo Property(std::string_view name)
{
    using Class = typename TSetterTraits<decltype(Setter)>::TClass;
    return {name, [](TComponent& instance, const TFormProperty& property, TReader& reader) {
                std::invoke(Setter, ComponentAs<Class>(instance), Value::Read(property, reader));
            }};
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
                ComponentAs<Root>(root).*Field = &ComponentAs<Component>(*component);
            },
            [](const TComponent& root) -> TComponent* { return ComponentAs<Root>(root).*Field; }};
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
                Root* form = &ComponentAs<Root>(root);
                return [form](TObject* sender) { (form->*Method)(sender); };
            }};
}

#define VCL_PUBLISHED_FIELD(Class, Name) ::Vcl::PublishField<&Class::Name>(#Name)
#define VCL_PUBLISHED_METHOD(Class, Name) ::Vcl::PublishMethod<&Class::Name>(#Name)

} // namespace Vcl
