/*
 * Owns the QApplication and takes the program from start-up to shutdown. Initialize connects to
 * the window system and must come before Run, which shows the main form, runs the event loop and
 * then shuts down. During the loop, two watchers and the termination requests turn the loss of the
 * main form's window or an outside request into the program's end.
 */
#include "vcl/qt/application/Application.h"

#include "vcl/core/Events.h"
#include "vcl/qt/application/ApplicationIcon.h"
#include "vcl/qt/application/Platform.h"
#include "vcl/qt/application/TerminationRequests.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>

#include <xcb/xcb.h>

namespace Vcl {

namespace {

// Closing the main form ends the program, whatever else is open.
class TMainFormWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            QCoreApplication::quit();
        return QObject::eventFilter(watched, event);
    }
};

// Another X client may destroy the main form's window (a task killer, or
// xdotool windowclose); Qt does not notice and would go on without a window.
// That ends the program as closing the window does.
class TMainWindowDestroyedWatcher : public QAbstractNativeEventFilter {
public:
    // winId() makes Qt create the native window if there is none yet, so there is an id to
    // compare.
    explicit TMainWindowDestroyedWatcher(const QWidget& window) : Window_(window.winId()) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by a client with SendEvent; masked off, 0x91 and 0x11
        // both match XCB_DESTROY_NOTIFY, which is 17.
        if ((event->response_type & ~0x80) == XCB_DESTROY_NOTIFY &&
            reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == Window_)
            QCoreApplication::quit();
        return false;
    }

private:
    WId Window_;
};

} // namespace

TApplication::TApplication() : TComponent(nullptr)
{
    SetExceptionHandler([this](TObject* sender) { HandleException(sender); });
}

TApplication::~TApplication() { Shutdown(); }

bool TApplication::Initialized() const { return Qt_ != nullptr; }

void TApplication::Initialize()
{
    if (Qt_)
        return;
    Qt_ = ConnectToWindowSystem();
    if (Title_.empty())
        Title_ = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    SetApplicationIcon();
}

void TApplication::Run()
{
    if (!Qt_)
        throw Exception("the application is not initialised");
    if (MainForm_) {
        TMainFormWatcher watcher;
        MainForm_->Handle()->installEventFilter(&watcher);
        MainForm_->Show();
        TMainWindowDestroyedWatcher destroyed(*MainForm_->Handle());
        QCoreApplication::instance()->installNativeEventFilter(&destroyed);
        const TTerminationRequests terminations([this] {
            if (MainForm_)
                MainForm_->Close();
        });
        QApplication::exec();
        QCoreApplication::instance()->removeNativeEventFilter(&destroyed);
        // The form may have been destroyed during the loop; Notification has then cleared
        // MainForm_, and there is no widget to take the filter from.
        if (MainForm_)
            MainForm_->Handle()->removeEventFilter(&watcher);
    }
    Shutdown();
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == MainForm_)
        MainForm_ = nullptr;
}

void TApplication::Shutdown()
{
    // Components go before Qt_, because widgets need a living QApplication. Run and the destructor
    // both come here, so a second call must do no harm.
    MainForm_ = nullptr;
    DestroyComponents();
    Qt_.reset();
}

void TApplication::ShowException(const Exception& exception)
{
    // A message box runs its own event loop, so another exception can arrive while one is showing
    // and the count reach 2. TDone lowers it on every way out, a throw included.
    ++ShowingException_;
    struct TDone {
        int& Count;
        ~TDone() { --Count; }
    } done{ShowingException_};

    const std::string message = exception.Message();
    if (MessageBox_)
        MessageBox_(Title_, message);
    else if (Qt_)
        QMessageBox::critical(QApplication::activeWindow(), QString::fromStdString(Title_),
                              QString::fromStdString(message));
    else
        std::fprintf(stderr, "%s: %s\n", Title_.empty() ? "error" : Title_.c_str(), message.c_str());
}

void TApplication::HandleException(TObject*)
{
    try {
        // Rethrows the exception being handled to sort it by type, so this may only be called
        // while one is being handled; otherwise the program terminates.
        throw;
    } catch (const Exception& exception) {
        ShowException(exception);
    } catch (const std::exception& exception) {
        ShowException(Exception(exception.what()));
    } catch (...) {
        ShowException(Exception(""));
    }
}

TApplication* const Application = new TApplication;

} // namespace Vcl
