/*
 * Plays the platform's part without any window system: peers turn the requests they get into lines
 * of text in one shared list, which a test empties with Take(). Creating a peer makes a record
 * with a name such as "Button1", stores the component's client pointers in it and returns a
 * recorder that refers to it; a test looks the record up by name and calls the client as a user's
 * action would. The records belong to the platform, so peers must be destroyed before Reset().
 * Run, ShowError and ExecuteSaveDialog either call their callback before returning or keep it for
 * the test, depending on HostOwnsLoop.
 */
#include "tests/vcl/components/RecordingPlatform.h"

#include "vcl/components/Pictures.h"

#include <stdexcept>

namespace TestSupport {

namespace {

// Writes position and size, not the right and bottom edges: left 1, top 2, right 31 and bottom 42
// give "1 2 30 40".
std::string Describe(const Vcl::TRect& r)
{
    return std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Width()) + " " +
           std::to_string(r.Height());
}

// Declared ahead because the recorders below call it, while its body needs TNamed, which comes
// after them.
std::string NameOf(Vcl::TControlPeer* peer);

// Carries out the requests common to all controls once for every peer interface. It holds only
// references, so the platform and the record must outlive it.
template <class TInterface>
class TControlRecorder : public TInterface {
public:
    TControlRecorder(TRecordingPlatform& platform, TPeerRecord& record) : Platform_(platform), Record_(record) {}
    ~TControlRecorder() override { Platform_.Record(Record_.Name + " Destroyed"); }

    const std::string& Name() const { return Record_.Name; }

    void SetParent(Vcl::TControlPeer* parent) override
    {
        Platform_.Record(Record_.Name + " SetParent " + (parent ? NameOf(parent) : std::string("none")));
    }
    void Show() override { Platform_.Record(Record_.Name + " Show"); }
    void SetBounds(const Vcl::TRect& bounds) override
    {
        Platform_.Record(Record_.Name + " SetBounds " + Describe(bounds));
    }
    void SetFont(const Vcl::TFont* font) override
    {
        // A null font means that the window takes its parent's font again.
        Platform_.Record(Record_.Name + " SetFont " +
                         (font ? font->Name() + " " + std::to_string(font->Height()) : std::string("inherited")));
    }
    void SetTabOrder(std::span<Vcl::TControlPeer* const> children) override
    {
        // All the children go into one line, so a single comparison checks their order as well.
        std::string call = Record_.Name + " SetTabOrder";
        for (Vcl::TControlPeer* child : children) {
            call += ' ';
            call += NameOf(child);
        }
        Platform_.Record(call);
    }
    void SetAccessibleName(std::string_view name) override
    {
        Platform_.Record(Record_.Name + " SetAccessibleName " + std::string(name));
    }
    void SetAccessibleDescription(std::string_view description) override
    {
        Platform_.Record(Record_.Name + " SetAccessibleDescription " + std::string(description));
    }

protected:
    TRecordingPlatform& Platform_;
    TPeerRecord& Record_;
};

// Every recording control peer is one of these, whatever its interface.
struct TNamed {
    virtual const std::string& PeerName() const = 0;

protected:
    // Protected and not virtual, so a peer cannot be deleted through this interface.
    ~TNamed() = default;
};

// TControlRecorder is a different class for each interface, so there is no common recorder type to
// cast to; TNamed adds one.
template <class TInterface>
class TNamedRecorder : public TControlRecorder<TInterface>, public TNamed {
public:
    using TControlRecorder<TInterface>::TControlRecorder;
    const std::string& PeerName() const override { return this->Name(); }
};

// Casts sideways from the peer interface to TNamed, which works because both are bases of the same
// object. A peer of another kind throws std::bad_cast. The pointer must not be null, which
// SetParent and Popup check first.
std::string NameOf(Vcl::TControlPeer* peer) { return dynamic_cast<TNamed&>(*peer).PeerName(); }

class TButtonRecorder final : public TNamedRecorder<Vcl::TButtonPeer> {
public:
    using TNamedRecorder::TNamedRecorder;
    void SetCaption(std::string_view caption) override
    {
        Platform_.Record(Name() + " SetCaption " + std::string(caption));
    }
};

class TEditRecorder final : public TNamedRecorder<Vcl::TEditPeer> {
public:
    using TNamedRecorder::TNamedRecorder;
    // The text lives in the record, so it can also be read or changed there without going through
    // the peer.
    std::string Text() const override { return Record_.Text; }
    void SetText(std::string_view text) override
    {
        Record_.Text = text;
        Platform_.Record(Name() + " SetText " + std::string(text));
    }
};

class TFormRecorder final : public TNamedRecorder<Vcl::TFormPeer> {
public:
    // The canvas keeps this size for the peer's whole life, since SetBounds only records the
    // bounds.
    TFormRecorder(TRecordingPlatform& platform, TPeerRecord& record)
        : TNamedRecorder(platform, record), Canvas_(1045, 644)
    {
    }
    void SetCaption(std::string_view caption) override
    {
        Platform_.Record(Name() + " SetCaption " + std::string(caption));
    }
    void SetColor(Vcl::TColor color) override { Platform_.Record(Name() + " SetColor " + std::to_string(color)); }
    void Close() override { Platform_.Record(Name() + " Close"); }
    bool Visible() const override { return false; }
    Vcl::TPaintDevice& Canvas() override { return Canvas_; }
    int CanvasScale() const override { return 1; }

private:
    Vcl::TBitmapDevice Canvas_;
};

class TTimerRecorder final : public Vcl::TTimerPeer {
public:
    TTimerRecorder(TRecordingPlatform& platform, TPeerRecord& record) : Platform_(platform), Record_(record) {}
    void Start(int interval) override
    {
        Record_.Running = true;
        Record_.Interval = interval;
        Platform_.Record(Record_.Name + " Start " + std::to_string(interval));
    }
    void Stop() override
    {
        // A stop is recorded only for a running timer, so repeated stops leave one line. Start is
        // recorded each time, also when the timer is already running.
        if (Record_.Running)
            Platform_.Record(Record_.Name + " Stop");
        Record_.Running = false;
    }
    bool Running() const override { return Record_.Running; }

private:
    TRecordingPlatform& Platform_;
    TPeerRecord& Record_;
};

class TMenuRecorder final : public Vcl::TPopupMenuPeer {
public:
    TMenuRecorder(TRecordingPlatform& platform, TPeerRecord& record) : Platform_(platform), Record_(record) {}
    void Popup(Vcl::TControlPeer* window, Vcl::TPoint at, std::span<const Vcl::TMenuEntry> entries) override
    {
        // The entries are only lent for the duration of the call, so they are copied for a test to
        // look at later.
        Record_.Shown.assign(entries.begin(), entries.end());
        std::string call = Record_.Name + " Popup " + (window ? NameOf(window) : std::string("none")) + " at " +
                           std::to_string(at.X) + " " + std::to_string(at.Y) + ":";
        for (const Vcl::TMenuEntry& entry : entries) {
            call += ' ';
            call += entry.Caption;
            if (!entry.Enabled)
                call += "(disabled)";
        }
        Platform_.Record(call);
    }

private:
    TRecordingPlatform& Platform_;
    TPeerRecord& Record_;
};

} // namespace

