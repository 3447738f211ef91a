#pragma once
// What the components ask of the window system, and all they ask: the
// platform part beneath them (vcl/qt/ over Qt 6, vcl/win32/ over the Windows
// API, vcl/web/ over the browser's DOM) implements these classes, and the
// program links exactly one of them. Nothing here assumes that the program
// owns the event loop: the end of the loop, an error box's dismissal and the
// save dialog's answer all come back through callbacks.
// The components keep every rule of their own (bounds recorded while
// loading, ParentFont, tab order, popup requests passed up to the parent, the
// exception policy, the timer's Enabled and Interval); a peer only carries out
// what it is told and reports what the user did.
//
// Peers are made by the component that owns them, live exactly as long as it
// does, and report to it through its client interface. Every call comes on
// the one thread that runs the event loop. Texts are UTF-8; points and
// rectangles are in the window system's logical pixels (a form's bounds on the
// screen, a control's in its parent's client area).

#include "vcl/core/Fonts.h"
#include "vcl/core/Graphics.h"
#include "vcl/components/SystemServices.h"
#include "vcl/core/SysUtils.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vcl {

class TPicture;

// No window system to show windows on.
class EDisplayError : public Exception {
public:
    using Exception::Exception;
};

// A resource the program does not carry, or cannot read.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// What every control reports.
class TControlClient {
public:
    // The user asked for a context menu (right click, the Menu key,
    // Shift+F10) at a point of the screen. True when the request was served
    // (a menu was shown), so the window system offers it to nobody else.
    virtual bool PopupRequested(TPoint screen) = 0;

protected:
    ~TControlClient() = default;
};

// A window or a control of the window system.
class TControlPeer {
public:
    virtual ~TControlPeer() = default;

    // The window the control stands in; null for none. Taken into another
    // window, a control is hidden until shown there.
    virtual void SetParent(TControlPeer* parent) = 0;
    virtual void Show() = 0;
    virtual void SetBounds(const TRect& bounds) = 0;
    // Null: whatever the parent's is, as the window system passes it down.
    virtual void SetFont(const TFont* font) = 0;
    // The controls inside this one in the order keyboard focus visits them.
    virtual void SetTabOrder(std::span<TControlPeer* const> children) = 0;
    virtual void SetAccessibleName(std::string_view name) = 0;
    virtual void SetAccessibleDescription(std::string_view description) = 0;
};

class TButtonClient {
public:
    virtual void Clicked() = 0;

protected:
    ~TButtonClient() = default;
};

class TButtonPeer : public TControlPeer {
public:
    virtual void SetCaption(std::string_view caption) = 0;
};

// A one-line field. The window system's editor holds the text, so it is
// read from the peer.
class TEditPeer : public TControlPeer {
public:
    virtual std::string Text() const = 0;
    // Text's first `bytes` bytes, or all of it when it is shorter. An editor
    // that keeps its text in another encoding converts only that much,
    // however long the text.
    virtual std::string TextStart(std::size_t bytes) const
    {
        std::string text = Text();
        if (text.size() > bytes)
            text.resize(bytes);
        return text;
    }
    // Shown from its beginning with the caret there; undo forgets.
    virtual void SetText(std::string_view text) = 0;
};

// A top-level window. Its bounds are the outer ones, frame included; its
// canvas is the client area, kept in device pixels.
class TFormPeer : public TControlPeer {
public:
    virtual void SetCaption(std::string_view caption) = 0;
    virtual void SetColor(TColor color) = 0;
    virtual void Close() = 0;
    virtual bool Visible() const = 0;
    // What the form's canvas draws on; lives as long as the peer.
    virtual TPaintDevice& Canvas() = 0;
    // Device pixels per canvas pixel, a whole number.
    virtual int CanvasScale() const = 0;
};

class TTimerClient {
public:
    virtual void Tick() = 0;

protected:
    ~TTimerClient() = default;
};

class TTimerPeer {
public:
    virtual ~TTimerPeer() = default;
    // Ticks every `interval` milliseconds (above 0) from now on, counting
    // afresh; a running timer starts over.
    virtual void Start(int interval) = 0;
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
};

