#pragma once
// Where a form's layout comes from: the program's resource named after the
// form's class in capitals (TForm1 reads TFORM1), streamed into the form with
// the classes of the class registry.

#include "vcl/components/Platform.h"
#include "vcl/core/Classes.h"

namespace Vcl {

// Throws EResNotFound when the program carries no such resource, and the
// reader's errors for a layout that cannot be used.
void ReadFormResource(TComponent& root);

} // namespace Vcl
