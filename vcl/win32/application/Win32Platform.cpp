// The Windows platform part: the components' peers as the system's windows
// and controls, the program's message loop, the system's message box, save
// dialog and clipboard, PNG through the imaging component.

#include "vcl/components/Pictures.h"
#include "vcl/components/Platform.h"
#include "vcl/win32/clipboard/Clipboard.h"
#include "vcl/win32/system/Dpi.h"
#include "vcl/win32/application/EventLoop.h"
#include "vcl/win32/files/FileReplacing.h"
#include "vcl/win32/window/Peers.h"
#include "vcl/win32/files/PngEncoder.h"
#include "vcl/win32/system/Resources.h"
#include "vcl/win32/dialogs/SaveDialog.h"
#include "vcl/win32/system/SystemColors.h"
#include "vcl/win32/system/WideText.h"
#include "vcl/win32/window/WindowPeer.h"

#include <commctrl.h>
#include <objbase.h>

namespace Vcl {

namespace {

// PNG through the imaging component, files and their status through the
// wide-character calls that reach every name.
class TWin32Services final : public TSystemServices {
public:
    std::string EncodePng(const TPixelImage& image) override { return EncodePngFile(image); }
    void WriteFileReplacing(const std::string& fileName, std::string_view data) override
    {
        if (const std::string reason = Vcl::WriteFileReplacing(fileName, data); !reason.empty())
            throw EFCreateError(fileName, reason);
    }
    void CheckReplaceable(const std::string& fileName) override
    {
        if (const std::string reason = WhyNotReplaceable(fileName); !reason.empty())
            throw EFCreateError(fileName, reason);
    }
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
            TWindowHolder::ParkingWindow();
        } catch (const Exception& exception) {
            throw EDisplayError(exception.Message());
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

    std::unique_ptr<TFormPeer> CreateForm(TControlClient& client) override { return CreateFormPeer(client); }
    std::unique_ptr<TButtonPeer> CreateButton(TControlClient& control, TButtonClient& button) override
    {
        return CreateButtonPeer(control, button);
    }
    std::unique_ptr<TEditPeer> CreateEdit(TControlClient& client) override { return CreateEditPeer(client); }
    std::unique_ptr<TTimerPeer> CreateTimer(TTimerClient& client) override { return CreateTimerPeer(client); }
    std::unique_ptr<TPopupMenuPeer> CreatePopupMenu(TPopupMenuClient& client) override
    {
        return CreatePopupMenuPeer(client);
    }

    void Run(TFormPeer& mainForm, std::function<void()> ended) override
    {
        mainForm.Show();
        RunMessageLoop([&mainForm] { return IsClosedForm(mainForm); });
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

    void SetClipboard(const TPicture& picture) override { PutOnClipboard(picture); }
    TColor ColorToRGB(TColor color) const override { return ColorToRgb(color); }
    TSystemServices& Services() override { return Services_; }

private:
    TWin32Services Services_;
    bool Connected_ = false;
    bool ComInitialized_ = false;
};

} // namespace

TPlatform& Platform()
{
    static TWin32Platform* const platform = new TWin32Platform;
    return *platform;
}

} // namespace Vcl
