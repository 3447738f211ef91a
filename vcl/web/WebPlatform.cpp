// The browser platform part: the components' peers as elements of the page,
// the page's own message box, save dialog and menu, the clipboard through the
// Clipboard API, a saved file as a download. The page's event loop is the
// browser's: Run shows the main form and returns to it.

#include "vcl/components/Application.h"
#include "vcl/components/Platform.h"
#include "vcl/components/StandardServices.h"
#include "vcl/web/Clipboard.h"
#include "vcl/web/Dom.h"
#include "vcl/web/ElementPeer.h"
#include "vcl/web/MessageBox.h"
#include "vcl/web/Peers.h"
#include "vcl/web/Resources.h"
#include "vcl/web/SaveDialog.h"
#include "vcl/web/SystemColors.h"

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

    std::string ReadResource(std::string_view name) override
    {
        for (const TEmbeddedResource& resource : EmbeddedResources())
            if (resource.Name == name)
                return std::string(resource.Data);
        throw EResNotFound("resource " + std::string(name) + " not found");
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

    // The browser's event loop delivers everything from here on, and the
    // program's state lives on after main returns. The loop ends only if the
    // form is closed; a page closed by the user takes everything with it.
    void Run(TFormPeer& mainForm, std::function<void()> ended) override
    {
        if (const TForm* form = Application->MainForm())
            NameElements(*form);
        ShowMainForm(mainForm, std::move(ended));
    }

    void ShowError(std::string_view title, std::string_view message, std::function<void()> dismissed) override
    {
        ShowMessageBox(title, message, std::move(dismissed));
    }

    void ExecuteSaveDialog(const TSaveDialogRequest& request, TSaveDialogDone done) override
    {
        OpenSaveDialog(request, std::move(done));
    }

    void SetClipboard(const TPicture& picture) override { PutOnClipboard(picture); }
    TColor ColorToRGB(TColor color) const override { return SystemColorToRgb(color); }
    TSystemServices& Services() override { return Services_; }

private:
    // PNG by the standard encoder; a file written is a download of its
    // name, which never replaces anything (the browser picks a free name).
    // No folder of the user's: the browser keeps downloads where it keeps them.
    class TWebServices final : public TStandardServices {
    public:
        void WriteFileReplacing(const std::string& fileName, std::string_view data) override
        {
            Download(fileName, data);
        }
        void CheckReplaceable(const std::string&) override {}
    };

    bool Connected_ = false;
    TWebServices Services_;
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
