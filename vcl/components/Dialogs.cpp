/*
 * Turns a save dialog's properties into a platform request and stores the answer back in them.
 * Both Execute forms build the request with Request and finish in Take, which updates FileName and
 * FilterIndex only when a file was chosen. One reports through a callback whenever the answer
 * comes; the other needs it before the platform call returns. The property table at the end lets a
 * layout set the same fields by name.
 */
#include "vcl/components/Dialogs.h"

#include "vcl/core/Events.h"
#include "vcl/core/PropertyValues.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <utility>

namespace Vcl {

namespace {

// The parts are views into the caller's text and last only as long as it does. "a;;b" gives "a",
// "", "b", or just "a", "b" with skipEmpty.
std::vector<std::string_view> Split(std::string_view text, char separator, bool skipEmpty)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find(separator);
        const std::string_view part = text.substr(0, end);
        if (!part.empty() || !skipEmpty)
            parts.push_back(part);
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

} // namespace

std::vector<TFileFilter> ParseFilter(std::string_view filter)
{
    // Empty parts are kept here, since dropping one would shift every later description and
    // pattern pair.
    const std::vector<std::string_view> parts = Split(filter, '|', false);
    std::vector<TFileFilter> filters;
    // Stops before a last description that has no patterns: "A|*.a|B" splits into three parts, and
    // at i = 2 the test 3 < 3 fails, leaving one filter.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        TFileFilter& added = filters.emplace_back();
        added.Description = parts[i];
        for (const std::string_view pattern : Split(parts[i + 1], ';', true))
            added.Patterns.emplace_back(pattern);
    }
    return filters;
}

std::string SuffixOf(const TFileFilter& filter)
{
    if (filter.Patterns.size() != 1)
        return {};
    const std::string_view pattern = filter.Patterns.front();
    // Needs at least one character after "*.", so a bare "*." gives no suffix.
    if (pattern.size() < 3 || pattern.substr(0, 2) != "*.")
        return {};
    const std::string_view suffix = pattern.substr(2);
    // A further dot or wildcard leaves the suffix open: "*.tar.gz" and "*.*" both give an empty
    // string.
    if (suffix.find_first_of("*?[].") != std::string_view::npos)
        return {};
    return std::string(suffix);
}

TSaveDialog::TSaveDialog(TComponent* owner) : TComponent(owner) {}

TSaveDialog::~TSaveDialog() = default;

TSaveDialogRequest TSaveDialog::Request() const
{
    TSaveDialogRequest request;
    request.Title = Title_;
    request.Filters = ParseFilter(Filter_);
    // With no filters the upper bound would be 0, below the lower bound of 1, which std::clamp
    // does not allow. With three filters, FilterIndex 0 becomes 0 in the request and 5 becomes 2.
    if (!request.Filters.empty())
        request.FilterIndex =
            static_cast<std::size_t>(std::clamp(FilterIndex_, 1, static_cast<int>(request.Filters.size())) - 1);
    request.DefaultExt = DefaultExt_;
    request.FileName = FileName_;
    request.InitialDir = InitialDir_;
    request.OverwritePrompt = (Options_ & ofOverwritePrompt) != 0;
    return request;
}

bool TSaveDialog::Take(const std::optional<TSaveDialogResult>& chosen, std::size_t filters)
{
    if (!chosen)
        return false;
    FileName_ = chosen->FileName;
    // The answer counts from 0 and the property from 1, so 1 is stored as 2. An index outside the
    // filters sent leaves FilterIndex as it was.
    if (chosen->FilterIndex < filters)
        FilterIndex_ = static_cast<int>(chosen->FilterIndex) + 1;
    return true;
}

// The platform's answer may come after this dialog is gone (with its form):
// it is dropped then. A second answer is dropped too.
void TSaveDialog::Execute(std::function<void(bool chosen)> done)
{
    const TSaveDialogRequest request = Request();
    const std::weak_ptr<TSaveDialog*> self = Self_;
    auto answered = std::make_shared<bool>(false);
    Platform().ExecuteSaveDialog(request, [self, answered, done = std::move(done),
                                           filters = request.Filters.size()](std::optional<TSaveDialogResult> chosen) {
        const std::shared_ptr<TSaveDialog*> dialog = self.lock();
        // The exchange marks the request answered and tells whether it already was, in one step.
        if (!dialog || std::exchange(*answered, true))
            return;
        // Stored before `done` runs, so the handler already sees the new FileName and FilterIndex.
        const bool taken = (*dialog)->Take(chosen, filters);
        if (!done)
            return;
        try {
            done(taken);
        } catch (...) {
            HandleEventException(*dialog);
        }
    });
}

bool TSaveDialog::Execute()
{
    const TSaveDialogRequest request = Request();
    // Kept by the answer, which may come after this returns.
    struct TAnswer {
        bool Given = false;
        std::optional<TSaveDialogResult> Chosen;
    };
    // Shared with the callback, so an answer arriving after the throw below still writes to live
    // memory.
    auto answer = std::make_shared<TAnswer>();
    Platform().ExecuteSaveDialog(request, [answer](std::optional<TSaveDialogResult> chosen) {
        if (std::exchange(answer->Given, true))
            return;
        answer->Chosen = std::move(chosen);
    });
    // Given tells a cancelled dialog, which answers with no file, from one that has not answered
    // yet.
    if (!answer->Given)
        throw Exception("the save dialog cannot wait for the user here: the answer comes later, to Execute's callback");
    return Take(answer->Chosen, request.Filters.size());
}

namespace {

constexpr std::array<TIdentValue<TOpenOptions>, 1> OpenOptions{{
    {ofOverwritePrompt, "ofOverwritePrompt"},
}};

constexpr int MostFilterIndex = std::numeric_limits<int>::max();

const TPropInfo SaveDialogProperties[] = {
    Property<AsString, &TSaveDialog::SetDefaultExt>("DefaultExt"),
    Property<AsString, &TSaveDialog::SetFileName>("FileName"),
    Property<AsString, &TSaveDialog::SetFilter>("Filter"),
    Property<AsInt<0, MostFilterIndex>, &TSaveDialog::SetFilterIndex>("FilterIndex"),
    Property<AsString, &TSaveDialog::SetInitialDir>("InitialDir"),
    Property<AsSet<OpenOptionNames>, &TSaveDialog::SetOptions>("Options"),
    Property<AsString, &TSaveDialog::SetTitle>("Title"),
};

} // namespace

std::span<const TIdentValue<TOpenOptions>> OpenOptionNames() { return OpenOptions; }

VCL_DEFINE_CLASS(TSaveDialog, TComponent, .Create = &CreateInstance<TSaveDialog>, .Properties = SaveDialogProperties)

} // namespace Vcl
