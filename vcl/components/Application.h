#pragma once
// The application object: connects to the window system, creates the forms,
// runs the message loop until the main form closes and shows the exceptions
// that escape event handlers.

#include "vcl/components/FormResource.h"
#include "vcl/components/Forms.h"
#include "vcl/core/Events.h"
#include "vcl/core/SysUtils.h"

#include <functional>
#include <memory>
#include <string>

namespace Vcl {

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Connects to the window system. Throws EDisplayError when there is none.
    void Initialize();
    bool Initialized() const;

    // Creates a form owned by the application and streams its layout in from
    // the resource named after its class; the first becomes the main form.
    template <class T>
    void CreateForm(T*& reference)
    {
        if (!Initialized())
            throw Exception("a form is created before the application is initialised");
        std::unique_ptr<T> form(new T(this));
        ReadFormResource(*form);
        reference = form.release();
        if (!MainForm_)
            MainForm_ = reference;
    }

    // Shows the main form and delivers events until it closes; then destroys
    // the forms and disconnects from the window system. Where the host owns
    // the event loop Run returns at once, and all that happens later.
    void Run();
    // Destroys the forms and disconnects; again, it does nothing more.
    void Shutdown();

    TForm* MainForm() const { return MainForm_; }
    const std::string& Title() const { return Title_; }
    void SetTitle(std::string title) { Title_ = std::move(title); }

    // A message box with the exception's message and the application's title;
    // on standard error when there is no window system. `dismissed` is
    // called once the box is gone, which may be after this returns.
    void ShowException(const Exception& exception, TDismissed dismissed = nullptr);
    // Shows the exception being handled; only called from inside a catch block.
    void HandleException(TObject* sender, TDismissed dismissed = nullptr);

    // What shows an exception's message in place of the platform's box, gone
    // when it returns; tests put in one that does not block.
    using TMessageBox = std::function<void(const std::string& title, const std::string& message)>;
    void SetMessageBox(TMessageBox messageBox) { MessageBox_ = std::move(messageBox); }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TForm* MainForm_ = nullptr;
    std::string Title_;
    TMessageBox MessageBox_;
};

extern TApplication* const Application;

} // namespace Vcl
