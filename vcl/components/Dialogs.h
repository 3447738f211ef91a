#pragma once
// The save dialog: a component with no window until Execute shows the
// window system's file chooser.

#include "vcl/components/Platform.h"
#include "vcl/core/Classes.h"
#include "vcl/core/IdentValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vcl {

using TOpenOptions = std::uint8_t;
// Choosing a file that exists asks first whether to replace it.
constexpr TOpenOptions ofOverwritePrompt = 1;

class TSaveDialog : public TComponent {
public:
    explicit TSaveDialog(TComponent* owner);
    ~TSaveDialog() override;

    // Pairs of a description and its patterns, all separated by '|':
    // "PNG picture (*.png)|*.png|SVG picture (*.svg)|*.svg".
    const std::string& Filter() const { return Filter_; }
    void SetFilter(std::string filter) { Filter_ = std::move(filter); }
    // 1-based: the filter chosen when the dialog opens, and after Execute()
    // the one the user last chose.
    int FilterIndex() const { return FilterIndex_; }
    void SetFilterIndex(int index) { FilterIndex_ = index; }
    // Added, with its dot, to a name typed without a suffix when the chosen
    // filter names no single suffix of its own ("*.png" does).
    const std::string& DefaultExt() const { return DefaultExt_; }
    void SetDefaultExt(std::string extension) { DefaultExt_ = std::move(extension); }
    const std::string& Title() const { return Title_; }
    void SetTitle(std::string title) { Title_ = std::move(title); }
    TOpenOptions Options() const { return Options_; }
    void SetOptions(TOpenOptions options) { Options_ = options; }
    // The file chosen (UTF-8), or the one the dialog proposes when it opens.
    const std::string& FileName() const { return FileName_; }
    void SetFileName(std::string name) { FileName_ = std::move(name); }
    // The folder the dialog opens in (UTF-8), unless FileName names one;
    // empty leaves it to the system.
    const std::string& InitialDir() const { return InitialDir_; }
    void SetInitialDir(std::string folder) { InitialDir_ = std::move(folder); }

    // Shows the dialog; `done` is told, once, whether the user chose a file
    // (FileName and FilterIndex are then the ones chosen), which may be
    // after this returns. An exception escaping `done` is shown as any
    // event handler's is.
    void Execute(std::function<void(bool chosen)> done);
    // Shows the dialog and waits; true once the user has chosen a file.
    // Throws Exception where the platform cannot wait for the user.
    bool Execute();

    VCL_DECLARE_CLASS

private:
    TSaveDialogRequest Request() const;
    bool Take(const std::optional<TSaveDialogResult>& chosen, std::size_t filters);

    // What a late answer finds, as long as the dialog is there.
    std::shared_ptr<TSaveDialog*> Self_ = std::make_shared<TSaveDialog*>(this);
    std::string Filter_;
    int FilterIndex_ = 1;
    std::string DefaultExt_;
    std::string Title_;
    TOpenOptions Options_ = 0;
    std::string FileName_;
    std::string InitialDir_;
};

std::span<const TIdentValue<TOpenOptions>> OpenOptionNames();

// "PNG picture (*.png)|*.png|SVG picture (*.svg)|*.svg" as its pairs; several
// patterns of one filter are separated by ';'. A description without its
// patterns is left as it is.
std::vector<TFileFilter> ParseFilter(std::string_view filter);
// "*.png" gives "png"; patterns that leave the suffix open give none.
std::string SuffixOf(const TFileFilter& filter);

} // namespace Vcl
