#include "vcl/qt/application/WindowSystem.h"

#include <QApplication>
#include <QByteArray>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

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

std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::string ProgramFileName()
{
    const std::string_view path = ProgramName();
    return std::string(path.substr(path.rfind('/') + 1));
}

// The platforms Qt is asked to try, in its order: QT_QPA_PLATFORM is a list
// separated by ';', each entry a plugin's name with its arguments after ':'.
std::vector<std::string> PlatformNames(std::string_view list)
{
    std::vector<std::string> names;
    while (!list.empty()) {
        const std::string_view entry = list.substr(0, list.find(';'));
        list.remove_prefix(std::min(list.size(), entry.size() + 1));
        std::string name(entry.substr(0, entry.find(':')));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

// The Wayland client library falls back to the socket wayland-0 when no
// display is named, and takes an inherited connection over either.
bool WaylandNamed()
{
    if (!Environment("WAYLAND_DISPLAY").empty() || !Environment("WAYLAND_SOCKET").empty())
        return true;
    const std::string_view runtime = Environment("XDG_RUNTIME_DIR");
    struct stat socket {};
    return !runtime.empty() && ::stat((std::string(runtime) + "/wayland-0").c_str(), &socket) == 0;
}

// Why a platform cannot start in this environment, or nothing when it may:
// only the two window systems' own variables are judged here; whatever else
// is wrong Qt finds out when it tries.
std::string_view CannotStart(std::string_view name)
{
    if (name == "xcb" && Environment("DISPLAY").empty())
        return "DISPLAY is not set";
    if (name.starts_with("wayland") && !WaylandNamed())
        return "WAYLAND_DISPLAY is not set";
    return {};
}

// Catches the common case — no display named for any platform Qt would try —
// before the window system library would abort the process over it.
void CheckDisplayNamed()
{
    const std::vector<std::string> names = PlatformNames(Environment("QT_QPA_PLATFORM"));
    if (names.empty()) {
        if (Environment("DISPLAY").empty() && !WaylandNamed())
            throw EDisplayError("cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return;
    }
    std::string tried;
    for (const std::string& name : names) {
        const std::string_view reason = CannotStart(name);
        if (reason.empty())
            return;
        tried += (tried.empty() ? "" : ", ") + name + " (" + std::string(reason) + ")";
    }
    throw EDisplayError("cannot open a display: tried " + tried);
}

// What the window system said while connecting. Qt ends each platform it
// could not start with one message of its plugin loader, so the messages
// before it are that platform's reasons. They are kept in Qt's own bytes, as
// they come while Qt starts: a standard string for each would run code of the
// C++ library that nothing else at start-up needs, and keep it in memory.
struct TConnectMessage {
    QByteArray Text;
    bool EndsAttempt = false;
};
std::vector<TConnectMessage> ConnectMessages;

QByteArray FirstLine(const QString& text) { return text.section('\n', 0, 0).toUtf8(); }

// The platform a plugin loader's message names, between its first quotes.
std::string QuotedName(const std::string& text)
{
    const std::size_t open = text.find('"');
    const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    return close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

// "tried wayland (its first complaint), xcb (...)": every platform Qt tried,
// each with the first thing it said; one Qt tried without its display named
// (xcb as Qt's default beside a Wayland socket, or after Wayland in a list)
// says so, where Qt would name an empty display.
std::string TriedPlatforms()
{
    std::string tried;
    std::string reason;
    for (const TConnectMessage& message : ConnectMessages) {
        if (!message.EndsAttempt) {
            if (reason.empty())
                reason = message.Text.toStdString();
            continue;
        }
        const std::string text = message.Text.toStdString();
        const std::string name = QuotedName(text);
        if (const std::string_view unnamed = CannotStart(name); !unnamed.empty())
            reason = unnamed;
        tried += (tried.empty() ? "tried " : ", ") + name + " (" + (reason.empty() ? text : reason) + ")";
        reason.clear();
    }
    return tried;
}

// The window system library ends the process with a fatal message when no
// platform it tried could start; this turns that into one clear line and
// exit status 1 instead of an abort.
void ConnectMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        const bool loader = context.category && std::string_view(context.category) == "qt.qpa.plugin";
        ConnectMessages.push_back({FirstLine(message), loader && type != QtDebugMsg});
        return;
    }
    std::string reason = TriedPlatforms();
    if (reason.empty())
        reason = (ConnectMessages.empty() ? FirstLine(message) : ConnectMessages.front().Text).toStdString();
    std::fprintf(stderr, "%s: cannot open a display: %s\n", ProgramFileName().c_str(), reason.c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// Most factor the window is shown at: 8 is more than any screen sold needs,
// and the window's surface and backing store grow with its square.
constexpr int MostScaleFactor = 8;
// Most of an unreadable setting the warning repeats.
constexpr int MostShownSettingBytes = 40;

// Qt takes a factor given in QT_SCALE_FACTOR as it stands, past the rounding
// policy: zero shows no window, a negative factor a window of one pixel over
// a vast buffer, a fractional one bars of unequal device widths. So the
// factor Qt reads is made whole first: rounded down, so the window is never
// larger than asked, and held at 1 to MostScaleFactor; one that is no
// positive number counts as 1, with a warning.
void WholeScaleFactorSetting()
{
    const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
    if (asked.isEmpty())
        return;
    bool ok = false;
    const double factor = asked.trimmed().toDouble(&ok);
    int whole = 1;
    if (!ok || std::isnan(factor) || factor <= 0) {
        // Shown as given, but on one line whatever it holds.
        QByteArray shown = asked.left(MostShownSettingBytes);
        std::replace_if(
            shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
        std::fprintf(stderr, "%s: QT_SCALE_FACTOR '%s' is not a positive number; the scale factor is 1\n",
                     ProgramFileName().c_str(), shown.constData());
    } else
        whole = static_cast<int>(std::clamp(std::floor(factor), 1.0, double(MostScaleFactor)));
    qputenv("QT_SCALE_FACTOR", QByteArray::number(whole));
}

} // namespace

std::unique_ptr<QApplication> ConnectToWindowSystem()
{
    CheckDisplayNamed();
    // Whole scale factors only, so every module of a bar is whole device pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    WholeScaleFactorSetting();
    ConnectMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(ConnectMessageHandler);
    auto application = std::make_unique<QApplication>(ArgumentCount, Arguments);
    qInstallMessageHandler(previous);
    for (const TConnectMessage& message : ConnectMessages)
        std::fprintf(stderr, "%s\n", message.Text.constData());
    ConnectMessages.clear();
    return application;
}

} // namespace Vcl
