/*
 * Passes pictures to the platform's clipboard through one shared object, created on first use.
 */
#include "vcl/components/Clipbrd.h"

#include "vcl/components/Platform.h"

namespace Vcl {

void TClipboard::Assign(const TPicture& picture) { Platform().SetClipboard(picture); }

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}

} // namespace Vcl
