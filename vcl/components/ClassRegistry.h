#pragma once
// Every class a layout may create by name, listed once.

#include "vcl/core/TypeInfo.h"

#include <span>

namespace Vcl {

std::span<const TClassInfo* const> RegisteredClasses();

} // namespace Vcl
