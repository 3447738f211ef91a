#include "FormReader.h"

#include "PropertyValues.h"

#include <vector>

namespace Vcl {

namespace {

std::string Described(const TClassInfo& info) { return std::string(info.Name); }

void ReadProperties(TComponent& instance, const TFormObject& object, TReader& reader)
{
    const TClassInfo& info = instance.ClassType();
    for (const TFormProperty& property : object.Properties) {
        const TPropInfo* prop = info.FindProperty(property.Name);
        if (!prop)
            throw EReadError(property.Line, property.Name,
                             Described(info) + " has no property " + property.Name);
        prop->Set(instance, property, reader);
    }
}

const TClassInfo& FindClass(const TFormObject& object, std::span<const TClassInfo* const> classes)
{
    for (const TClassInfo* info : classes)
        if (info->Name == object.ClassName)
            return *info;
    throw EReadError(object.Line, object.ClassName, "unknown class " + object.ClassName);
}

TComponent& ReadChild(TComponent& root, const TFormObject& object, std::span<const TClassInfo* const> classes,
                      TReader& reader)
{
    const TClassInfo& rootClass = root.ClassType();
    const TClassInfo& info = FindClass(object, classes);
    if (root.FindComponent(object.Name))
        throw EReadError(object.Line, object.Name, "a second component named " + object.Name);
    const TFieldInfo* field = rootClass.FindField(object.Name);
    if (!field)
        throw EReadError(object.Line, object.Name,
                         Described(rootClass) + " has no field " + object.Name);
    if (!info.InheritsFrom(field->FieldClass()))
        throw EReadError(object.Line, object.Name,
                         "field " + object.Name + " of " + Described(rootClass) + " holds a " +
                             Described(field->FieldClass()) + ", not a " + Described(info));
    if (!object.Children.empty())
        throw EReadError(object.Children.front().Line, object.Children.front().Name,
                         object.Name + " cannot hold component " + object.Children.front().Name);

    TComponent* component = info.Create(&root);
    component->Loading();
    component->SetName(object.Name);
    component->SetParentComponent(&root);
    field->Set(root, component);
    ReadProperties(*component, object, reader);
    return *component;
}

// A field left empty would be a null pointer in the first event that uses it.
void CheckFieldsFilled(const TComponent& root, const TFormObject& tree)
{
    for (const TClassInfo* info = &root.ClassType(); info; info = info->Parent)
        for (const TFieldInfo& field : info->Fields)
            if (!field.Get(root))
                throw EReadError(tree.Line, std::string(field.Name),
                                 "no component fills field " + std::string(field.Name) + " of " +
                                     Described(root.ClassType()));
}

} // namespace

TNotifyEvent TReader::ReadEvent(const TFormProperty& property) const
{
    const std::string& name = ReadIdent(property);
    const TMethodInfo* method = Root_.ClassType().FindMethod(name);
    if (!method)
        throw EReadError(property.Value.Line, name,
                         Described(Root_.ClassType()) + " has no method " + name + " for " + property.Name);
    return method->Bind(Root_);
}

void ReadComponent(TComponent& root, std::string_view layout, std::span<const TClassInfo* const> classes)
{
    const TFormObject tree = ParseFormText(layout);
    const TClassInfo& rootClass = root.ClassType();
    if (tree.ClassName != rootClass.Name)
        throw EReadError(tree.Line, tree.ClassName,
                         "the layout is of class " + tree.ClassName + ", not " + Described(rootClass));

    // Holders before what they hold, so that a control following its
    // parent's font copies the parent's final one.
    std::vector<TComponent*> loaded{&root};
    loaded.reserve(tree.Children.size() + 1);
    TReader reader(root);
    root.Loading();
    root.SetName(tree.Name);
    ReadProperties(root, tree, reader);
    for (const TFormObject& child : tree.Children)
        loaded.push_back(&ReadChild(root, child, classes, reader));
    CheckFieldsFilled(root, tree);

    for (TComponent* component : loaded)
        component->Loaded();
}

} // namespace Vcl
