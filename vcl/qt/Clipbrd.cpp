/*
 * Puts a picture on the clipboard as PNG and SVG at once, so a pasting program can pick either.
 */
#include "vcl/qt/Clipbrd.h"

#include "vcl/qt/Pictures.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QMimeData>

namespace Vcl {

void TClipboard::Assign(const TPicture& picture)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), QByteArray::fromStdString(picture.Png()));
    data->setData(QStringLiteral("image/svg+xml"), QByteArray::fromStdString(picture.Svg()));
    // The clipboard takes the data over.
    QApplication::clipboard()->setMimeData(data);
}

TClipboard* Clipboard()
{
    // Made at the first call and shared; callers must not delete it.
    static TClipboard clipboard;
    return &clipboard;
}

} // namespace Vcl
