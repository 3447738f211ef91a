// What the window shows on the screen is its surface, pixel for pixel, along
// either way the surface reaches the screen: Qt's painting (the offscreen
// platform) or the X server itself (the same tests under Xvfb), each read back
// from the screen the way that platform shows it.

#include "tests/qt/AppTest.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/surface/CanvasWindow.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr Vcl::TColor Red = 0x0000FF;

// Controls lie above this row; below it every pixel is the form's own.
constexpr int BelowControls = 110;

QImage ScreenOf(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A colour as a screen of `depth` bits a pixel shows it.
QRgb AsShown(QRgb color, int depth)
{
    if (depth >= 24)
        return color & 0xFFFFFF;
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.setPixel(0, 0, color);
    return pixel.convertToFormat(QImage::Format_RGB16).convertToFormat(QImage::Format_RGB32).pixel(0, 0) & 0xFFFFFF;
}

// The surface shows itself through the X server where the server's pixels
// are laid out as the surface's own.
bool PresentsOnThisScreen(QWidget& window)
{
    return QGuiApplication::platformName() == "xcb" && window.screen()->depth() >= 24;
}

// The first device pixel below the controls where the screen is not the
// surface over the window's background; empty when there is none.
std::string ScreenMismatch(TForm1& form)
{
    QWidget& window = *Vcl::WidgetOf(form);
    const QImage screen = ScreenOf(window);
    const QImage& image = Vcl::SurfaceOf(form).Image();
    const int scale = Vcl::SurfaceOf(form).Scale();
    const int depth = window.screen()->depth();
    const QRgb background = AsShown(window.palette().color(QPalette::Window).rgb(), depth);
    const QSize device = window.size() * scale;
    if (screen.size() != device)
        return "the screen shows " + std::to_string(screen.width()) + " x " + std::to_string(screen.height()) +
               " pixels of the window, not " + std::to_string(device.width()) + " x " + std::to_string(device.height());
    for (int y = BelowControls * scale; y < device.height(); ++y) {
        const auto* shown = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        const bool inImage = y < image.height();
        const auto* drawn = inImage ? reinterpret_cast<const QRgb*>(image.constScanLine(y)) : nullptr;
        for (int x = 0; x < device.width(); ++x) {
            const QRgb pixel = drawn && x < image.width() ? drawn[x] : 0;
            const QRgb expected = qAlpha(pixel) == 0 ? background : AsShown(pixel, depth);
            if ((shown[x] & 0xFFFFFF) != expected) {
                std::ostringstream out;
                out << "device pixel (" << x << ", " << y << ") shows #" << std::hex << (shown[x] & 0xFFFFFF)
                    << " where the surface gives #" << expected;
                return out.str();
            }
        }
    }
    return {};
}

// What the window surface says about its way to the screen, while kept.
std::vector<std::string> SurfaceMessages;
QtMessageHandler OtherMessages = nullptr;

void KeepSurfaceMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && std::string_view(context.category) == "upcbars.surface.x11")
        SurfaceMessages.push_back(message.toStdString());
    else if (OtherMessages)
        OtherMessages(type, context, message);
}

// Keeps the surface's messages for as long as it lives.
struct TSurfaceMessagesKept {
    TSurfaceMessagesKept()
    {
        SurfaceMessages.clear();
        OtherMessages = qInstallMessageHandler(KeepSurfaceMessages);
    }
    ~TSurfaceMessagesKept()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(OtherMessages);
    }
    TSurfaceMessagesKept(const TSurfaceMessagesKept&) = delete;
    TSurfaceMessagesKept& operator=(const TSurfaceMessagesKept&) = delete;
};

