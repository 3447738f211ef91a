#pragma once
// A platform part that shows nothing and writes down what the components ask
// of it, one line a call ("Edit1 SetBounds 0 64 1017 45"), so that the
// components' own rules can be checked without a display. What a user would
// do (click, choose a menu entry, let a timer tick, ask for a context menu)
// is done through the peers the tests reach by name.

#include "vcl/components/Platform.h"
#include "vcl/components/StandardServices.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

class TRecordingPlatform;

// What every recording peer keeps.
struct TPeerRecord {
    std::string Name; // "Edit1": the kind and its number, in order of creation
    Vcl::TControlClient* Control = nullptr;
    Vcl::TButtonClient* Button = nullptr;
    Vcl::TTimerClient* Timer = nullptr;
    Vcl::TPopupMenuClient* Menu = nullptr;
    bool Running = false; // a timer's
    int Interval = 0;
    std::string Text; // an edit's
    std::vector<Vcl::TMenuEntry> Shown; // a menu's entries last shown
};

// PNG and files as the recording platform fakes them; what stands under a
// name is the standard services' answer, the file system deciding.
class TRecordingServices final : public Vcl::TStandardServices {
public:
    explicit TRecordingServices(TRecordingPlatform& platform) : Platform_(platform) {}
    std::string EncodePng(const Vcl::TPixelImage& image) override;
    void WriteFileReplacing(const std::string& fileName, std::string_view data) override;
    std::string PicturesFolder() override;

private:
    TRecordingPlatform& Platform_;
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
    // As a host that owns the loop does: Run returns at once and keeps its
    // `ended` here, error boxes stay up until the test dismisses them, and the
    // save dialog answers after it returns.
    bool HostOwnsLoop = false;
    std::function<void()> Ended;
    std::vector<std::function<void()>> ErrorBoxes;
    Vcl::TSaveDialogDone PendingSaveDialog;
    // What the next save dialog answers.
    std::optional<Vcl::TSaveDialogResult> SaveDialogAnswer;
    std::optional<Vcl::TSaveDialogRequest> LastSaveDialog;
    // What WriteFileReplacing answers, and what it was given.
    std::string WriteFailure;
    std::map<std::string, std::string> Written;
    // Where the user keeps pictures, as the services answer.
    std::string PicturesFolder = "/home/user/Pictures";
    const Vcl::TPicture* Clipboard = nullptr;
    std::optional<Vcl::TPixelImage> LastEncoded;

    void Connect() override;
    bool Connected() const override { return Connected_; }
    void Disconnect() override;
    std::string ProgramName() const override { return "recording"; }
    std::string ReadResource(std::string_view name) override;
    std::map<std::string, std::string> Resources;

    std::unique_ptr<Vcl::TFormPeer> CreateForm(Vcl::TControlClient& client) override;
    std::unique_ptr<Vcl::TButtonPeer> CreateButton(Vcl::TControlClient& control, Vcl::TButtonClient& button) override;
    std::unique_ptr<Vcl::TEditPeer> CreateEdit(Vcl::TControlClient& client) override;
    std::unique_ptr<Vcl::TTimerPeer> CreateTimer(Vcl::TTimerClient& client) override;
    std::unique_ptr<Vcl::TPopupMenuPeer> CreatePopupMenu(Vcl::TPopupMenuClient& client) override;

    void Run(Vcl::TFormPeer& mainForm, std::function<void()> ended) override;
    void ShowError(std::string_view title, std::string_view message, std::function<void()> dismissed) override;
    void ExecuteSaveDialog(const Vcl::TSaveDialogRequest& request, Vcl::TSaveDialogDone done) override;
    void SetClipboard(const Vcl::TPicture& picture) override;
    Vcl::TColor ColorToRGB(Vcl::TColor color) const override;
    Vcl::TSystemServices& Services() override { return Services_; }

    // Used by the peers.
    TPeerRecord& Add(const std::string& kind);
    void Record(std::string call) { Calls.push_back(std::move(call)); }

private:
    bool Connected_ = false;
    TRecordingServices Services_{*this};
    std::map<std::string, int> Counts_;
    std::map<std::string, std::unique_ptr<TPeerRecord>> Peers_;
};

} // namespace TestSupport
