// The main window as its layout builds it, and what each button and tick does
// to the fields and to the pixels of the window surface.

#include "tests/app/AppTest.h"
#include "vcl/qt/Peers.h"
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

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using TestSupport::TLayoutBounds;

constexpr Vcl::TColor White = 0xFFFFFF;
constexpr Vcl::TColor Black = 0x000000;

// "1112323234124124" drawn at x 0, written out by hand.
const std::vector<TRun> InitialDrawing{
    {0, 40, White},    {40, 44, Black},   {44, 48, White},   {48, 52, Black},   {52, 60, White},
    {60, 72, Black},   {72, 80, White},   {80, 92, Black},   {92, 100, White},  {100, 112, Black},
    {112, 128, White}, {128, 132, Black}, {132, 140, White}, {140, 156, Black}, {156, 160, White},
    {160, 168, Black}, {168, 184, White}, {184, 600, Undrawn},
};

const std::vector<TRun> NothingDrawn{{0, 600, Undrawn}};

QRect Geometry(const Vcl::TControl* control) { return Vcl::WidgetOf(*control)->geometry(); }

TEST_F(TForm1Test, LayoutGivesTheStartUpState)
{
    EXPECT_EQ(Form->Name(), "Form1");
    EXPECT_EQ(Form->Caption(), "Form1");
    EXPECT_EQ(Vcl::WidgetOf(*Form)->windowTitle(), "Form1");
    EXPECT_EQ(Form->Edit2->Text(), "01234567890");
    EXPECT_EQ(Form->Edit1->Text(), "1112323234124124");
    EXPECT_EQ(Form->Button1->Caption(), "Generisi");
    EXPECT_EQ(Form->Button2->Caption(), "<<<<<");
    EXPECT_EQ(Form->Button3->Caption(), "UPC u trake");
    EXPECT_FALSE(Form->Timer1->Enabled());
    EXPECT_FALSE(Form->Timer1->Running());
    EXPECT_EQ(Form->Timer1->Interval(), 30);
    EXPECT_EQ(Barcode::StartX, 0);
    EXPECT_TRUE(Surface().Image().isNull()) << "nothing is drawn, so no surface is allocated";
    EXPECT_EQ(Form->ComponentCount(), 10);
}

// Until something is drawn there is no picture to copy or save.
TEST_F(TForm1Test, LayoutGivesTheWindowItsMenuWithItsItemsDisabled)
{
    ASSERT_EQ(Form->PopupMenu(), Form->PopupMenu1);
    ASSERT_EQ(Form->PopupMenu1->Count(), 2);
    EXPECT_EQ(Form->PopupMenu1->Items(0), Form->CopyPicture1);
    EXPECT_EQ(Form->PopupMenu1->Items(1), Form->SavePictureAs1);
    EXPECT_EQ(Form->CopyPicture1->Caption(), "&Copy picture");
    EXPECT_EQ(Form->SavePictureAs1->Caption(), "&Save picture as\u2026");
    for (Vcl::TMenuItem* item : {Form->CopyPicture1, Form->SavePictureAs1}) {
        EXPECT_EQ(item->Owner(), Form.get());
        EXPECT_FALSE(item->Enabled()) << item->Name();
    }
    for (const Vcl::TControl* control : {static_cast<Vcl::TControl*>(Form->Edit1), static_cast<Vcl::TControl*>(Form->Button1)})
        EXPECT_EQ(control->PopupMenu(), nullptr) << control->Name();

    Form->Button1->Click();
    EXPECT_TRUE(Form->CopyPicture1->Enabled());
    EXPECT_TRUE(Form->SavePictureAs1->Enabled());
}

// A right click shows the menu; once the menu is gone the window shows
// nothing and its items belong to no menu, with nothing left pointing at it.
TEST_F(TForm1Test, RightClickShowsTheMenuUntilTheMenuIsDestroyed)
{
    Form->Show();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(600, 500), Vcl::WidgetOf(*Form)->mapToGlobal(QPoint(600, 500)));
    QApplication::sendEvent(Vcl::WidgetOf(*Form), &click);
    QMenu* menu = Vcl::MenuOf(*Form->PopupMenu1);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    Vcl::TMenuItem* copy = Form->CopyPicture1;
    delete std::exchange(Form->PopupMenu1, nullptr);
    EXPECT_EQ(Form->PopupMenu(), nullptr);
    EXPECT_EQ(copy->Menu(), nullptr);
    QApplication::sendEvent(Vcl::WidgetOf(*Form), &click);
    copy->SetEnabled(true);
    copy->Click();   // copies, menu or not
}