class TScreenTest : public TForm1Test {
protected:
    void SetUp() override
    {
        TForm1Test::SetUp();
        Form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Vcl::WidgetOf(*Form)));
    }

    // Lets the event loop take its turns until the screen shows the surface.
    ::testing::AssertionResult ScreenShowsSurface()
    {
        std::string mismatch;
        for (int turn = 0; turn < 100; ++turn) {
            QCoreApplication::processEvents();
            mismatch = ScreenMismatch(*Form);
            if (mismatch.empty())
                return ::testing::AssertionSuccess();
            QTest::qWait(20);
        }
        return ::testing::AssertionFailure() << mismatch;
    }

    void Tick()
    {
        Form->Timer1Timer(Form.get());
        QCoreApplication::processEvents();
    }
};

TEST_F(TScreenTest, DrawingAndEveryScrollStepShowExactly)
{
    // Only on X11 does the surface go to the screen by itself.
    Form->Button1Click(Form.get());
    EXPECT_EQ(Surface().PresentsItself(), PresentsOnThisScreen(*Vcl::WidgetOf(*Form)));
    EXPECT_TRUE(ScreenShowsSurface()) << "after \"Generisi\"";

    Form->Button2Click(Form.get());
    EXPECT_TRUE(ScreenShowsSurface()) << "after \"<<<<<\"";
    for (int tick = 1; tick <= 30; ++tick) {
        Tick();
        ASSERT_TRUE(ScreenShowsSurface()) << "after tick " << tick;
    }
    // A tick is a draw like any other: a new pattern in mid-scroll shows too.
    Form->Edit1->SetText("4321");
    Tick();
    EXPECT_TRUE(ScreenShowsSurface()) << "after the pattern changed";
    Tick();
    EXPECT_TRUE(ScreenShowsSurface()) << "after the next tick";
}

TEST_F(TScreenTest, ScrollingOffTheLeftEdgeShowsExactly)
{
    Barcode::StartX = 3;
    Form->Timer1Timer(Form.get());
    for (int tick = 1; tick <= 60; ++tick) {
        Tick();
        ASSERT_TRUE(ScreenShowsSurface()) << "after tick " << tick << ", the drawing at x " << Barcode::StartX;
    }
}

// Bytes this process has written to files and sockets so far: on X11 its
// requests to the server, pixels and all.
long long BytesWritten()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "wchar:")
            return value;
    ADD_FAILURE() << "/proc/self/io tells no wchar";
    return 0;
}

// Wherever the drawing stands against the window's edges, a tick shows
// exactly what the surface holds, and where the server shows the surface a
// tick sends no pixels: what the server holds already, and at most what is new.
// Each tick's band is 408 to 545 columns of 200 rows, 326 KB or more as pixels.
TEST_F(TScreenTest, ScrollingAcrossTheEdgesSendsNoBandATick)
{
    struct TCase {
        const char* Where;
        std::string Pattern;
        std::int32_t From;
    };
    const TCase cases[] = {
        {"95 elements from x 500, past the right edge", std::string(95, '3'), 500},
        {"16 elements reaching the right edge", "1112323234124124", 1000},
        {"16 elements leaving by the left edge", "1112323234124124", 3},
        {"95 elements past both edges", std::string(95, '4'), -100},
    };
    constexpr long long MostBytesATick = 16 * 1024;
    const bool presents = PresentsOnThisScreen(*Vcl::WidgetOf(*Form));
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Where);
        Form->Edit1->SetText(row.Pattern);
        Barcode::StartX = row.From;
        Tick(); // the first draw of the band, no step yet
        ASSERT_TRUE(ScreenShowsSurface());
        long long most = 0;
        for (int tick = 1; tick <= 40; ++tick) {
            const long long before = BytesWritten();
            Tick();
            most = std::max(most, BytesWritten() - before);
            ASSERT_TRUE(ScreenShowsSurface()) << "after tick " << tick << ", the drawing at x " << Barcode::StartX;
        }
        if (presents) {
            EXPECT_LE(most, MostBytesATick) << "bytes written in one tick";
        }
    }
}

