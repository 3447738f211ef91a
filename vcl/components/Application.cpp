/*
 * Ties the program's life to the platform connection: Initialize connects, Run hands the main
 * form's window to the platform along with a callback to Shutdown, and Shutdown destroys the owned
 * components and disconnects. Exceptions reach HandleException through the handler the constructor
 * installs, and go on to ShowException.
 */
#include "vcl/components/Application.h"

#include "vcl/components/Platform.h"
#include "vcl/core/Events.h"

#include <cstdio>

namespace Vcl {

TApplication::TApplication() : TComponent(nullptr)
{
    SetExceptionHandler(
        [this](TObject* sender, TDismissed dismissed) { HandleException(sender, std::move(dismissed)); });
}

TApplication::~TApplication() { Shutdown(); }

bool TApplication::Initialized() const { return Platform().Connected(); }

void TApplication::Initialize()
{
    if (Initialized())
        return;
    Platform().Connect();
    if (Title_.empty())
        Title_ = Platform().ProgramName();
}

void TApplication::Run()
{
    if (!Initialized())
        throw Exception("the application is not initialised");
    if (!MainForm_) {
        Shutdown();
        return;
    }
    Platform().Run(MainForm_->Window(), [this] { Shutdown(); });
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == MainForm_)
        MainForm_ = nullptr;
}

void TApplication::Shutdown()
{
    // Cleared first, so MainForm() already gives null while the forms are being destroyed.
    MainForm_ = nullptr;
    DestroyComponents();
    if (Platform().Connected())
        Platform().Disconnect();
}

void TApplication::ShowException(const Exception& exception, TDismissed dismissed)
{
    // Calling an empty std::function throws, so a no-op stands in for a missing callback.
    if (!dismissed)
        dismissed = [] {};
    const std::string message = exception.Message();
    // An installed MessageBox_ wins even while connected. Only the platform's box takes over
    // `dismissed`; the other two ways call it before returning.
    if (Initialized() && !MessageBox_) {
        Platform().ShowError(Title_, message, std::move(dismissed));
        return;
    }
    if (MessageBox_)
        MessageBox_(Title_, message);
    else
        std::fputs(((Title_.empty() ? std::string("error") : Title_) + ": " + message + "\n").c_str(), stderr);
    dismissed();
}

void TApplication::HandleException(TObject*, TDismissed dismissed)
{
    ShowException(CurrentException(), std::move(dismissed));
}

TApplication* const Application = new TApplication;

} // namespace Vcl
