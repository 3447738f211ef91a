#include "TypeInfo.h"

#include <limits>
#include <variant>

namespace Vcl {

bool TClassInfo::InheritsFrom(const TClassInfo& other) const
{
    for (const TClassInfo* info = this; info; info = info->Parent)
        if (info == &other)
            return true;
    return false;
}

namespace {

template <class T>
const T* FindNamed(const TClassInfo* info, std::span<const T> TClassInfo::*table, std::string_view name)
{
    for (; info; info = info->Parent)
        for (const T& entry : info->*table)
            if (entry.Name == name)
                return &entry;
    return nullptr;
}

} // namespace

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const
{
    return FindNamed(this, &TClassInfo::Properties, name);
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const
{
    return FindNamed(this, &TClassInfo::Fields, name);
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const
{
    return FindNamed(this, &TClassInfo::Methods, name);
}

void BadValue(const TFormProperty& property, const std::string& what)
{
    throw EReadError(property.Value.Line, property.Name,
                     "invalid value for property " + property.Name + ": " + what);
}

std::int64_t ReadInteger(const TFormProperty& property, std::int64_t min, std::int64_t max)
{
    const auto* value = std::get_if<std::int64_t>(&property.Value.Value);
    if (!value)
        BadValue(property, "expected an integer");
    if (*value < min || *value > max)
        BadValue(property, std::to_string(*value) + " is outside " + std::to_string(min) + ".." +
                               std::to_string(max));
    return *value;
}

int ReadInt(const TFormProperty& property, int min, int max)
{
    return static_cast<int>(ReadInteger(property, min, max));
}

const std::string& ReadString(const TFormProperty& property)
{
    const auto* value = std::get_if<std::string>(&property.Value.Value);
    if (!value)
        BadValue(property, "expected a quoted string");
    return *value;
}

const std::string& ReadIdent(const TFormProperty& property)
{
    const auto* value = std::get_if<TFormIdent>(&property.Value.Value);
    if (!value)
        BadValue(property, "expected a name");
    return value->Name;
}

bool ReadBoolean(const TFormProperty& property)
{
    static constexpr TIdentValue<bool> Booleans[] = {{false, "False"}, {true, "True"}};
    return ReadEnum<bool>(property, Booleans);
}

} // namespace Vcl