// Steps longer than what the server was given beyond the window's edges, and
// a drawing far larger than the window, still show exactly.
TEST_F(TScreenTest, LongStepsAndDrawingsBeyondTheWindowShowExactly)
{
    Form->Edit1->SetText(std::string(95, '2'));
    Barcode::StartX = 900;
    Form->Button1Click(Form.get());
    ASSERT_TRUE(ScreenShowsSurface());
    for (const std::int32_t step : {-700, -700, 1500, -1}) {
        Barcode::StartX += step;
        Form->Button1Click(Form.get());
        ASSERT_TRUE(ScreenShowsSurface()) << "after a step of " << step << " to x " << Barcode::StartX;
    }
    Vcl::TCanvas& canvas = Form->Canvas();
    canvas.Pen().SetColor(Red);
    canvas.Brush().SetColor(Aqua);
    for (int shift = 0; shift < 3; ++shift) {
        canvas.Rectangle(-100000 - shift, -100000 - shift, 100000 - shift, 100000 - shift);
        ASSERT_TRUE(ScreenShowsSurface()) << "after the wide rectangle moved by " << shift;
    }
}

TEST_F(TScreenTest, DrawingOnTheFormStaysBeneathItsControls)
{
    QWidget& button = *Vcl::WidgetOf(*Form->Button1);
    const QRect inside = button.geometry().adjusted(4, 4, -4, -4);
    const int scale = Surface().Scale();
    const QRect device(inside.topLeft() * scale, inside.size() * scale);
    const QImage before = ScreenOf(*Vcl::WidgetOf(*Form)).copy(device);

    Vcl::TCanvas& canvas = Form->Canvas();
    canvas.Pen().SetColor(Red);
    canvas.Brush().SetColor(Red);
    canvas.Rectangle(0, 0, 1045, 644);
    EXPECT_TRUE(ScreenShowsSurface());
    EXPECT_EQ(ScreenOf(*Vcl::WidgetOf(*Form)).copy(device), before) << "the button's face was drawn over";
    EXPECT_EQ(ScreenOf(*Vcl::WidgetOf(*Form)).pixel(QPoint(1040, 30) * scale) & 0xFFFFFF, 0xFF0000u)
        << "beside the buttons the form shows the drawing";
}

// The form's drawing shows around each control wherever the control is now,
// and where a control was, once it has moved or been hidden.
TEST_F(TScreenTest, DrawingFollowsControlsThatMoveOrHide)
{
    QWidget& button = *Vcl::WidgetOf(*Form->Button2);
    const int scale = Surface().Scale();
    const auto faceOnScreen = [&] {
        const QRect inside = button.geometry().adjusted(4, 4, -4, -4);
        return ScreenOf(*Vcl::WidgetOf(*Form)).copy(QRect(inside.topLeft() * scale, inside.size() * scale));
    };
    const QImage face = faceOnScreen();
    // The caption's dark pixels show that this is the button and not the form.
    const auto darkPixels = [](const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
        return dark;
    };
    ASSERT_GT(darkPixels(face), 20) << "the button's caption before it moved";
    const QPoint wasAt = button.geometry().center();
    Form->Button2->SetBounds(100, 300, button.width(), button.height());

    Vcl::TCanvas& canvas = Form->Canvas();
    canvas.Pen().SetColor(Red);
    canvas.Brush().SetColor(Red);
    canvas.Rectangle(0, 0, 1045, 644);
    const auto screenShows = [&](QPoint at) {
        for (int turn = 0; turn < 100; ++turn) {
            QCoreApplication::processEvents();
            if ((ScreenOf(*Vcl::WidgetOf(*Form)).pixel(at * scale) & 0xFFFFFF) == 0xFF0000u)
                return true;
            QTest::qWait(20);
        }
        return false;
    };
    EXPECT_TRUE(screenShows(wasAt)) << "where the button was";
    EXPECT_TRUE(screenShows(QPoint(90, 320))) << "beside where it is";
    EXPECT_EQ(faceOnScreen(), face) << "the button's face, where it went";

    const QPoint isAt = button.geometry().center();
    button.hide();
    EXPECT_TRUE(screenShows(isAt)) << "where the hidden button was";
}

