// The main window on the Qt platform part: its widgets where the layout puts
// them with the layout's fonts, the window surface and what reaches the
// window's paint events, Qt's own events (keys, clicks, ticks) reaching the
// handlers. What the program does on any platform is tested once, in
// tests/app.

#include "tests/qt/AppTest.h"
#include "vcl/qt/Peers.h"
#include "tests/support/InitialDrawing.h"
#include "tests/support/LaidOutControls.h"
#include "tests/support/LayoutText.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QMenu>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using TestSupport::TLayoutBounds;

// The tests drive the fixture's form through its handlers, its canvas or Qt events, then compare
// colours as runs along one row, each run a begin, an exclusive end and a colour. Row reads the
// window surface, while ShownRuns and grab read what the paint handler puts on screen, so a
// mismatch can be pinned to drawing or to painting. Tests that depend on real paints, focus or
// mouse input show the window and wait for it first.
constexpr Vcl::TColor White = 0xFFFFFF;
constexpr Vcl::TColor Black = 0x000000;

// Serves for any row the bars cross: the tests compare it at 250 and at 300. Pixels the drawing
// leaves alone count as Undrawn.
const std::vector<TRun> InitialDrawing = TestSupport::InitialDrawingRow(600, Undrawn);

QRect Geometry(const Vcl::TControl* control) { return Vcl::WidgetOf(*control)->geometry(); }

TEST_F(TForm1Test, WindowHasTheLayoutsTitleAndNoSurfaceUntilADraw)
{
    EXPECT_EQ(Vcl::WidgetOf(*Form)->windowTitle().toStdString(), TestSupport::LaidOutCaption(RealLayout()));
    EXPECT_TRUE(Surface().Image().isNull()) << "nothing is drawn, so no surface is allocated";
}

// A right click shows the menu; once the menu is gone the window shows
// nothing and its items belong to no menu, with nothing left pointing at it.
TEST_F(TForm1Test, RightClickShowsTheMenuUntilTheMenuIsDestroyed)
{
    Form->Show();
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and be sent a second time below.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(600, 500),
                            Vcl::WidgetOf(*Form)->mapToGlobal(QPoint(600, 500)));
    QApplication::sendEvent(Vcl::WidgetOf(*Form), &click);
    QMenu* menu = Vcl::MenuOf(*Form->PopupMenu1);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // Taken before the menu goes, because the item has to outlive it and is used again afterwards.
    Vcl::TMenuItem* copy = Form->CopyPicture1;
    // exchange clears the form's pointer before the delete runs, so the member is already null
    // while the menu is being destroyed.
    delete std::exchange(Form->PopupMenu1, nullptr);
    EXPECT_EQ(Form->PopupMenu(), nullptr);
    EXPECT_EQ(copy->Menu(), nullptr);
    // With no menu left the same event only has to pass through without touching the destroyed
    // one.
    QApplication::sendEvent(Vcl::WidgetOf(*Form), &click);
    copy->SetEnabled(true);
    copy->Click(); // copies, menu or not
}

TEST_F(TForm1Test, LayoutPlacesWindowAndControls)
{
    const std::map<std::string, TLayoutBounds> bounds = TestSupport::LayoutBounds(RealLayout());
    const TLayoutBounds form = bounds.at("Form1");
    EXPECT_EQ(Form->Left(), form.Left);
    EXPECT_EQ(Form->Top(), form.Top);
    EXPECT_EQ(Form->Width(), form.Width);
    EXPECT_EQ(Form->Height(), form.Height);
    // No window manager here, so no frame: the client area is the outer size.
    EXPECT_EQ(Vcl::WidgetOf(*Form)->size(), QSize(form.Width, form.Height));
    // Nothing has been drawn in this test, so the surface has to know its size before it holds an
    // image.
    EXPECT_EQ(Surface().Width(), form.Width);
    EXPECT_EQ(Surface().Height(), form.Height);

    const std::vector<TestSupport::TLaidOutControl> controls = TestSupport::LaidOutControls(RealLayout());
    // The map also holds the form itself, hence the one extra entry. A control missing from the
    // list would otherwise go unchecked.
    ASSERT_EQ(bounds.size(), controls.size() + 1) << "every object with a rectangle is checked";
    for (const TestSupport::TLaidOutControl& control : controls) {
        const TLayoutBounds& b = control.Bounds;
        // The cast gives null both for an unknown name and for a component that is no control, so
        // the assertion below stops the test before Geometry dereferences it.
        const auto* component = dynamic_cast<Vcl::TControl*>(Form->FindComponent(control.Name));
        ASSERT_NE(component, nullptr) << control;
        EXPECT_EQ(Geometry(component), QRect(b.Left, b.Top, b.Width, b.Height)) << control;
    }
}

