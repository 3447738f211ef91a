#include "ClassRegistry.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <array>

namespace Vcl {

std::span<const TClassInfo* const> RegisteredClasses()
{
    static const std::array Classes{
        &TEdit::StaticClassInfo(),
        &TButton::StaticClassInfo(),
        &TTimer::StaticClassInfo(),
    };
    return Classes;
}

} // namespace Vcl
