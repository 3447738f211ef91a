#pragma once
// Forms, the application object and the delivery of events.

#include "Controls.h"
#include "FormLoader.h"
#include "Graphics.h"
#include "SysUtils.h"

#include <functional>
#include <memory>
#include <string>

class QApplication;

namespace Vcl {

class TWindowSurface;

// A top-level window. Its bounds are the outer size and position, frame
// included; its canvas draws on the client area and keeps what it drew.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    const std::string& Caption() const { return Caption_; }
    void SetCaption(std::string caption);
    TColor Color() const { return Color_; }
    void SetColor(TColor color);
    int PixelsPerInch() const { return PixelsPerInch_; }
    void SetPixelsPerInch(int pixelsPerInch) { PixelsPerInch_ = pixelsPerInch; }
    int TextHeight() const { return TextHeight_; }
    void SetTextHeight(int textHeight) { TextHeight_ = textHeight; }

    TCanvas& Canvas() { return *Canvas_; }
    TWindowSurface& Surface() { return *Surface_; }

    void Show();
    void Close();
    bool Visible() const;

    const TClassInfo& ClassType() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    void ApplyBounds() override;

private:
    class TFormWindow;
    friend class TFormWindow;
    void FitFrame();

    std::string Caption_;
    TColor Color_ = clBtnFace;
    // The layout was designed at these; the window system's scale factor does
    // the work of fitting other screens, so they are kept for the record only.
    int PixelsPerInch_ = 96;
    int TextHeight_ = 13;
    bool FrameFitted_ = false;
    std::unique_ptr<TWindowSurface> Surface_;
    std::unique_ptr<TCanvas> Canvas_;
};

// No window system to show windows on.
class EDisplayError : public Exception {
public:
    using Exception::Exception;
};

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
    // the forms and disconnects from the window system.
    void Run();
    void Shutdown();

    TForm* MainForm() const { return MainForm_; }
    const std::string& Title() const { return Title_; }
    void SetTitle(std::string title) { Title_ = std::move(title); }

    // A message box with the exception's message and the application's title;
    // on standard error when there is no window system.
    void ShowException(const Exception& exception);
    // Shows the exception being handled; only called from inside a catch block.
    void HandleException(TObject* sender);
    bool ShowingException() const { return ShowingException_ > 0; }

    // What shows an exception's message; tests put in one that does not block.
    using TMessageBox = std::function<void(const std::string& title, const std::string& message)>;
    void SetMessageBox(TMessageBox messageBox) { MessageBox_ = std::move(messageBox); }

private:
    friend class TForm;
    void FormDestroyed(const TForm* form);

    std::unique_ptr<QApplication> Qt_;
    TForm* MainForm_ = nullptr;
    std::string Title_;
    TMessageBox MessageBox_;
    int ShowingException_ = 0;
};

extern TApplication* const Application;

// Runs an event handler as the message loop does: an exception escaping it
// is shown and the loop goes on.
void DispatchEvent(const TNotifyEvent& handler, TObject* sender);

} // namespace Vcl
