// The browser platform part: the components' peers as elements of the page,
// the page's own message box, save dialog and menu, the clipboard through the
// Clipboard API, a saved file as a download. The page's event loop is the
// browser's: Run shows the main form and returns to it.

#include "vcl/components/Application.h"
#include "vcl/components/Platform.h"
#include "vcl/web/Clipboard.h"
#include "vcl/web/Dom.h"
#include "vcl/web/ElementPeer.h"
#include "vcl/web/MessageBox.h"
#include "vcl/web/Peers.h"
#include "vcl/web/Resources.h"
#include "vcl/web/SystemColors.h"

#include <emscripten/emscripten.h>

namespace Vcl::Web {

namespace {

class TWebPlatform final : public TPlatform {
public:
    void Connect() override
    {
        if (Connected_)
            return;
        if (val::global("document").isUndefined())
            throw EDisplayError("there is no page to show a window on: the program runs outside a browser");
        Connected_ = true;
    }
    bool Connected() const override { return Connected_; }
    void Disconnect() override { Connected_ = false; }

    // What the page's loader calls the program (Module.thisProgram), without
    // its folder and suffix.
    std::string ProgramName() const override
    {
        const val name = val::module_property("thisProgram");
        std::string program = name.isString() ? name.as<std::string>() : std::string("upcbars");
        if (const std::size_t slash = program.find_last_of("/\\"); slash != std::string::npos)
            program.erase(0, slash + 1);
        if (const std::size_t dot = program.rfind('.'); dot != std::string::npos && dot > 0)
            program.resize(dot);
        return program;
    }

    TResourceStatus ReadResource(std::string_view name, std::string& data) override
    {
        for (const TEmbeddedResource& resource : EmbeddedResources())
            if (resource.Name == name) {
                data.assign(resource.Data);
                return TResourceStatus::rsFound;
            }
        return TResourceStatus::rsMissing;
    }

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
        if (const TForm* form = Application->MainForm())
            NameElements(*form);
        ShowMainForm(mainForm, [] {});
        // The browser's event loop delivers everything from here on; the
        // program's state lives on after main.
        emscripten_exit_with_live_runtime();
    }

    void ShowError(std::string_view title, std::string_view message) override { ShowMessageBox(title, message); }

    std::optional<TSaveDialogResult> ExecuteSaveDialog(const TSaveDialogRequest&) override
    {
        throw Exception("the page's save dialog answers after it returns");
    }

    void SetClipboard(const TPicture& picture) override { PutOnClipboard(picture); }
    TColor ColorToRGB(TColor color) const override { return SystemColorToRgb(color); }
    std::string EncodePng(const TPixelImage&) override { throw Exception("no PNG encoder in the browser build yet"); }
    std::string WriteFileReplacing(const std::string& fileName, std::string_view data) override
    {
        Download(fileName, data);
        return {};
    }
    // A download never replaces anything: the browser picks a free name.
    std::string WhyNotReplaceable(const std::string&) override { return {}; }

private:
    bool Connected_ = false;
};

} // namespace

} // namespace Vcl::Web

namespace Vcl {

TPlatform& Platform()
{
    static Web::TWebPlatform* const platform = new Web::TWebPlatform;
    return *platform;
}

} // namespace Vcl