// The one place the window's rectangles are written out: where the window
// asks for its controls, which its layout must say. Everything else reads
// them from the layout.
TEST(LayoutTest, GivesTheWindowAndEachControlItsRectangle)
{
    const std::map<std::string, TLayoutBounds> expected{
        {"Form1", {351, 204, 1045, 644}}, {"Edit2", {24, 8, 257, 45}},  {"Button3", {296, 8, 209, 49}},
        {"Button1", {528, 8, 153, 49}},   {"Button2", {696, 8, 153, 49}}, {"Edit1", {0, 64, 1017, 45}},
    };
    EXPECT_EQ(TestSupport::LayoutBounds(RealLayout()), expected);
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
    EXPECT_EQ(Surface().Width(), form.Width);
    EXPECT_EQ(Surface().Height(), form.Height);

    const std::vector<const Vcl::TControl*> controls{Form->Edit1, Form->Button1, Form->Button2, Form->Edit2,
                                                     Form->Button3};
    ASSERT_EQ(bounds.size(), controls.size() + 1) << "every object with a rectangle is checked";
    for (const Vcl::TControl* control : controls) {
        const TLayoutBounds b = bounds.at(control->Name());
        EXPECT_EQ(Geometry(control), QRect(b.Left, b.Top, b.Width, b.Height)) << control->Name();
    }
}

TEST_F(TForm1Test, ControlsUseTheirOwnSansSerifFontAndTheFormThePaletteButtonFace)
{
    for (const Vcl::TWinControl* control :
         std::vector<Vcl::TWinControl*>{Form->Edit1, Form->Button1, Form->Button2, Form->Edit2, Form->Button3}) {
        SCOPED_TRACE(control->Name());
        EXPECT_FALSE(control->ParentFont());
        const QFont font = Vcl::WidgetOf(*control)->font();
        EXPECT_EQ(font.pixelSize(), 32);
        EXPECT_EQ(font.styleHint(), QFont::SansSerif);
        EXPECT_FALSE(font.bold());
    }
    EXPECT_EQ(Form->Font().Height(), -11);
    EXPECT_EQ(Vcl::WidgetOf(*Form)->font().pixelSize(), 11);
    EXPECT_EQ(Vcl::WidgetOf(*Form)->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(Vcl::WidgetOf(*Form)->autoFillBackground());
}

TEST_F(TForm1Test, GenerisiDrawsTheInitialPatternAtZero)
{
    Form->Button1->Click();
    EXPECT_EQ(Row(200), InitialDrawing);
    EXPECT_EQ(Row(399), InitialDrawing);
    EXPECT_EQ(Row(300), InitialDrawing);
    EXPECT_EQ(Row(199), NothingDrawn);
    EXPECT_EQ(Row(400), NothingDrawn);
    EXPECT_EQ(Form->Edit1->Text(), "1112323234124124");
}

TEST_F(TForm1Test, UpcButtonEncodesTheDigitsAndDrawsNothing)
{
    Form->Button3->Click();
    EXPECT_EQ(Form->Edit1->Text(), "1113211222121221411113212311111111141312121331123211");
    EXPECT_EQ(Form->Edit2->Text(), "01234567890");
    EXPECT_TRUE(Surface().Image().isNull());
    EXPECT_EQ(EditWidget(*Form->Edit1).CursorPosition(), 0) << "the new pattern shows from its beginning";
    EXPECT_EQ(EditWidget(*Form->Edit1).ViewStart(), 0);

    Form->Button1->Click();
    const std::vector<TRun> row = Row(300, Form->Width());
    ASSERT_GE(row.size(), 2u);
    EXPECT_EQ(row[row.size() - 2].End, 380) << "52 elements, 85 modules after the quiet zone";
    EXPECT_EQ(row.back(), (TRun{380, Form->Width(), Undrawn}));
}

TEST_F(TForm1Test, ScrollButtonStartsAndStopsTheTimer)
{
    Form->Button2->Click();
    EXPECT_EQ(Barcode::StartX, 500);
    EXPECT_TRUE(Form->Timer1->Enabled());
    EXPECT_TRUE(Form->Timer1->Running());
    const std::vector<TRun> block{{0, 1, Undrawn}, {1, 500, Aqua}, {500, 600, Undrawn}};
    EXPECT_EQ(Row(200), block);
    EXPECT_EQ(Row(399), block);
    EXPECT_EQ(Row(199), NothingDrawn);

    Form->Timer1->Timer();
    EXPECT_EQ(Barcode::StartX, 499);
    const std::vector<TRun> first = Row(300, 560);
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first[1], (TRun{1, 499, Aqua}));
    EXPECT_EQ(first[2], (TRun{499, 539, White}));
    EXPECT_EQ(first[3], (TRun{539, 543, Black}));

    Form->Button2->Click();
    EXPECT_FALSE(Form->Timer1->Enabled());
    EXPECT_FALSE(Form->Timer1->Running());
    EXPECT_EQ(Barcode::StartX, 0);
    EXPECT_EQ(Row(300, 560), first) << "stopping draws and erases nothing";
}

