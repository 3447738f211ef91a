#include "vcl/components/FormResource.h"

#include "vcl/components/ClassRegistry.h"
#include "vcl/components/Platform.h"
#include "vcl/core/FormReader.h"

#include <string>

namespace Vcl {

void ReadFormResource(TComponent& root)
{
    std::string name(root.ClassType().Name);
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    std::string layout;
    switch (Platform().ReadResource(name, layout)) {
    case TResourceStatus::rsFound:
        break;
    case TResourceStatus::rsMissing:
        throw EResNotFound("resource " + name + " not found");
    case TResourceStatus::rsUnreadable:
        throw EResNotFound("resource " + name + " cannot be read");
    }
    ReadComponent(root, layout, RegisteredClasses());
}

} // namespace Vcl