// One item as a menu shows it.
struct TMenuEntry {
    std::string Caption; // '&' before the access key, "&&" a plain '&'
    bool Enabled = true;
};

class TPopupMenuClient {
public:
    // The user chose the entry at `index` of the ones last shown.
    virtual void Chosen(std::size_t index) = 0;

protected:
    ~TPopupMenuClient() = default;
};

class TPopupMenuPeer {
public:
    virtual ~TPopupMenuPeer() = default;
    // Shows `entries` at a point of the screen, placed by `window` (the
    // menu's owner, which some window systems need); it may return before
    // the user chooses.
    virtual void Popup(TControlPeer* window, TPoint screen, std::span<const TMenuEntry> entries) = 0;
};

// A filter of a file dialog: "PNG picture", {"*.png"}.
struct TFileFilter {
    std::string Description;
    std::vector<std::string> Patterns;
};

struct TSaveDialogRequest {
    std::string Title;
    std::vector<TFileFilter> Filters;
    std::size_t FilterIndex = 0; // 0-based, within Filters when there are any
    // Added to a name typed without a suffix when the chosen filter names no
    // single suffix of its own; without the dot.
    std::string DefaultExt;
    std::string FileName;
    // The folder the dialog opens in; empty leaves it to the system. A
    // FileName with a folder of its own opens in that one instead.
    std::string InitialDir;
    bool OverwritePrompt = false;
};

struct TSaveDialogResult {
    std::string FileName;
    std::size_t FilterIndex = 0;
};

// What the save dialog answers: called exactly once, with nothing when the
// user cancels.
using TSaveDialogDone = std::function<void(std::optional<TSaveDialogResult> chosen)>;

class TPlatform {
public:
    virtual ~TPlatform() = default;

    // Connects to the window system; throws EDisplayError when there is none.
    virtual void Connect() = 0;
    virtual bool Connected() const = 0;
    // Once every window is gone.
    virtual void Disconnect() = 0;
    // The program's file name without its folder and suffix.
    virtual std::string ProgramName() const = 0;
    // A resource the program carries, by name: its bytes. Throws
    // EResNotFound saying whether it is missing or cannot be read.
    virtual std::string ReadResource(std::string_view name) = 0;

    virtual std::unique_ptr<TFormPeer> CreateForm(TControlClient& client) = 0;
    virtual std::unique_ptr<TButtonPeer> CreateButton(TControlClient& control, TButtonClient& button) = 0;
    virtual std::unique_ptr<TEditPeer> CreateEdit(TControlClient& client) = 0;
    virtual std::unique_ptr<TTimerPeer> CreateTimer(TTimerClient& client) = 0;
    virtual std::unique_ptr<TPopupMenuPeer> CreatePopupMenu(TPopupMenuClient& client) = 0;

    // Shows `mainForm` and delivers events. `ended` is called once, when the
    // loop is over (the form closed or destroyed by another program, or the
    // session asked the program to end); the program shuts down there. A
    // platform that owns its loop calls it before Run returns; one whose loop
    // belongs to its host returns at once and calls it later, if ever.
    virtual void Run(TFormPeer& mainForm, std::function<void()> ended) = 0;
    // An error's message box; `dismissed` is called once, when the user has
    // dismissed it. It may return before that, and events go on being
    // delivered while the box is up.
    virtual void ShowError(std::string_view title, std::string_view message, std::function<void()> dismissed) = 0;
    // The system's save dialog. `done` is called exactly once: before
    // ExecuteSaveDialog returns where the platform can wait for the user,
    // later where it cannot. An exception thrown here means `done` is never
    // called.
    virtual void ExecuteSaveDialog(const TSaveDialogRequest& request, TSaveDialogDone done) = 0;
    // Offers the picture in every form the clipboard takes, in place of what
    // it held.
    virtual void SetClipboard(const TPicture& picture) = 0;

    // A colour as red, green and blue, the system colours as the desktop
    // shows them.
    virtual TColor ColorToRGB(TColor color) const = 0;

    // What is not windowing: PNG, files; a TStandardServices, or one derived
    // from it, unless the platform answers all of it its own way.
    virtual TSystemServices& Services() = 0;
};

// The platform part the program is linked with.
TPlatform& Platform();

} // namespace Vcl
