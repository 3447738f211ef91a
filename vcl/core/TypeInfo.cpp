/*
 * Answers inheritance and name lookups by following Parent links from a class up to its root,
 * where Parent is null.
 */
#include "vcl/core/TypeInfo.h"

namespace Vcl {

bool TClassInfo::InheritsFrom(const TClassInfo& other) const
{
    // Classes are compared by address, not name, and a class inherits from itself.
    for (const TClassInfo* info = this; info; info = info->Parent)
        if (info == &other)
            return true;
    return false;
}

namespace {

// The member pointer picks which table to search; an entry in a derived class hides one of the
// same name in a base.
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

} // namespace Vcl
