#pragma once
// The colours a form layout may name, and reading a colour property.
// Standard C++ only.

#include "Graphics.h"
#include "TypeInfo.h"

#include <span>

namespace Vcl {

// System colours: the low byte is the index the window system's palette is
// looked up by.
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clBtnText = clSystemColor | 18;

std::span<const TIdentValue<TColor>> ColorNames();

// A colour is one of ColorNames() or a plain 0x00BBGGRR integer.
TColor ReadColor(const TFormProperty& property);

} // namespace Vcl
