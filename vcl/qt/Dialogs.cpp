/*
 * Asks the user where to save, with Qt's file dialog filled from the component's properties.
 * Execute turns the filter string into Qt name filters, preselects one of them and the file name,
 * and keeps the default suffix in step with the filter chosen. On acceptance the path and the
 * filter's index go back into the properties; a cancelled dialog leaves them as they were.
 */
#include "vcl/qt/Dialogs.h"

#include "vcl/core/PropertyValues.h"
#include "vcl/qt/QtBridge.h"

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace Vcl {

namespace {

struct TFilter {
    QString Description;
    QStringList Patterns;
};

// Splits "PNG|*.png|Web|*.htm;*.html" into two filters, the second with two patterns. A last
// description without a pattern part is dropped.
std::vector<TFilter> ParseFilter(const std::string& filter)
{
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    std::vector<TFilter> filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back({parts[i], parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)});
    return filters;
}

// Qt reads a filter's patterns from the parentheses that end it; a
// description that shows them already is kept as it is.
QString QtFilter(const TFilter& filter)
{
    const QString patterns = filter.Patterns.join(QLatin1Char(' '));
    if (filter.Description.endsWith(QStringLiteral("(") + patterns + QStringLiteral(")")))
        return filter.Description;
    return filter.Description + QStringLiteral(" (") + patterns + QStringLiteral(")");
}

// "*.png" gives "png"; patterns that leave the suffix open give none.
QString SuffixOf(const TFilter& filter)
{
    // Dots are kept out of the captured part, so "*.tar.gz" gives no suffix, and neither does
    // "*.*".
    static const QRegularExpression single(QStringLiteral("^\\*\\.([^*?\\[\\].]+)$"));
    if (filter.Patterns.size() != 1)
        return {};
    const QRegularExpressionMatch match = single.match(filter.Patterns.front());
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

TSaveDialog::TSaveDialog(TComponent* owner) : TComponent(owner) {}

bool TSaveDialog::Execute()
{
    QFileDialog dialog(QApplication::activeWindow(), ToQString(Title_));
    // Qt's own chooser rather than the desktop's: it behaves the same on every
    // desktop, and without one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative one: it is set when ofOverwritePrompt is absent.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (Options_ & ofOverwritePrompt) == 0);

    const std::vector<TFilter> filters = ParseFilter(Filter_);
    QStringList names;
    for (const TFilter& filter : filters)
        names << QtFilter(filter);
    // The filter's own suffix wins and DefaultExt_ is the fallback, also when there are no
    // filters. Of two filters with the same text the first is found.
    const auto suffixFor = [&](const QString& chosen) {
        const qsizetype index = names.indexOf(chosen);
        const QString suffix = index >= 0 ? SuffixOf(filters[static_cast<std::size_t>(index)]) : QString();
        return suffix.isEmpty() ? ToQString(DefaultExt_) : suffix;
    };
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        // FilterIndex_ counts from 1: with three filters, 0 selects the first and 9 the third.
        dialog.selectNameFilter(names.value(std::clamp(FilterIndex_, 1, static_cast<int>(names.size())) - 1));
    }
    dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
    // Picking another filter changes the suffix that is added to a name typed without one.
    QObject::connect(&dialog, &QFileDialog::filterSelected,
                     [&](const QString& chosen) { dialog.setDefaultSuffix(suffixFor(chosen)); });
    if (!FileName_.empty())
        dialog.selectFile(ToQString(FileName_));

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName_ = dialog.selectedFiles().front().toStdString();
    // Back to counting from 1; without a match the old index stays.
    if (const qsizetype index = names.indexOf(dialog.selectedNameFilter()); index >= 0)
        FilterIndex_ = static_cast<int>(index) + 1;
    return true;
}

namespace {

constexpr std::array<TIdentValue<TOpenOptions>, 1> OpenOptions{{
    {ofOverwritePrompt, "ofOverwritePrompt"},
}};

// Indexes of 0 or past the last filter are accepted here, as Execute clamps them.
constexpr int MostFilterIndex = std::numeric_limits<int>::max();

const TPropInfo SaveDialogProperties[] = {
    Property<AsString, &TSaveDialog::SetDefaultExt>("DefaultExt"),
    Property<AsString, &TSaveDialog::SetFileName>("FileName"),
    Property<AsString, &TSaveDialog::SetFilter>("Filter"),
    Property<AsInt<0, MostFilterIndex>, &TSaveDialog::SetFilterIndex>("FilterIndex"),
    Property<AsSet<OpenOptionNames>, &TSaveDialog::SetOptions>("Options"),
    Property<AsString, &TSaveDialog::SetTitle>("Title"),
};

} // namespace

std::span<const TIdentValue<TOpenOptions>> OpenOptionNames() { return OpenOptions; }

VCL_DEFINE_CLASS(TSaveDialog, TComponent, .Create = &CreateInstance<TSaveDialog>, .Properties = SaveDialogProperties)

} // namespace Vcl
