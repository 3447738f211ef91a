// The Windows platform part: the components' peers as the system's windows
// and controls, the program's message loop, the system's message box, save
// dialog and clipboard, PNG through the imaging component.

#include "vcl/components/Pictures.h"
#include "vcl/components/Platform.h"
#include "vcl/win32/clipboard/Clipboard.h"
#include "vcl/win32/system/Dpi.h"
#include "vcl/win32/application/MessagePump.h"
#include "vcl/win32/files/FileReplacing.h"
#include "vcl/win32/window/Peers.h"
#include "vcl/win32/files/PngEncoder.h"
#include "vcl/win32/system/Resources.h"
#include "vcl/win32/dialogs/SaveDialog.h"
#include "vcl/win32/system/SystemColors.h"
#include "vcl/win32/system/WideText.h"
#include "vcl/win32/ticks/TimerPeer.h"
#include "vcl/win32/window/WindowPeer.h"

#include <commctrl.h>
#include <objbase.h>

#include <memory>

namespace Vcl {

namespace {

// PNG through the imaging component, files and their status through the
// wide-character calls that reach every name, the pictures folder the
// shell's known folder.
class TWin32Services final : public TSystemServices {
public:
    std::string PicturesFolder() override { return UserPicturesFolder(); }
    std::string EncodePng(const TPixelImage& image) override { return EncodePngFile(image); }
    void WriteFileReplacing(const std::string& fileName, std::string_view data) override
    {
        WriteFileInPlace(fileName, data);
    }
    void CheckReplaceable(const std::string& fileName) override { RefuseSpecialFile(fileName); }
};

class TWin32Platform final : public TPlatform {
public:
    // The system has a window station wherever the program runs; what can
    // fail is making a window at all (under Wine with no display, say).
    void Connect() override
    {
        if (Connected_)
            return;
        BecomeDpiAware();
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        // The imaging component, the save dialog and the accessibility
        // annotations are COM objects of this, the one thread.
        ComInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
        try {
            if (!Pump_)
                Pump_ = std::make_unique<TMessagePump>();
        } catch (const Exception& exception) {
            NoWindow(exception.Message());
        }
        Connected_ = true;
    }
    bool Connected() const override { return Connected_; }
    void Disconnect() override
    {
        if (ComInitialized_)
            CoUninitialize();
        ComInitialized_ = false;
        Connected_ = false;
    }

    std::string ProgramName() const override { return ModuleBaseName(); }
    std::string ReadResource(std::string_view name) override { return ReadRcData(name); }

    std::unique_ptr<TFormPeer> CreateForm(TControlClient& client) override
    {
        return CreateFormPeer(client, Pump().Ticks());
    }
    std::unique_ptr<TButtonPeer> CreateButton(TControlClient& control, TButtonClient& button) override
    {
        return CreateButtonPeer(control, button);
    }
    std::unique_ptr<TEditPeer> CreateEdit(TControlClient& client) override { return CreateEditPeer(client); }
    std::unique_ptr<TTimerPeer> CreateTimer(TTimerClient& client) override
    {
        return CreateTimerPeer(client, Pump().Ticks());
    }
    std::unique_ptr<TPopupMenuPeer> CreatePopupMenu(TPopupMenuClient& client) override
    {
        return CreatePopupMenuPeer(client);
    }

    void Run(TFormPeer& mainForm, std::function<void()> ended) override
    {
        mainForm.Show();
        Pump().Run([&mainForm] { return IsClosedForm(mainForm); });
        ended();
    }

    // Owned by whichever window of the program is active, so that it stays
    // in front of it; with none, in front of every window of the program.
    // Modal: it returns once dismissed.
    void ShowError(std::string_view title, std::string_view message, std::function<void()> dismissed) override
    {
        const HWND owner = GetActiveWindow();
        MessageBoxW(owner, WideText(message).c_str(), WideText(title).c_str(),
                    MB_OK | MB_ICONERROR | (owner ? 0 : MB_TASKMODAL));
        dismissed();
    }

    void ExecuteSaveDialog(const TSaveDialogRequest& request, TSaveDialogDone done) override
    {
        done(ExecuteSystemSaveDialog(request));
    }

    void SetClipboard(const TPicture& picture) override { PutOnClipboard(picture, Pump().Window()); }
    TColor ColorToRGB(TColor color) const override { return ColorToRgb(color); }
    TSystemServices& Services() override { return Services_; }

    // Kept from the first connection on, for as long as the program runs:
    // timers and forms made outside the application's lifetime hold on to
    // its schedule.
    TMessagePump& Pump()
    {
        if (!Pump_)
            Connect();
        return *Pump_;
    }

private:
    // A program of the GUI subsystem has no standard error anybody sees, so
    // the reason goes into the system's message box too: a box of the
    // system's own class, which may still be made where the program's
    // windows cannot, and else fails quietly.
    [[noreturn]] void NoWindow(const std::string& reason)
    {
        MessageBoxW(nullptr, WideText(reason).c_str(), WideText(ProgramName()).c_str(),
                    MB_OK | MB_ICONERROR | MB_TASKMODAL);
        throw EDisplayError(reason);
    }

    std::unique_ptr<TMessagePump> Pump_;
    TWin32Services Services_;
    bool Connected_ = false;
    bool ComInitialized_ = false;
};

TWin32Platform& Win32Platform()
{
    static TWin32Platform* const platform = new TWin32Platform;
    return *platform;
}

} // namespace

TPlatform& Platform() { return Win32Platform(); }

TMessagePump& MessagePump() { return Win32Platform().Pump(); }

} // namespace Vcl
