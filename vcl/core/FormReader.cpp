/*
 * Turns a text layout into live components under an existing root. ReadComponent parses the whole
 * text into a tree, then walks it from the outside in: each object becomes a component, fills a
 * field of the root and gets its properties before its children are read. Events are bound to
 * methods of the root on the spot, while references to other components queue up in the TReader
 * until all of them exist. Any mismatch ends the load with an EReadError, so Loaded runs only
 * after everything has succeeded.
 */
#include "vcl/core/FormReader.h"

#include "vcl/core/PropertyValues.h"

#include <vector>

namespace Vcl {

namespace {

std::string Described(const TClassInfo& info) { return std::string(info.Name); }

// Applies the properties in the order of the text. A dotted name such as Font.Height is looked up
// whole, and a property written twice is set twice, since neither the parser nor this loop rejects
// repeats.
void ReadProperties(TComponent& instance, const TFormObject& object, TReader& reader)
{
    const TClassInfo& info = instance.ClassType();
    for (const TFormProperty& property : object.Properties) {
        const TPropInfo* prop = info.FindProperty(property.Name);
        if (!prop)
            throw EReadError(property.Line, property.Name, Described(info) + " has no property " + property.Name);
        prop->Set(instance, property, reader);
    }
}

// The first entry with the name wins. The entries are dereferenced unchecked, so none may be null.
const TClassInfo& FindClass(const TFormObject& object, std::span<const TClassInfo* const> classes)
{
    for (const TClassInfo* info : classes)
        if (info->Name == object.ClassName)
            return *info;
    throw EReadError(object.Line, object.ClassName, "unknown class " + object.ClassName);
}

// Every component of the layout, however deeply nested, is owned by the root
// and fills the root's field of its name; the object it stands in is its
// parent component. Holders come before what they hold in `loaded`, so that a
// control following its parent's font copies the parent's final one.
void ReadChild(TComponent& root, TComponent& holder, const TFormObject& object,
               std::span<const TClassInfo* const> classes, TReader& reader, std::vector<TComponent*>& loaded)
{
    const TClassInfo& rootClass = root.ClassType();
    const TClassInfo& info = FindClass(object, classes);
    // The root is exempt from CanHold; only nested holders are asked.
    if (&holder != &root && !holder.CanHold(info))
        throw EReadError(object.Line, object.Name, holder.Name() + " cannot hold component " + object.Name);
    if (root.FindComponent(object.Name))
        throw EReadError(object.Line, object.Name, "a second component named " + object.Name);
    const TFieldInfo* field = rootClass.FindField(object.Name);
    if (!field)
        throw EReadError(object.Line, object.Name, Described(rootClass) + " has no field " + object.Name);
    if (!info.InheritsFrom(field->FieldClass()))
        throw EReadError(object.Line, object.Name,
                         "field " + object.Name + " of " + Described(rootClass) + " holds a " +
                             Described(field->FieldClass()) + ", not a " + Described(info));

    // Creation waits until all the checks above have passed, so a rejected object leaves no
    // component behind. Loading comes before the name, parent and properties are set.
    TComponent* component = info.Create(&root);
    component->Loading();
    component->SetName(object.Name);
    component->SetParentComponent(&holder);
    field->Set(root, component);
    loaded.push_back(component);
    ReadProperties(*component, object, reader);
    for (const TFormObject& child : object.Children)
        ReadChild(root, *component, child, classes, reader, loaded);
}

// A field left empty would be a null pointer in the first event that uses it.
void CheckFieldsFilled(const TComponent& root, const TFormObject& tree)
{
    // Follows Parent up to the base class, so inherited fields must be filled too. A missing
    // component has no line of its own, hence the root's line in the error.
    for (const TClassInfo* info = &root.ClassType(); info; info = info->Parent)
        for (const TFieldInfo& field : info->Fields)
            if (!field.Get(root))
                throw EReadError(tree.Line, std::string(field.Name),
                                 "no component fills field " + std::string(field.Name) + " of " +
                                     Described(root.ClassType()));
}

} // namespace

// The reader's side of what it hands the property setters (Reader.h).
TNotifyEvent TReader::ReadEvent(const TFormProperty& property) const
{
    const std::string& name = ReadIdent(property);
    const TMethodInfo* method = Root_.ClassType().FindMethod(name);
    if (!method)
        throw EReadError(property.Value.Line, name,
                         Described(Root_.ClassType()) + " has no method " + name + " for " + property.Name);
    return method->Bind(Root_);
}

// The name may belong to a component further down the text, so only a request is stored. It keeps
// the address of `wanted`, which must outlive FixupReferences.
void TReader::ReadReference(const TFormProperty& property, const TClassInfo& wanted,
                            std::function<void(TComponent&)> set)
{
    Fixups_.push_back({ReadIdent(property), property.Name, property.Value.Line, &wanted, std::move(set)});
}

void TReader::FixupReferences()
{
    for (const TFixup& fixup : Fixups_) {
        TComponent* component = Root_.FindComponent(fixup.Name);
        if (!component)
            throw EReadError(fixup.Line, fixup.Name, "no component named " + fixup.Name + " for " + fixup.Property);
        if (!component->ClassType().InheritsFrom(*fixup.Wanted))
            throw EReadError(fixup.Line, fixup.Name,
                             fixup.Property + " names " + fixup.Name + ", a " + Described(component->ClassType()) +
                                 ", not a " + Described(*fixup.Wanted));
        fixup.Set(*component);
    }
    Fixups_.clear();
}

void ReadComponent(TComponent& root, std::string_view layout, std::span<const TClassInfo* const> classes)
{
    // A syntax error is thrown here, before the root has been touched.
    const TFormObject tree = ParseFormText(layout);
    const TClassInfo& rootClass = root.ClassType();
    if (tree.ClassName != rootClass.Name)
        throw EReadError(tree.Line, tree.ClassName,
                         "the layout is of class " + tree.ClassName + ", not " + Described(rootClass));

    // The root comes first, then each holder before its children: a root with Panel1 holding
    // Button1, followed by Label1, gives root, Panel1, Button1, Label1. Loaded is called in that
    // order.
    std::vector<TComponent*> loaded{&root};
    TReader reader(root);
    root.Loading();
    root.SetName(tree.Name);
    ReadProperties(root, tree, reader);
    for (const TFormObject& child : tree.Children)
        ReadChild(root, root, child, classes, reader, loaded);
    CheckFieldsFilled(root, tree);
    reader.FixupReferences();

    for (TComponent* component : loaded)
        component->Loaded();
}

} // namespace Vcl
