#include "vcl/qt/SaveDialog.h"

#include "vcl/components/Dialogs.h"
#include "vcl/qt/FileIconProvider.h"
#include "vcl/qt/QtBridge.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace Vcl {

namespace {

// Qt reads a filter's patterns from the parentheses that end it; a
// description that shows them already is kept as it is.
QString QtFilter(const TFileFilter& filter)
{
    QStringList patterns;
    for (const std::string& pattern : filter.Patterns)
        patterns << ToQString(pattern);
    const QString joined = patterns.join(QLatin1Char(' '));
    const QString description = ToQString(filter.Description);
    if (description.endsWith(QStringLiteral("(") + joined + QStringLiteral(")")))
        return description;
    return description + QStringLiteral(" (") + joined + QStringLiteral(")");
}

} // namespace

std::optional<TSaveDialogResult> ExecuteQtSaveDialog(const TSaveDialogRequest& request)
{
    // Made before the dialog, which only borrows it. Given once Qt's own
    // widgets exist (the option makes them) and before anything is named in
    // them or the first folder's entries come in: no entry is looked into.
    TFileIconProvider icons;
    QFileDialog dialog(QApplication::activeWindow(), ToQString(request.Title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);

    QStringList names;
    for (const TFileFilter& filter : request.Filters)
        names << QtFilter(filter);
    const auto suffixFor = [&](const QString& chosen) {
        const qsizetype index = names.indexOf(chosen);
        const std::string suffix =
            index >= 0 ? SuffixOf(request.Filters[static_cast<std::size_t>(index)]) : std::string();
        return ToQString(suffix.empty() ? request.DefaultExt : suffix);
    };
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        dialog.selectNameFilter(names.value(static_cast<qsizetype>(request.FilterIndex)));
    }
    dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected,
                     [&](const QString& chosen) { dialog.setDefaultSuffix(suffixFor(chosen)); });
    // Before the name: a name with a folder of its own opens that one.
    if (!request.InitialDir.empty())
        dialog.setDirectory(ToQString(request.InitialDir));
    if (!request.FileName.empty())
        dialog.selectFile(ToQString(request.FileName));

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    TSaveDialogResult result;
    result.FileName = dialog.selectedFiles().front().toStdString();
    const qsizetype index = names.indexOf(dialog.selectedNameFilter());
    result.FilterIndex = index >= 0 ? static_cast<std::size_t>(index) : request.Filters.size();
    return result;
}

std::string UserPicturesFolder()
{
    for (const QStandardPaths::StandardLocation location :
         {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation, QStandardPaths::HomeLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder.toStdString();
    }
    return {};
}

} // namespace Vcl