TEST_F(TForm1Test, ControlsShowTheirOwnSansSerifFontAndTheFormThePaletteButtonFace)
{
    for (const TestSupport::TLaidOutControl& control : TestSupport::LaidOutControls(RealLayout())) {
        SCOPED_TRACE(control.Name);
        const QFont font = Vcl::WidgetOf(*dynamic_cast<Vcl::TControl*>(Form->FindComponent(control.Name)))->font();
        // The layout's height is negative, so -32 must give 32 pixels. A font set in points would
        // report a pixel size of -1.
        EXPECT_EQ(font.pixelSize(), -control.FontHeight) << "Font.Height is a character height in pixels";
        EXPECT_EQ(font.styleHint(), QFont::SansSerif);
        EXPECT_FALSE(font.bold());
    }
    EXPECT_EQ(Vcl::WidgetOf(*Form)->font().pixelSize(), 11);
    // The form's Window role takes the application's Button colour, and autoFillBackground has Qt
    // fill the widget with it before the paint handler runs.
    EXPECT_EQ(Vcl::WidgetOf(*Form)->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(Vcl::WidgetOf(*Form)->autoFillBackground());
}

// A text the program sets shows from its beginning, caret there, however
// long it is.
TEST_F(TForm1Test, TextSetByTheProgramShowsFromItsBeginning)
{
    EditWidget(*Form->Edit1).setFocus();
    // Moves the caret away from 0 first; without this the position check after the click would
    // hold even if setting the text left the caret alone.
    QTest::keyClick(&EditWidget(*Form->Edit1), Qt::Key_End);
    ASSERT_GT(EditWidget(*Form->Edit1).CursorPosition(), 0);
    Form->Button3->Click();
    EXPECT_EQ(EditWidget(*Form->Edit1).CursorPosition(), 0) << "the new pattern shows from its beginning";
    EXPECT_EQ(EditWidget(*Form->Edit1).ViewStart(), 0);
    EXPECT_TRUE(Surface().Image().isNull()) << "encoding draws nothing";
}

TEST_F(TForm1Test, TimerTicksFromTheEventLoopMoveTheDrawingLeft)
{
    Form->Button2->Click();
    // Ticks may carry StartX past 497 before the wait returns, so the value reached is read
    // afterwards rather than assumed.
    ASSERT_TRUE(QTest::qWaitFor([] { return Barcode::StartX <= 497; }, 5000));
    // Read before the second click, which stops the timer and sets StartX back to 0. No events are
    // processed in between, so no tick can slip in.
    const int last = Barcode::StartX;
    Form->Button2->Click();
    EXPECT_EQ(Barcode::StartX, 0);
    // The last frame starts at `last`, over the aqua block's right end.
    const std::vector<TRun> row = Row(300, 600);
    ASSERT_GE(row.size(), 3u);
    EXPECT_EQ(row[1], (TRun{1, last, Aqua}));
    // A frame opens with 40 white pixels. If the last one started at 497, aqua runs from 1 to 497
    // and white from 497 to 537.
    EXPECT_EQ(row[2], (TRun{last, last + 40, White}));
}

TEST_F(TForm1Test, SurfaceIsInDevicePixelsAtTheScreensWholeScaleFactor)
{
    const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
    // A fractional factor is rounded to a whole one at start-up.
    const int scale = asked.isEmpty() ? 1 : std::max(1, qRound(asked.toDouble()));
    EXPECT_EQ(Surface().Scale(), scale);
    Form->Button1->Click();
    EXPECT_EQ(Surface().Image().size(), QSize(Form->Width(), Form->Height()) * scale);
    EXPECT_EQ(Row(250), InitialDrawing) << "each canvas pixel a whole block of device pixels";
}

TEST_F(TForm1Test, DrawingSurvivesResizeAndTheSurfaceGrows)
{
    Form->Button1->Click();
    const QSize drawnAt = Surface().Image().size();
    // The second resize follows with no paint or draw in between, so even row 300, just outside a
    // height of 300, has to survive the smaller size.
    Vcl::WidgetOf(*Form)->resize(100, 300);
    Vcl::WidgetOf(*Form)->resize(1400, 700);
    EXPECT_EQ(Row(300), InitialDrawing) << "a resize keeps what was drawn";

    Form->Canvas().Brush().SetColor(Aqua);
    Form->Canvas().Pen().SetColor(Aqua);
    // Reaches past the size the image had at the first draw, so the image must grow while keeping
    // the old pixels. Right and bottom are exclusive: the block fills x 1300 to 1399.
    Form->Canvas().Rectangle(1300, 650, 1400, 700);
    EXPECT_GT(Surface().Image().width(), drawnAt.width());
    EXPECT_EQ(Row(300), InitialDrawing);
    EXPECT_EQ(SurfaceRuns(Surface(), 660, 1400), (std::vector<TRun>{{0, 1300, Undrawn}, {1300, 1400, Aqua}}));
}

// Row y of what the window shows from x 0 to `to`, as runs in canvas pixels,
// with the window's background read as Undrawn. Each canvas pixel must show
// as one uniform block of device pixels.
std::vector<TRun> ShownRuns(QWidget& window, int y, int to)
{
    // The grab is one canvas pixel high but comes in device pixels: at scale 2, 80 canvas pixels
    // give an image of 160 by 2. Row y of the window is therefore row 0 of the image.
    const QImage shown = window.grab(QRect(0, y, to, 1)).toImage();
    const int scale = static_cast<int>(shown.devicePixelRatio());
    const QRgb background = window.palette().color(QPalette::Window).rgb();
    // A drawn pixel in the background's own colour would read as Undrawn too, so tests must draw
    // in other colours.
    const auto colorOf = [&](QRgb pixel) { return pixel == background ? Undrawn : ColorOf(pixel); };
    return TestSupport::FoldRuns(0, to, [&](int x) { return CanvasPixel(shown, x, 0, scale, colorOf); });
}

// Records the area of every paint event the window receives.
class TPaintRecorder : public QObject {
public:
    std::vector<QRect> Painted;
    // Keeps separate pieces apart, where the rectangle at the same index in Painted is only their
    // bounding box.
    std::vector<QRegion> Regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            Painted.push_back(static_cast<QPaintEvent*>(event)->rect());
            Regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        // Passes the event on, so the window still paints while it is being recorded.
        return false;
    }
};

