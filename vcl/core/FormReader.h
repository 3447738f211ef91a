#pragma once
// Streams a form layout into an existing component: the root object's
// properties go to the component itself, each nested object becomes a new
// component created by class name, owned by the root and stored in the root's
// published field of the same name, and events bind to the root's published
// methods. An object nested deeper (a menu's items) has the object it stands
// in as its parent component, which must be able to hold it; a property that
// names a component is set once every component exists. Standard C++ only;
// the classes a layout may create are passed in.
//
// Every name the program does not have — class, property, field, method — and
// every value of the wrong kind throws EReadError naming the line and the name.

#include "vcl/core/Classes.h"
#include "vcl/core/FormText.h"
#include "vcl/core/TypeInfo.h"

#include <span>
#include <string_view>

namespace Vcl {

void ReadComponent(TComponent& root, std::string_view layout, std::span<const TClassInfo* const> classes);

} // namespace Vcl
