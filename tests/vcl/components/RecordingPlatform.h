#pragma once
// A platform part that shows nothing and writes down what the components ask
// of it, one line a call ("Edit1 SetBounds 0 64 1017 45"), so that the
// components' own rules can be checked without a display. What a user would
// do (click, choose a menu entry, let a timer tick, ask for a context menu)
// is done through the peers the tests reach by name.

#include "vcl/components/Platform.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

class TRecordingPlatform;

// What every recording peer keeps.
struct TPeerRecord {
    std::string Name;   // "Edit1": the kind and its number, in order of creation
    Vcl::TControlClient* Control = nullptr;
    Vcl::TButtonClient* Button = nullptr;
    Vcl::TTimerClient* Timer = nullptr;
    Vcl::TPopupMenuClient* Menu = nullptr;
    bool Running = false;   // a timer's
    int Interval = 0;
    std::string Text;   // an edit's
    std::vector<Vcl::TMenuEntry> Shown;   // a menu's entries last shown
};

class TRecordingPlatform final : public Vcl::TPlatform {
public:
    static TRecordingPlatform& Instance();

    // Forgets the calls and the peers, for the next test.
    void Reset();
    std::vector<std::string> Calls;
    // The calls since the last Take, and forgotten.
    std::vector<std::string> Take();

    // The peer made n-th of its kind, as named in the calls.
    TPeerRecord& Peer(const std::string& name);

    // What ShowError and Run do besides writing the call down.
    std::function<void(const std::string& title, const std::string& message)> OnShowError;
    std::function<void()> OnRun;
    // What the next save dialog returns.
    std::optional<Vcl::TSaveDialogResult> SaveDialogAnswer;
    std::optional<Vcl::TSaveDialogRequest> LastSaveDialog;
    // What WriteFileReplacing answers, and what it was given.
    std::string WriteFailure;
    std::map<std::string, std::string> Written;
    const Vcl::TPicture* Clipboard = nullptr;
    std::optional<Vcl::TPixelImage> LastEncoded;

    void Connect() override;
    bool Connected() const override { return Connected_; }
    void Disconnect() override;
    std::string ProgramName() const override { return "recording"; }
    Vcl::TResourceStatus ReadResource(std::string_view name, std::string& data) override;
    std::map<std::string, std::string> Resources;

    std::unique_ptr<Vcl::TFormPeer> CreateForm(Vcl::TControlClient& client) override;
    std::unique_ptr<Vcl::TButtonPeer> CreateButton(Vcl::TControlClient& control, Vcl::TButtonClient& button) override;
    std::unique_ptr<Vcl::TEditPeer> CreateEdit(Vcl::TControlClient& client) override;
    std::unique_ptr<Vcl::TTimerPeer> CreateTimer(Vcl::TTimerClient& client) override;
    std::unique_ptr<Vcl::TPopupMenuPeer> CreatePopupMenu(Vcl::TPopupMenuClient& client) override;

    void Run(Vcl::TFormPeer& mainForm) override;
    void ShowError(std::string_view title, std::string_view message) override;
    std::optional<Vcl::TSaveDialogResult> ExecuteSaveDialog(const Vcl::TSaveDialogRequest& request) override;
    void SetClipboard(const Vcl::TPicture& picture) override;
    Vcl::TColor ColorToRGB(Vcl::TColor color) const override;
    std::string EncodePng(const Vcl::TPixelImage& image) override;
    std::string WriteFileReplacing(const std::string& fileName, std::string_view data) override;
    // The Qt platform part's answer, what stands under the name deciding.
    std::string WhyNotReplaceable(const std::string& fileName) override;

    // Used by the peers.
    TPeerRecord& Add(const std::string& kind);
    void Record(std::string call) { Calls.push_back(std::move(call)); }

private:
    bool Connected_ = false;
    std::map<std::string, int> Counts_;
    std::map<std::string, std::unique_ptr<TPeerRecord>> Peers_;
};

} // namespace TestSupport
