/*
 * Loads a form's layout from the resource named after its class.
 */
#include "vcl/components/FormResource.h"

#include "vcl/components/ClassRegistry.h"
#include "vcl/components/Platform.h"
#include "vcl/core/FormReader.h"

#include <string>

namespace Vcl {

void ReadFormResource(TComponent& root)
{
    std::string name(root.ClassType().Name);
    // Changes only a to z, so the resource name does not depend on the locale.
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    ReadComponent(root, Platform().ReadResource(name), RegisteredClasses());
}

} // namespace Vcl