TEST_F(TForm1Test, TimerTicksFromTheEventLoopMoveTheDrawingLeft)
{
    Form->Button2->Click();
    ASSERT_TRUE(QTest::qWaitFor([] { return Barcode::StartX <= 497; }, 5000));
    const int last = Barcode::StartX;
    Form->Button2->Click();
    EXPECT_EQ(Barcode::StartX, 0);
    // The last frame starts at `last`, over the aqua block's right end.
    const std::vector<TRun> row = Row(300, 600);
    ASSERT_GE(row.size(), 3u);
    EXPECT_EQ(row[1], (TRun{1, last, Aqua}));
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
    Vcl::WidgetOf(*Form)->resize(100, 300);
    Vcl::WidgetOf(*Form)->resize(1400, 700);
    EXPECT_EQ(Row(300), InitialDrawing) << "a resize keeps what was drawn";

    Form->Canvas().Brush().SetColor(Aqua);
    Form->Canvas().Pen().SetColor(Aqua);
    Form->Canvas().Rectangle(1300, 650, 1400, 700);
    EXPECT_GT(Surface().Image().width(), drawnAt.width());
    EXPECT_EQ(Row(300), InitialDrawing);
    EXPECT_EQ(SurfaceRuns(Surface(), 660, 1400),
              (std::vector<TRun>{{0, 1300, Undrawn}, {1300, 1400, Aqua}}));
}

// Records the area of every paint event the window receives.
class TPaintRecorder : public QObject {
public:
    std::vector<QRect> Painted;
    std::vector<QRegion> Regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            Painted.push_back(static_cast<QPaintEvent*>(event)->rect());
            Regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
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

    Form->Canvas().Pen().SetColor(Aqua);
    Form->Canvas().Brush().SetColor(Aqua);
    Form->Canvas().Rectangle(10, 200, 30, 400);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.Painted.empty(), 2000);
    EXPECT_EQ(recorder.Painted, std::vector<QRect>{QRect(10, 200, 20, 200)});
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
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.Regions.empty(), 2000);
    QCoreApplication::processEvents();
    const QRegion drawn = QRegion(10, 200, 20, 200) + QRegion(50, 220, 10, 80) + QRegion(20, 390, 20, 20);
    EXPECT_EQ(recorder.Regions, std::vector<QRegion>{drawn}) << "one repaint of exactly what was drawn";

    // Drawn just before the window hides: whatever became of that repaint,
    // a draw once it shows again must still reach the screen.
    canvas.Rectangle(100, 200, 110, 300);
    Vcl::WidgetOf(*Form)->hide();
    QCoreApplication::processEvents();
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Vcl::WidgetOf(*Form)));
    QCoreApplication::processEvents();
    recorder.Regions.clear();
    canvas.Brush().SetColor(Black);
    canvas.Pen().SetColor(Black);
    canvas.Rectangle(120, 200, 130, 300);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.Regions.empty(), 2000);
    EXPECT_TRUE(recorder.Regions.front().contains(QRect(120, 200, 10, 100)));
    const QImage shown = Vcl::WidgetOf(*Form)->grab(QRect(0, 0, 140, 310)).toImage();
    const int scale = Surface().Scale();
    EXPECT_EQ(ColorOf(shown.pixel(125 * scale, 250 * scale)), Black);
    EXPECT_EQ(ColorOf(shown.pixel(105 * scale, 250 * scale)), Aqua);
}