TEST_F(TScreenTest, ANewFormColourShowsWhereNothingWasDrawn)
{
    Form->Button1Click(Form.get());
    ASSERT_TRUE(ScreenShowsSurface());
    Form->SetColor(0x00C000);
    EXPECT_EQ(Vcl::WidgetOf(*Form)->palette().color(QPalette::Window).rgb() & 0xFFFFFF, 0x00C000u);
    EXPECT_TRUE(ScreenShowsSurface());
}

// Where the drawing has a window of its own, assistive technology finds it
// among the form's children as the form's canvas, beside the controls.
TEST_F(TScreenTest, TheDrawingsOwnWindowIsTheFormsCanvasToAssistiveTechnology)
{
    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(Vcl::WidgetOf(*Form));
    ASSERT_NE(form, nullptr);
    int canvases = 0;
    int canvasWindows = 0;
    for (int i = 0; i < form->childCount(); ++i) {
        QAccessibleInterface* child = form->child(i);
        ASSERT_NE(child, nullptr);
        canvases += child->role() == QAccessible::Canvas ? 1 : 0;
        canvasWindows += dynamic_cast<Vcl::TCanvasWindow*>(child->object()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(canvasWindows, PresentsOnThisScreen(*Vcl::WidgetOf(*Form)) ? 1 : 0);
    EXPECT_EQ(canvases, canvasWindows) << "the drawing's window shown as something other than a canvas";
}

// Why the drawing does not go straight through the X server is said once
// asked for (QT_LOGGING_RULES), and nothing is said unasked.
TEST_F(TScreenTest, SaysWhyTheServerDoesNotShowTheDrawingOnlyWhenAsked)
{
    const TSurfaceMessagesKept kept;
    const auto drawOnANewWindow = [&] {
        Form = std::make_unique<TForm1>(nullptr);
        Vcl::ReadFormResource(*Form);
        Form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Vcl::WidgetOf(*Form)));
        Form->Button1Click(Form.get());
        ASSERT_TRUE(ScreenShowsSurface());
    };
    // Rules in the environment outrank the program's own.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
        Form.reset();
        drawOnANewWindow();
        EXPECT_EQ(SurfaceMessages, std::vector<std::string>{}) << "said unasked";
    }

    QLoggingCategory::setFilterRules(QStringLiteral("upcbars.surface.x11.debug=true"));
    Form.reset();
    drawOnANewWindow();
    std::string said;
    for (const std::string& message : SurfaceMessages)
        said += message + "\n";
    const auto says = [&](std::string_view words) { return said.find(words) != std::string::npos; };
    if (PresentsOnThisScreen(*Vcl::WidgetOf(*Form))) {
        EXPECT_TRUE(says("the X server shows window")) << said;
        EXPECT_FALSE(says("Qt paints the form")) << said;
    } else if (QGuiApplication::platformName() == "xcb") {
        EXPECT_TRUE(says("Qt paints the form: its visual is not 32-bit true colour")) << said;
        EXPECT_TRUE(says("depth " + std::to_string(Vcl::WidgetOf(*Form)->screen()->depth()))) << said;
    } else {
        EXPECT_TRUE(says("Qt paints the form: Qt shows its windows through no X server")) << said;
    }
}

TEST_F(TScreenTest, GrowingBackShowsBackgroundWhereTheShrunkWindowDidNotReach)
{
    Form->Button1Click(Form.get());
    ASSERT_TRUE(ScreenShowsSurface());
    Vcl::WidgetOf(*Form)->resize(1045, 300);
    Form->Button3Click(Form.get());
    Form->Button1Click(Form.get());
    ASSERT_TRUE(ScreenShowsSurface());
    Vcl::WidgetOf(*Form)->resize(1045, 644);
    ASSERT_TRUE(ScreenShowsSurface());
    EXPECT_EQ(Row(300, 400), (std::vector<TRun>{{0, 400, Undrawn}}));
    EXPECT_EQ(Row(299, 400).back(), (TRun{380, 400, Undrawn}));
}

} // namespace