// Shows the window and, once what showing it painted is done, records every
// later paint.
bool ShowAndRecordPaints(TForm1& form, TPaintRecorder& recorder)
{
    form.Show();
    if (!QTest::qWaitForWindowExposed(Vcl::WidgetOf(form)))
        return false;
    QCoreApplication::processEvents();
    Vcl::WidgetOf(form)->installEventFilter(&recorder);
    return true;
}

TEST_F(TForm1Test, EachRectangleRepaintsOnlyItsOwnArea)
{
    TPaintRecorder recorder;
    ASSERT_TRUE(ShowAndRecordPaints(*Form, recorder));

    // Rectangle outlines with the pen and fills with the brush, so both need the same colour for a
    // solid block.
    Form->Canvas().Pen().SetColor(Aqua);
    Form->Canvas().Brush().SetColor(Aqua);
    Form->Canvas().Rectangle(10, 200, 30, 400);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.Painted.empty(), 2000);
    // Rectangle takes corners and QRect takes a size: 10 to 30 and 200 to 400 become 20 by 200.
    EXPECT_EQ(recorder.Painted, std::vector<QRect>{QRect(10, 200, 20, 200)});
    // Grabbed only after the recorded paints are compared, because a grab itself sends the window
    // a paint event.
    const QImage shown = Vcl::WidgetOf(*Form)->grab(QRect(0, 0, 40, 410)).toImage();
    const int scale = Surface().Scale();
    EXPECT_EQ(ColorOf(shown.pixel(15 * scale, 300 * scale)), Aqua) << "the paint handler shows the surface";
    EXPECT_NE(ColorOf(shown.pixel(5 * scale, 300 * scale)), Aqua);
}

