#include "Forms.h"

#include "ColorNames.h"
#include "QtBridge.h"
#include "WindowSurface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

namespace Vcl {

class TForm::TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm& form) : Form_(form) { setAutoFillBackground(true); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The region, not its bounding rectangle: only that needs painting.
        QPainter painter(this);
        Form_.Surface_->Paint(painter, event->region());
    }

    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            Form_.FitFrame();
            break;
        default:
            break;
        }
        return handled;
    }

    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        // Closing the main form ends the program whatever else is open.
        if (Application->MainForm() == &Form_)
            QCoreApplication::quit();
    }

private:
    TForm& Form_;
};

namespace {

void ShowWindowColor(QWidget& window, TColor color)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ToQColor(color, QApplication::palette()));
    window.setPalette(palette);
}

} // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner, new TFormWindow(*this))
{
    Surface_ = std::make_unique<TWindowSurface>(*Handle());
    Canvas_ = std::make_unique<TCanvas>(*Surface_);
    ApplyFont();
    ShowWindowColor(*Handle(), Color_);
}

TForm::~TForm()
{
    // The controls' windows live inside the form's.
    DestroyComponents();
    Application->FormDestroyed(this);
}

void TForm::SetCaption(std::string caption)
{
    Caption_ = std::move(caption);
    Handle()->setWindowTitle(QString::fromStdString(Caption_));
}

// A layout mostly names the colour the form already has, and every new
// palette is resolved again in the window and all its controls.
void TForm::SetColor(TColor color)
{
    if (color == Color_)
        return;
    Color_ = color;
    ShowWindowColor(*Handle(), Color_);
}

void TForm::Show() { Handle()->show(); }
void TForm::Close() { Handle()->close(); }
bool TForm::Visible() const { return Handle()->isVisible(); }

// Before a window manager has framed the window its frame is unknown (none at
// all without a window manager), so the client area starts at the outer size
// and shrinks by the frame once, when the frame is first reported.
void TForm::ApplyBounds()
{
    QWidget& window = *Handle();
    const QSize frame = window.frameGeometry().size() - window.size();
    window.move(Left(), Top());
    window.resize(std::max(0, Width() - frame.width()), std::max(0, Height() - frame.height()));
}

void TForm::FitFrame()
{
    if (FrameFitted_)
        return;
    QWidget& window = *Handle();
    if (window.frameGeometry().size() == window.size())
        return;
    FrameFitted_ = true;
    ApplyBounds();
}

namespace {

TForm& AsForm(TComponent& instance) { return static_cast<TForm&>(instance); }

constexpr int MostPixelsPerInch = 10000;
constexpr int MostTextHeight = 10000;

const TPropInfo FormProperties[] = {
    {"Caption", [](TComponent& c, const TFormProperty& p, TReader&) { AsForm(c).SetCaption(ReadString(p)); }},
    {"Color", [](TComponent& c, const TFormProperty& p, TReader&) { AsForm(c).SetColor(ReadColor(p)); }},
    {"PixelsPerInch", [](TComponent& c, const TFormProperty& p, TReader&) {
         AsForm(c).SetPixelsPerInch(ReadInt(p, 1, MostPixelsPerInch));
     }},
    {"TextHeight", [](TComponent& c, const TFormProperty& p, TReader&) {
         AsForm(c).SetTextHeight(ReadInt(p, 0, MostTextHeight));
     }},
};

} // namespace

const TClassInfo& TForm::StaticClassInfo()
{
    static const TClassInfo info{"TForm", &TWinControl::StaticClassInfo(), nullptr, FormProperties, {}, {}};
    return info;
}

const TClassInfo& TForm::ClassType() const { return StaticClassInfo(); }

namespace {

// QApplication keeps references to these for as long as it lives. The program
// takes no arguments, so the window system sees only the program's name.
#ifdef __GLIBC__
char* ProgramName() { return program_invocation_name; }
#else
char* ProgramName()
{
    static char name[] = "";
    return name;
}
#endif
int ArgumentCount = 1;
char* Arguments[] = {ProgramName(), nullptr};

// The window system's first complaint while connecting, kept for the one line
// the program prints if connecting fails.
std::vector<std::string> ConnectMessages;

std::string_view FirstEntry(std::string_view list)
{
    return list.substr(0, std::min(list.find(';'), list.find(':')));
}

std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// Catches the common case — no display named at all — before the window
// system library would abort the process over it.
void CheckDisplayNamed()
{
    const std::string_view platform = FirstEntry(Environment("QT_QPA_PLATFORM"));
    const bool x11 = !Environment("DISPLAY").empty();
    const bool wayland = !Environment("WAYLAND_DISPLAY").empty();
    if (platform.empty() && !x11 && !wayland)
        throw EDisplayError("cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (platform == "xcb" && !x11)
        throw EDisplayError("cannot open a display: DISPLAY is not set");
    if (platform.starts_with("wayland") && !wayland)
        throw EDisplayError("cannot open a display: WAYLAND_DISPLAY is not set");
}

// The window system library ends the process with a fatal message when the
// display named cannot be reached; this turns that into one clear line and
// exit status 1 instead of an abort.
void ConnectMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        ConnectMessages.push_back(message.toStdString());
        return;
    }
    const std::string reason = ConnectMessages.empty() ? message.section('\n', 0, 0).toStdString()
                                                       : ConnectMessages.front();
    std::fprintf(stderr, "%s: cannot open a display: %s\n",
                 QFileInfo(QString::fromLocal8Bit(ProgramName())).fileName().toLocal8Bit().constData(),
                 reason.c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

namespace {

// Qt takes a factor given in QT_SCALE_FACTOR as it stands, past the rounding
// policy; a fractional one would give bars of unequal device widths and blur
// the band, so it is rounded to a whole factor before Qt reads it.
void RoundScaleFactorSetting()
{
    const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
    if (asked.isEmpty())
        return;
    bool ok = false;
    const double factor = asked.toDouble(&ok);
    if (!ok || !std::isfinite(factor) || factor <= 0)
        return;   // Qt ignores what it cannot read
    const double whole = std::max(1.0, std::round(std::min(factor, 64.0)));
    if (whole != factor)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(static_cast<int>(whole)));
}

} // namespace

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() { Shutdown(); }

bool TApplication::Initialized() const { return Qt_ != nullptr; }

void TApplication::Initialize()
{
    if (Qt_)
        return;
    CheckDisplayNamed();
    // Whole scale factors only, so every module of a bar is whole device pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    RoundScaleFactorSetting();
    ConnectMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(ConnectMessageHandler);
    Qt_ = std::make_unique<QApplication>(ArgumentCount, Arguments);
    qInstallMessageHandler(previous);
    for (const std::string& message : ConnectMessages)
        std::cerr << message << '\n';
    ConnectMessages.clear();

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
        MainForm_->Show();
        QApplication::exec();
    }
    Shutdown();
}

void TApplication::FormDestroyed(const TForm* form)
{
    if (MainForm_ == form)
        MainForm_ = nullptr;
}

void TApplication::Shutdown()
{
    MainForm_ = nullptr;
    DestroyComponents();
    Qt_.reset();
}

void TApplication::ShowException(const Exception& exception)
{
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
        std::cerr << (Title_.empty() ? std::string("error") : Title_) << ": " << message << '\n';
}

void TApplication::HandleException(TObject*)
{
    try {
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

void DispatchEvent(const TNotifyEvent& handler, TObject* sender)
{
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (...) {
        Application->HandleException(sender);
    }
}

} // namespace Vcl
