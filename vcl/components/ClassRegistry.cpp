/*
 * Supplies the fixed table of component classes that ReadFormResource passes to the form reader.
 */
#include "vcl/components/ClassRegistry.h"

#include "vcl/components/Dialogs.h"
#include "vcl/components/ExtCtrls.h"
#include "vcl/components/Menus.h"
#include "vcl/components/StdCtrls.h"

#include <array>

namespace Vcl {

std::span<const TClassInfo* const> RegisteredClasses()
{
    // Static because the returned span only points into the array, which must outlive the call.
    static const std::array Classes{
        &TEdit::StaticClassInfo(),      &TButton::StaticClassInfo(),   &TTimer::StaticClassInfo(),
        &TPopupMenu::StaticClassInfo(), &TMenuItem::StaticClassInfo(), &TSaveDialog::StaticClassInfo(),
    };
    return Classes;
}

} // namespace Vcl