TEST_F(TForm1Test, RectanglesDrawnTogetherRepaintOnceTheirUnionAlsoAfterTheWindowWasHidden)
{
    TPaintRecorder recorder;
    ASSERT_TRUE(ShowAndRecordPaints(*Form, recorder));
    Vcl::TCanvas& canvas = Form->Canvas();
    canvas.Pen().SetColor(Aqua);
    canvas.Brush().SetColor(Aqua);

    canvas.Rectangle(10, 200, 30, 400);
    canvas.Rectangle(50, 220, 60, 300);
    canvas.Rectangle(20, 390, 40, 410);
    // A band of bars, each meeting the one before, as the program draws them.
    for (int x = 60; x < 90; x += 6) {
        // x runs through 60, 66, 72, 78 and 84, and the multiples of 12 are black, so the colours
        // alternate from black to black.
        const Vcl::TColor color = x % 12 == 0 ? Black : Aqua;
        canvas.Pen().SetColor(color);
        canvas.Brush().SetColor(color);
        canvas.Rectangle(x, 200, x + 6, 400);
    }
    // The band ended in black; the rectangle drawn before hiding has to be aqua again.
    canvas.Pen().SetColor(Aqua);
    canvas.Brush().SetColor(Aqua);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.Regions.empty(), 2000);
    // Gives a surplus second repaint the chance to arrive, so that the comparison with a single
    // region can catch it.
    QCoreApplication::processEvents();
    const QRegion drawn =
        QRegion(10, 200, 20, 200) + QRegion(50, 220, 10, 80) + QRegion(20, 390, 20, 20) + QRegion(60, 200, 30, 200);
    EXPECT_EQ(recorder.Regions, std::vector<QRegion>{drawn}) << "one repaint of exactly what was drawn";

    // Drawn just before the window hides: whatever became of that repaint,
    // a draw once it shows again must still reach the screen.
    canvas.Rectangle(100, 200, 110, 300);
    Vcl::WidgetOf(*Form)->hide();
    QCoreApplication::processEvents();
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Vcl::WidgetOf(*Form)));
    QCoreApplication::processEvents();
    // Drops the paints caused by showing the window again, so the next one recorded belongs to the
    // black rectangle.
    recorder.Regions.clear();
    canvas.Brush().SetColor(Black);
    canvas.Pen().SetColor(Black);
    canvas.Rectangle(120, 200, 130, 300);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.Regions.empty(), 2000);
    // For a rectangle, contains is already true on overlap, so the repaint may have another
    // extent. The pixels below show what reached the screen.
    EXPECT_TRUE(recorder.Regions.front().contains(QRect(120, 200, 10, 100)));
    const QImage shown = Vcl::WidgetOf(*Form)->grab(QRect(0, 0, 140, 310)).toImage();
    const int scale = Surface().Scale();
    EXPECT_EQ(ColorOf(shown.pixel(125 * scale, 250 * scale)), Black);
    EXPECT_EQ(ColorOf(shown.pixel(105 * scale, 250 * scale)), Aqua);
    // Row 250 misses the rectangle that starts at y 390, so 30 to 50 stays background.
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 250, 95), (std::vector<TRun>{{0, 10, Undrawn},
                                                                            {10, 30, Aqua},
                                                                            {30, 50, Undrawn},
                                                                            {50, 60, Aqua},
                                                                            {60, 66, Black},
                                                                            {66, 72, Aqua},
                                                                            {72, 78, Black},
                                                                            {78, 84, Aqua},
                                                                            {84, 90, Black},
                                                                            {90, 95, Undrawn}}))
        << "every bar of the band shows";
}