TRecordingPlatform& TRecordingPlatform::Instance()
{
    static TRecordingPlatform platform;
    return platform;
}

// Frees the records and starts the numbering again, so the next form is "Form1" once more. Any
// peer still alive would be left with a reference to a freed record.
void TRecordingPlatform::Reset()
{
    Calls.clear();
    Counts_.clear();
    Peers_.clear();
    OnShowError = nullptr;
    OnRun = nullptr;
    HostOwnsLoop = false;
    Ended = nullptr;
    ErrorBoxes.clear();
    PendingSaveDialog = nullptr;
    SaveDialogAnswer.reset();
    LastSaveDialog.reset();
    WriteFailure.clear();
    Written.clear();
    PicturesFolder = "/home/user/Pictures";
    Clipboard = nullptr;
    LastEncoded.reset();
    Resources.clear();
}

// Leaves an empty list behind, so each call returns only what was recorded since the one before.
std::vector<std::string> TRecordingPlatform::Take() { return std::exchange(Calls, {}); }

TPeerRecord& TRecordingPlatform::Add(const std::string& kind)
{
    // Each kind is counted separately from 1 in order of creation, giving Button1, Button2 and
    // Edit1. Numbers of destroyed peers are not used again before Reset().
    const std::string name = kind + std::to_string(++Counts_[kind]);
    auto& record = Peers_[name];
    // The record has its own place on the heap, so references to it stay valid while further peers
    // are added.
    record = std::make_unique<TPeerRecord>();
    record->Name = name;
    return *record;
}

// An unknown name throws instead of adding an empty record. Finding a record does not mean that
// its peer still exists, because records stay until Reset().
TPeerRecord& TRecordingPlatform::Peer(const std::string& name)
{
    const auto found = Peers_.find(name);
    if (found == Peers_.end())
        throw std::out_of_range("no peer " + name);
    return *found->second;
}

void TRecordingPlatform::Connect()
{
    Connected_ = true;
    Record("Connect");
}

void TRecordingPlatform::Disconnect()
{
    Connected_ = false;
    Record("Disconnect");
}

