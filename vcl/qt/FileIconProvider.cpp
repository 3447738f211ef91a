#include "vcl/qt/FileIconProvider.h"

#include <QFileInfo>

namespace Vcl {

QMimeType TFileIconProvider::TypeByName(const QFileInfo& info) const
{
    return Types_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

QIcon TFileIconProvider::icon(const QFileInfo& info) const
{
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    const QMimeType type = TypeByName(info);
    QIcon themed = QIcon::fromTheme(type.iconName());
    if (themed.isNull())
        themed = QIcon::fromTheme(type.genericIconName());
    return themed.isNull() ? icon(File) : themed;
}

QString TFileIconProvider::type(const QFileInfo& info) const
{
    // Only a regular file's type would be read from its content; the rest Qt
    // tells from the status it already has.
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType type = TypeByName(info);
    return type.comment().isEmpty() ? type.name() : type.comment();
}

} // namespace Vcl
