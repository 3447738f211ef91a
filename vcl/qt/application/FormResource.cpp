#include "vcl/qt/application/FormResource.h"

#include "vcl/qt/application/ClassRegistry.h"
#include "vcl/core/FormReader.h"
#include "vcl/qt/QtBridge.h"

#include <QResource>

namespace Vcl {

void ReadFormResource(TComponent& root)
{
    std::string name(root.ClassType().Name);
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // Straight from the resource, without a file device's buffering and copy.
    const QResource resource(QStringLiteral(":/") + ToQString(name));
    if (!resource.isValid())
        throw EResNotFound("resource " + name + " not found");
    // Null for a folder of resources, and for data that does not unpack.
    const QByteArray layout = resource.uncompressedData();
    if (layout.isNull())
        throw EResNotFound("resource " + name + " cannot be read");
    ReadComponent(root, std::string_view(layout.constData(), static_cast<std::size_t>(layout.size())),
                  RegisteredClasses());
}

} // namespace Vcl