std::string TRecordingPlatform::ReadResource(std::string_view name)
{
    const auto found = Resources.find(std::string(name));
    if (found == Resources.end())
        throw Vcl::EResNotFound("resource " + std::string(name) + " not found");
    return found->second;
}

std::unique_ptr<Vcl::TFormPeer> TRecordingPlatform::CreateForm(Vcl::TControlClient& client)
{
    TPeerRecord& record = Add("Form");
    record.Control = &client;
    return std::make_unique<TFormRecorder>(*this, record);
}

// A button has two clients: one for what all controls report, such as a request for a context
// menu, and one for the press.
std::unique_ptr<Vcl::TButtonPeer> TRecordingPlatform::CreateButton(Vcl::TControlClient& control,
                                                                   Vcl::TButtonClient& button)
{
    TPeerRecord& record = Add("Button");
    record.Control = &control;
    record.Button = &button;
    return std::make_unique<TButtonRecorder>(*this, record);
}

std::unique_ptr<Vcl::TEditPeer> TRecordingPlatform::CreateEdit(Vcl::TControlClient& client)
{
    TPeerRecord& record = Add("Edit");
    record.Control = &client;
    return std::make_unique<TEditRecorder>(*this, record);
}

std::unique_ptr<Vcl::TTimerPeer> TRecordingPlatform::CreateTimer(Vcl::TTimerClient& client)
{
    TPeerRecord& record = Add("Timer");
    record.Timer = &client;
    return std::make_unique<TTimerRecorder>(*this, record);
}

std::unique_ptr<Vcl::TPopupMenuPeer> TRecordingPlatform::CreatePopupMenu(Vcl::TPopupMenuClient& client)
{
    TPeerRecord& record = Add("Menu");
    record.Menu = &client;
    return std::make_unique<TMenuRecorder>(*this, record);
}

void TRecordingPlatform::Run(Vcl::TFormPeer& mainForm, std::function<void()> ended)
{
    Record("Run " + NameOf(&mainForm));
    // The hook stands for the events of the loop, so it has to run before `ended`, which may
    // destroy the form.
    if (OnRun)
        OnRun();
    if (HostOwnsLoop)
        Ended = std::move(ended);
    else
        ended();
}

void TRecordingPlatform::ShowError(std::string_view title, std::string_view message, std::function<void()> dismissed)
{
    // Recorded before the hook runs, so the hook already finds the line in the list; `dismissed`
    // comes last, as if the user had closed the box after that.
    Record("ShowError [" + std::string(title) + "] " + std::string(message));
    if (OnShowError)
        OnShowError(std::string(title), std::string(message));
    if (HostOwnsLoop)
        ErrorBoxes.push_back(std::move(dismissed));
    else
        dismissed();
}

void TRecordingPlatform::ExecuteSaveDialog(const Vcl::TSaveDialogRequest& request, Vcl::TSaveDialogDone done)
{
    // Copied before the answer is given, so the request can be examined inside the callback and
    // after the call has returned.
    LastSaveDialog = request;
    if (HostOwnsLoop)
        PendingSaveDialog = std::move(done);
    else
        done(SaveDialogAnswer);
}

// Only the address is kept, so the picture has to live for as long as the pointer is used.
void TRecordingPlatform::SetClipboard(const Vcl::TPicture& picture) { Clipboard = &picture; }

// The system colours as a desktop with grey button faces shows them.
Vcl::TColor TRecordingPlatform::ColorToRGB(Vcl::TColor color) const
{
    // Any bit set in the top byte marks a system colour, and all of those become the same grey:
    // 0x80000005 gives 0xC0C0C0, while 0x0000FF stays as it is.
    return (color & 0xFF000000) ? Vcl::TColor{0xC0C0C0} : color;
}

// The result tells only the size, so two pictures of equal size encode alike; a test that cares
// about the pixels reads LastEncoded.
std::string TRecordingServices::EncodePng(const Vcl::TPixelImage& image)
{
    Platform_.LastEncoded = image;
    return "png " + std::to_string(image.Width) + "x" + std::to_string(image.Height);
}

std::string TRecordingServices::PicturesFolder() { return Platform_.PicturesFolder; }

void TRecordingServices::WriteFileReplacing(const std::string& fileName, std::string_view data)
{
    // Checked before anything is stored, so a failed write leaves Written as it was. Otherwise a
    // second write under the same name replaces the first.
    if (!Platform_.WriteFailure.empty())
        throw Vcl::EFCreateError(fileName, Platform_.WriteFailure);
    Platform_.Written[fileName] = std::string(data);
}

} // namespace TestSupport

namespace Vcl {

// The components reach their platform through this function, so linking this definition is what
// puts them on the recorder; a second one in the same program would break the one-definition rule.
TPlatform& Platform() { return TestSupport::TRecordingPlatform::Instance(); }

} // namespace Vcl