// Row y of what the window shows from x 0 to `to`, as runs in canvas pixels,
// with the window's background read as Undrawn. Each canvas pixel must show
// as one uniform block of device pixels.
std::vector<TRun> ShownRuns(QWidget& window, int y, int to)
{
    const QImage shown = window.grab(QRect(0, y, to, 1)).toImage();
    const int scale = static_cast<int>(shown.devicePixelRatio());
    const QRgb background = window.palette().color(QPalette::Window).rgb();
    const auto colorOf = [&](QRgb pixel) { return pixel == background ? Undrawn : ColorOf(pixel); };
    return TestSupport::FoldRuns(0, to, [&](int x) { return CanvasPixel(shown, x, 0, scale, colorOf); });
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
        x += width + 2;
    }
    canvas.Pen().SetColor(Black);
    canvas.Brush().SetColor(White);
    canvas.Rectangle(60, 260, 70, 340);
    const std::vector<TRun> expected{
        {0, 5, Undrawn},    {5, 6, Aqua},      {6, 8, Undrawn},   {8, 10, Black},   {10, 12, Undrawn},
        {12, 15, Aqua},     {15, 17, Undrawn}, {17, 21, Black},   {21, 23, Undrawn}, {23, 28, Aqua},
        {28, 30, Undrawn},  {30, 36, Black},   {36, 60, Undrawn}, {60, 61, Black},  {61, 69, White},
        {69, 70, Black},    {70, 80, Undrawn},
    };
    ASSERT_EQ(Row(300, 80), expected) << "the surface itself";
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 300, 80), expected);
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 260, 80)[13], (TRun{60, 70, Black})) << "the top edge";
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 249, 80), (std::vector<TRun>{{0, 80, Undrawn}}));

    Vcl::WidgetOf(*Form)->resize(20, 300);
    std::vector<TRun> narrowed(expected.begin(), expected.begin() + 7);
    narrowed.push_back({17, 20, Black});
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 299, 20), narrowed);
    Vcl::WidgetOf(*Form)->resize(laidOut);
    std::vector<TRun> kept = narrowed;
    kept.push_back({20, 80, Undrawn});
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 299, 80), kept) << "a resize keeps what the window still covered";
    EXPECT_EQ(Row(299, 80), kept) << "the surface itself";
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 300, 80), (std::vector<TRun>{{0, 80, Undrawn}}))
        << "rows the shrunk window no longer covered show the background again";
    EXPECT_EQ(ShownRuns(*Vcl::WidgetOf(*Form), 500, 80), (std::vector<TRun>{{0, 80, Undrawn}}));
}

TEST_F(TForm1Test, FocusMovesInTabOrder)
{
    Form->Show();
    Vcl::WidgetOf(*Form)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Vcl::WidgetOf(*Form)));
    Vcl::WidgetOf(*Form->Edit1)->setFocus();
    const std::vector<Vcl::TWinControl*> expected{Form->Button1, Form->Button2, Form->Edit2, Form->Button3,
                                                  Form->Edit1};
    for (const Vcl::TWinControl* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Vcl::WidgetOf(*next)) << "expected " << next->Name();
    }
}

TEST_F(TForm1Test, FieldsKeepTextsLongerThanQtsDefaultLimit)
{
    const std::string longText(40000, '1');
    Form->Edit1->SetText(longText);
    EXPECT_EQ(Form->Edit1->Text(), longText);

    Vcl::WidgetOf(*Form->Edit2)->setFocus();
    Form->Edit2->SetText(std::string(33000, '7'));
    QTest::keyClick(Vcl::WidgetOf(*Form->Edit2), Qt::Key_End);
    QTest::keyClicks(Vcl::WidgetOf(*Form->Edit2), "12");
    EXPECT_EQ(Form->Edit2->Text().size(), 33002u) << "typing goes on past 32767 characters";
}

TEST_F(TForm1Test, FieldTextIsUtf8)
{
    Form->Edit1->SetText("11\xC3\xA4" "1");
    EXPECT_EQ(EditWidget(*Form->Edit1).Text(), QString::fromUtf8("11\u00E41"));
    EXPECT_EQ(Form->Edit1->Text(), "11\xC3\xA4" "1");
    Form->Button1->Click();
    EXPECT_EQ(Row(300, 60), (std::vector<TRun>{{0, 40, White}, {40, 44, Black}, {44, 48, White}, {48, 60, Undrawn}}))
        << "a character above 127 ends the pattern";
}

TEST_F(TForm1Test, RealMouseClickReachesTheHandler)
{
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Vcl::WidgetOf(*Form)));
    QTest::mouseClick(Vcl::WidgetOf(*Form->Button3), Qt::LeftButton);
    EXPECT_EQ(Form->Edit1->Text(), "1113211222121221411113212311111111141312121331123211");
}

TEST(ApplicationTest, CreateFormMakesTheMainFormAndSetsTheReference)
{
    ASSERT_EQ(Form1, nullptr);
    Vcl::Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(Vcl::Application->MainForm(), Form1);
    EXPECT_EQ(Form1->Owner(), Vcl::Application);
    EXPECT_EQ(Form1->Edit1->Text(), "1112323234124124");
    EXPECT_EQ(Vcl::Application->Title(), "app_tests");
    EXPECT_FALSE(QApplication::windowIcon().isNull()) << "MAINICON is the window icon";
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    // The window carries the very picture the desktop's icon theme gets.
    const QImage shown = QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage theme = QImage(QStringLiteral(THEME_ICON_PNG)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(theme.isNull()) << THEME_ICON_PNG;
    EXPECT_EQ(shown, theme) << "MAINICON differs from " << THEME_ICON_PNG;
    delete Form1;
    Form1 = nullptr;
    EXPECT_EQ(Vcl::Application->MainForm(), nullptr);
    EXPECT_EQ(Vcl::Application->ComponentCount(), 0);
}

} // namespace
