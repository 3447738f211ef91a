/*
 * Runs the life of a Qt program: Initialize connects to the window system, Run shows the main form
 * and stays in the event loop until it quits, and Shutdown takes everything down. Exceptions reach
 * the user through HandleException and ShowException. Initialize must come before Run, which
 * throws otherwise.
 */
#include "Application.h"

#include "Events.h"
#include "Platform.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>

#include <iostream>

namespace Vcl {

namespace {

// Closing the main form ends the program, whatever else is open.
class TMainFormWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            QCoreApplication::quit();
        // The base filter lets the event through, so the form still handles its own close.
        return QObject::eventFilter(watched, event);
    }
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
    // This follows the connection because Qt needs its application object to know the file path; a
    // program file "tool.v2.exe" gives the title "tool.v2".
    if (Title_.empty())
        Title_ = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    if (QFile::exists(QStringLiteral(":/MAINICON")))
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

void TApplication::Run()
{
    if (!Qt_)
        throw Exception("the application is not initialised");
    if (MainForm_) {
        // The watcher lives on the stack and has to outlast exec(), as the form's widget sends its
        // events through it.
        TMainFormWatcher watcher;
        MainForm_->Handle()->installEventFilter(&watcher);
        MainForm_->Show();
        QApplication::exec();
        // Notification may have cleared MainForm_ while the loop ran, so it is tested again.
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
    // Components are destroyed before Qt_ is released, so they go while the connection still
    // exists. Both Run and the destructor come here, so this can run twice.
    MainForm_ = nullptr;
    DestroyComponents();
    Qt_.reset();
}

void TApplication::ShowException(const Exception& exception)
{
    ++ShowingException_;
    // The destructor lowers the count again even when showing the message throws.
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
        std::cerr << (Title_.empty() ? std::string("error") : Title_) << ": " << message << '\n';
}

void TApplication::HandleException(TObject*)
{
    try {
        // Valid only while an exception is being handled, since this rethrows it to find its type.
        throw;
    } catch (const Exception& exception) {
        ShowException(exception);
    } catch (const std::exception& exception) {
        ShowException(Exception(exception.what()));
    } catch (...) {
        ShowException(Exception(""));
    }
}

// A plain pointer gets no destructor call at program exit, so the usual teardown is the Shutdown
// that ends Run.
TApplication* const Application = new TApplication;

} // namespace Vcl
