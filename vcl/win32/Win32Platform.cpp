// The Windows platform part: the components' peers as the system's windows
// and controls, the program's message loop, the system's message box, save
// dialog and clipboard, PNG through the imaging component.

#include "vcl/components/Pictures.h"
#include "vcl/components/Platform.h"
#include "vcl/win32/Clipboard.h"
#include "vcl/win32/Dpi.h"
#include "vcl/win32/EventLoop.h"
#include "vcl/win32/FileReplacing.h"
#include "vcl/win32/Peers.h"
#include "vcl/win32/PngEncoder.h"
#include "vcl/win32/Resources.h"
#include "vcl/win32/SaveDialog.h"
#include "vcl/win32/SystemColors.h"
#include "vcl/win32/WideText.h"
#include "vcl/win32/WindowPeer.h"

#include <commctrl.h>
#include <objbase.h>

namespace Vcl {

namespace {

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
    TResourceStatus ReadResource(std::string_view name, std::string& data) override { return ReadRcData(name, data); }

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

    void Run(TFormPeer& mainForm) override
    {
        mainForm.Show();
        RunMessageLoop([&mainForm] { return IsClosedForm(mainForm); });
    }

    // Owned by whichever window of the program is active, so that it stays
    // in front of it; with none, in front of every window of the program.
    void ShowError(std::string_view title, std::string_view message) override
    {
        const HWND owner = GetActiveWindow();
        MessageBoxW(owner, WideText(message).c_str(), WideText(title).c_str(),
                    MB_OK | MB_ICONERROR | (owner ? 0 : MB_TASKMODAL));
    }

    std::optional<TSaveDialogResult> ExecuteSaveDialog(const TSaveDialogRequest& request) override
    {
        return ExecuteSystemSaveDialog(request);
    }
    std::string PicturesFolder() override { return UserPicturesFolder(); }

    void SetClipboard(const TPicture& picture) override { PutOnClipboard(picture); }
    TColor ColorToRGB(TColor color) const override { return ColorToRgb(color); }
    std::string EncodePng(const TPixelImage& image) override { return EncodePngFile(image); }
    std::string WriteFileReplacing(const std::string& fileName, std::string_view data) override
    {
        return Vcl::WriteFileReplacing(fileName, data);
    }
    std::string WhyNotReplaceable(const std::string& fileName) override { return Vcl::WhyNotReplaceable(fileName); }

private:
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
