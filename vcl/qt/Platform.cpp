#include "Platform.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace Vcl {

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

std::unique_ptr<QApplication> ConnectToWindowSystem()
{
    CheckDisplayNamed();
    // Whole scale factors only, so every module of a bar is whole device pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    RoundScaleFactorSetting();
    ConnectMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(ConnectMessageHandler);
    auto application = std::make_unique<QApplication>(ArgumentCount, Arguments);
    qInstallMessageHandler(previous);
    for (const std::string& message : ConnectMessages)
        std::cerr << message << '\n';
    ConnectMessages.clear();
    return application;
}

} // namespace Vcl
