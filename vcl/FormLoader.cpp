/*
 * Fills a component from the layout stored in the program's Qt resources under its class name. The
 * name is put in capitals, the resource read whole, and the text handed to ReadComponent with the
 * classes a layout may create.
 */
#include "FormLoader.h"

#include "ExtCtrls.h"
#include "FormReader.h"
#include "StdCtrls.h"

#include <QFile>

#include <array>

namespace Vcl {

std::span<const TClassInfo* const> RegisteredClasses()
{
    static const std::array<const TClassInfo*, 3> Classes{
        &TEdit::StaticClassInfo(),
        &TButton::StaticClassInfo(),
        &TTimer::StaticClassInfo(),
    };
    return Classes;
}

void ReadFormResource(TComponent& root)
{
    std::string name(root.ClassType().Name);
    // A class TForm1 is looked up as :/TFORM1.
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    QFile resource(QStringLiteral(":/") + QString::fromStdString(name));
    if (!resource.open(QIODevice::ReadOnly))
        throw EResNotFound("resource " + name + " not found");
    // Has to outlive the call below, which gets only a view of it.
    const QByteArray layout = resource.readAll();
    ReadComponent(root, std::string_view(layout.constData(), static_cast<std::size_t>(layout.size())),
                  RegisteredClasses());
}

} // namespace Vcl