TEST_F(TForm1Test, PaintShowsDrawnPixelsExactlyAndForgetsWhatAShrunkWindowNoLongerCovered)
{
    // Widths of one to six pixels, gaps between them and a rectangle outlined
    // in another colour: what the window shows must be the surface, pixel
    // for pixel, with the background wherever nothing was drawn.
    const QSize laidOut = Vcl::WidgetOf(*Form)->size();
    Vcl::TCanvas& canvas = Form->Canvas();
    int x = 5;
    for (int width = 1; width <= 6; ++width) {
        const Vcl::TColor color = width % 2 == 0 ? Black : Aqua;
        canvas.Pen().SetColor(color);
        canvas.Brush().SetColor(color);
        canvas.Rectangle(x, 250, x + width, 350);
        // Leaves a two-pixel gap after each bar: they cover 5 to 6, 8 to 10, 12 to 15, 17 to 21,
        // 23 to 28 and 30 to 36.
        x += width + 2;
    }
    canvas.Pen().SetColor(Black);
    canvas.Brush().SetColor(White);
    canvas.Rectangle(60, 260, 70, 340);
    const std::vector<TRun> expected{
        {0, 5, Undrawn},   {5, 6, Aqua},    {6, 8, Undrawn},   {8, 10, Black},  {10, 12, Undrawn}, {12, 15, Aqua},
        {15, 17, Undrawn}, {17, 21, Black}, {21, 23, Undrawn}, {23, 28, Aqua},  {28, 30, Undrawn}, {30, 36, Black},
        {36, 60, Undrawn}, {60, 61, Black}, {61, 69, White},   {69, 70, Black}, {70, 80, Undrawn},
    };
    // Checked first and fatally, so that a difference in the window's runs below can only come
    // from painting.
    ASSERT_EQ(Row(300, 80), expected) << "the surface itself";
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 300, 80), expected);
    // Run 13 starts at x 60. On row 260 the outline covers the whole width, so it is black up to
    // 70 rather than one pixel wide.
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 260, 80)[13], (TRun{60, 70, Black})) << "the top edge";
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 249, 80), (std::vector<TRun>{{0, 80, Undrawn}}));

    // Cuts through the bar at 17 to 21 and leaves row 299 as the last one covered.
    Vcl::WidgetOf(*Form)->resize(20, 300);
    // The first seven runs end at 17; the cut bar adds 17 to 20.
    std::vector<TRun> narrowed(expected.begin(), expected.begin() + 7);
    narrowed.push_back({17, 20, Black});
    // This grab also paints the window at its small size, before it grows back.
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 299, 20), narrowed);
    Vcl::WidgetOf(*Form)->resize(laidOut);
    std::vector<TRun> kept = narrowed;
    // Column 20 of the cut bar does not come back with the width; it reads as background like
    // everything to its right.
    kept.push_back({20, 80, Undrawn});
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 299, 80), kept) << "a resize keeps what the window still covered";
    EXPECT_EQ(Row(299, 80), kept) << "the surface itself";
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 300, 80), (std::vector<TRun>{{0, 80, Undrawn}}))
        << "rows the shrunk window no longer covered show the background again";
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 500, 80), (std::vector<TRun>{{0, 80, Undrawn}}));
}

