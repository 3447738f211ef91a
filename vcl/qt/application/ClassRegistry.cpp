/*
 * Supplies the form reader with the component classes it may meet in a form resource, as a view of
 * a static array, so the span stays valid after the call.
 */
#include "vcl/qt/application/ClassRegistry.h"

#include "vcl/qt/Dialogs.h"
#include "vcl/qt/ExtCtrls.h"
#include "vcl/qt/Menus.h"
#include "vcl/qt/StdCtrls.h"

#include <array>

namespace Vcl {

std::span<const TClassInfo* const> RegisteredClasses()
{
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
