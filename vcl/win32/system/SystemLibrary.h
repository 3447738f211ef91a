#pragma once
// Functions of a system library loaded when first needed rather than with the
// program.

#include "vcl/win32/system/WindowsApi.h"

namespace Vcl {

// The function `name` of `module` as its own type, or null. GetProcAddress
// answers with a pointer of a generic function type; going through
// void (*)() on the way says the conversion is meant.
template <typename TFunction>
TFunction* SystemFunction(HMODULE module, const char* name)
{
    return reinterpret_cast<TFunction*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace Vcl