TEST_F(TForm1Test, FocusMovesInTheLayoutsTabOrder)
{
    std::vector<TestSupport::TLaidOutControl> order = TestSupport::LaidOutControls(RealLayout());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.TabOrder < b.TabOrder; });
    const auto widget = [&](const TestSupport::TLaidOutControl& control) {
        return Vcl::WidgetOf(*dynamic_cast<Vcl::TControl*>(Form->FindComponent(control.Name)));
    };
    Form->Show();
    Vcl::WidgetOf(*Form)->activateWindow();
    // Without an active window focusWidget would be null, and the key clicks below would have no
    // target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Vcl::WidgetOf(*Form)));
    widget(order.front())->setFocus();
    for (std::size_t step = 1; step <= order.size(); ++step) {
        // The modulo makes the last step wrap: with five controls, step 5 expects index 0, the
        // control the walk began at.
        const TestSupport::TLaidOutControl& next = order[step % order.size()];
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), widget(next)) << "expected " << next.Name;
    }
}

TEST_F(TForm1Test, FieldsKeepTextsLongerThanQtsDefaultLimit)
{
    const std::string longText(40000, '1');
    Form->Edit1->SetText(longText);
    EXPECT_EQ(Form->Edit1->Text(), longText);

    Vcl::WidgetOf(*Form->Edit2)->setFocus();
    // 33000 characters already exceed the limit of 32767, so the two typed ones are accepted only
    // if the field has lifted it for typing too.
    Form->Edit2->SetText(std::string(33000, '7'));
    QTest::keyClick(Vcl::WidgetOf(*Form->Edit2), Qt::Key_End);
    QTest::keyClicks(Vcl::WidgetOf(*Form->Edit2), "12");
    EXPECT_EQ(Form->Edit2->Text().size(), 33002u) << "typing goes on past 32767 characters";
}

TEST_F(TForm1Test, FieldTextIsUtf8HereAndUtf16InTheWidget)
{
    // The literal is split because a hex escape swallows every hex digit after it, so the 1 would
    // join \xA4. The text is five bytes here and four UTF-16 units in the widget.
    Form->Edit1->SetText("11\xC3\xA4"
                         "1");
    EXPECT_EQ(EditWidget(*Form->Edit1).Text(), QString::fromUtf8("11\u00E41"));
    EXPECT_EQ(Form->Edit1->Text(), "11\xC3\xA4"
                                   "1");
}

TEST_F(TForm1Test, RealMouseClickReachesTheHandler)
{
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Vcl::WidgetOf(*Form)));
    // Goes through Qt's mouse events to the button's widget, where other tests call Click
    // directly.
    QTest::mouseClick(Vcl::WidgetOf(*Form->Button3), Qt::LeftButton);
    EXPECT_EQ(Form->Edit1->Text(), TestSupport::EncodedInitialDigits);
}

// The main form made as the program makes it, from the resource Qt carries.
TEST(ApplicationTest, TheMainFormCarriesTheProgramsNameAndIcon)
{
    // CreateForm fills this global, so the test needs it empty at the start and clears it again at
    // the end.
    ASSERT_EQ(Form1, nullptr);
    Vcl::Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(Vcl::Application->Title(), "qt_tests") << "the program's file name";
    EXPECT_FALSE(QApplication::windowIcon().isNull()) << "MAINICON is the window icon";
    // With 32 by 32 as the only size, the pixmap taken below is the stored picture and not a
    // scaled one.
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    // The window carries the very picture the desktop's icon theme gets.
    const QImage shown = QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    // Both sides are brought to one format because QImage compares unequal when formats differ,
    // even if the pixels match.
    const QImage theme = QImage(QStringLiteral(THEME_ICON_PNG)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(theme.isNull()) << THEME_ICON_PNG;
    EXPECT_EQ(shown, theme) << "MAINICON differs from " << THEME_ICON_PNG;
    delete Form1;
    Form1 = nullptr;
}

} // namespace
