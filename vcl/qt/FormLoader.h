#pragma once
// Streams a form's layout in from the resource named after its class in
// capitals (TForm1 reads TFORM1), creating components from the class registry.

#include "Classes.h"

#include <span>

namespace Vcl {

// Every class a layout may create by name.
std::span<const TClassInfo* const> RegisteredClasses();

// Throws EResNotFound when the program carries no such resource, and the
// reader's errors for a layout that cannot be used.
void ReadFormResource(TComponent& root);

class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

} // namespace Vcl
