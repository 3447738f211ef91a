/*
 * Lists the component classes that RegisteredClasses offers, as pointers to their class
 * descriptions.
 */
#include "ClassRegistry.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <array>

namespace Vcl {

std::span<const TClassInfo* const> RegisteredClasses()
{
    // Static, because the returned span only points into this array.
    static const std::array Classes{
        &TEdit::StaticClassInfo(),
        &TButton::StaticClassInfo(),
        &TTimer::StaticClassInfo(),
        &TPopupMenu::StaticClassInfo(),
        &TMenuItem::StaticClassInfo(),
        &TSaveDialog::StaticClassInfo(),
    };
    return Classes;
}

} // namespace Vcl
