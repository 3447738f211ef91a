#pragma once
// The icons and type names of the save dialog's files, told by their names
// alone.
//
// Qt's file chooser asks for them on the main thread for every entry of each
// folder it lists, the folder its completer looks into as a path is typed
// included. Qt's own provider reads the first bytes of a file whose name
// says nothing, and the platform theme may too; in /proc that is
// /proc/kmsg, whose read waits for the kernel's next message, for good.
// This one opens no file: a file's type comes from its suffix, and a
// folder's or a pipe's from what its status says.

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace Vcl {

class TFileIconProvider final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeType TypeByName(const QFileInfo& info) const;

    QMimeDatabase Types_;
};

} // namespace Vcl
