// The main window as its layout builds it, and what each button and tick does
// to the fields, the timer and the pixels of the form's canvas.

#include "tests/app/AppTest.h"
#include "tests/support/CaseName.h"
#include "tests/support/InitialDrawing.h"
#include "tests/support/LaidOutControls.h"
#include "tests/support/LayoutText.h"

#include "barcode/Renderer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using TestSupport::InitialDrawingRow;
using TestSupport::PrintTo; // a table row prints as its name
using TestSupport::TLayoutBounds;

// Runs are half-open, so this is columns 0 to 599, the width Row(y) reads when given none, all
// still in the background colour.
const std::vector<TRun> NothingDrawn{{0, 600, Undrawn}};

// The layout test compares this list's length with the number of controls in the layout, so a
// control added there must be added here too.
std::vector<Vcl::TWinControl*> ControlsOf(TForm1& form)
{
    return {form.Edit1, form.Button1, form.Button2, form.Edit2, form.Button3};
}

// The one place the window's rectangles are written out: where the window
// asks for its controls, which its layout must say. Every other test and
// end-to-end case reads them from the layout.
TEST(LayoutTest, GivesTheWindowAndEachControlItsRectangle)
{
    // Compared as a whole map: an object the layout has and this list lacks fails the test just as
    // a wrong number does.
    const std::map<std::string, TLayoutBounds> expected{
        {"Form1", {351, 204, 1045, 644}}, {"Edit2", {24, 8, 257, 45}},    {"Button3", {296, 8, 209, 49}},
        {"Button1", {528, 8, 153, 49}},   {"Button2", {696, 8, 153, 49}}, {"Edit1", {0, 64, 1017, 45}},
    };
    EXPECT_EQ(TestSupport::LayoutBounds(ProgramLayout()), expected);
}

TEST_F(TForm1Test, LayoutGivesTheStartUpState)
{
    EXPECT_EQ(Form->Name(), "Form1");
    EXPECT_EQ(Form->Caption(), "Form1");
    EXPECT_EQ(Form->Edit2->Text(), "01234567890");
    EXPECT_EQ(Form->Edit1->Text(), "1112323234124124");
    EXPECT_EQ(Form->Button1->Caption(), "Generisi");
    EXPECT_EQ(Form->Button2->Caption(), "<<<<<");
    EXPECT_EQ(Form->Button3->Caption(), "UPC u trake");
    EXPECT_FALSE(Form->Timer1->Enabled());
    EXPECT_FALSE(Form->Timer1->Running());
    EXPECT_EQ(Form->Timer1->Interval(), 30);
    EXPECT_EQ(Barcode::StartX, 0);
    // Counts what the form owns, not just its five controls; the timer and the two menu items are
    // in it as well.
    EXPECT_EQ(Form->ComponentCount(), 10);
    // Reads the form's full width instead of the usual 600 columns, so a mark near the right edge
    // would show. With a height of 644, row 643 is the last one.
    for (int y : {0, 200, 399, 643})
        EXPECT_EQ(Row(y, Form->Width()), (std::vector<TRun>{{0, Form->Width(), Undrawn}}))
            << "nothing drawn, row " << y;
}

// Writes a rectangle the way the platform records it in a SetBounds call, so Button1 gives "528 8
// 153 49".
std::string Described(const TLayoutBounds& b)
{
    return std::to_string(b.Left) + " " + std::to_string(b.Top) + " " + std::to_string(b.Width) + " " +
           std::to_string(b.Height);
}

// Each control's window is told the layout's place, text, font and
// accessible name once, and the form its place, caption, colour and the tab
// order: what the layout says, read from the layout.
TEST_F(TForm1Test, LayoutIsAppliedToEveryWindowOnce)
{
    // The fixture's form goes before the record is reset, so the calls counted below come from one
    // construction and one load. The resource has to be in place again before ReadFormResource
    // looks for it.
    Form.reset();
    Platform().Reset();
    Platform().Resources["TFORM1"] = ProgramLayout();
    Form = std::make_unique<TForm1>(nullptr);
    Vcl::ReadFormResource(*Form);
    const std::vector<std::string> calls = Platform().Take();
    // Matches whole calls, arguments included. A count of 1 says the right value was sent once; a
    // call with another value is not counted and would not fail it.
    const auto count = [&](const std::string& call) { return std::count(calls.begin(), calls.end(), call); };

    const std::string layout = ProgramLayout();
    const std::string form = Platform().Peer("Form1").Name;
    EXPECT_EQ(count(form + " SetBounds " + Described(TestSupport::LayoutBounds(layout).at("Form1"))), 1);
    EXPECT_EQ(count(form + " SetCaption " + TestSupport::LaidOutCaption(layout)), 1);
    EXPECT_EQ(count(form + " SetColor " + std::to_string(Vcl::clBtnFace)), 1);
    EXPECT_EQ(count(form + " SetFont MS Sans Serif -11"), 1);
    EXPECT_EQ(Form->Font().Height(), -11);

    std::vector<TestSupport::TLaidOutControl> controls = TestSupport::LaidOutControls(layout);
    // Stops the test if the layout and ControlsOf disagree, since the loop below checks just the
    // controls the layout reader found.
    ASSERT_EQ(controls.size(), ControlsOf(*Form).size()) << "every control of the layout is checked";
    std::string tabOrder = form + " SetTabOrder";
    // The expected focus order is built by appending each peer's name in the loop, so the controls
    // must be visited in tab order, not in the order the layout lists them.
    std::sort(controls.begin(), controls.end(), [](const auto& a, const auto& b) { return a.TabOrder < b.TabOrder; });
    for (const TestSupport::TLaidOutControl& control : controls) {
        SCOPED_TRACE(control.Name);
        auto* component = dynamic_cast<Vcl::TWinControl*>(Form->FindComponent(control.Name));
        ASSERT_NE(component, nullptr);
        // PeerOf needs the concrete type. Whatever is not an edit is cast to a button, so a third
        // kind of control in the layout needs its own branch here.
        const std::string peer = control.IsEdit() ? PeerOf(static_cast<Vcl::TEdit&>(*component)).Name
                                                  : PeerOf(static_cast<Vcl::TButton&>(*component)).Name;
        tabOrder += " " + peer;
        EXPECT_EQ(count(peer + " SetParent " + form), 1);
        EXPECT_EQ(count(peer + " SetBounds " + Described(control.Bounds)), 1);
        EXPECT_EQ(count(peer + (control.IsEdit() ? " SetText " : " SetCaption ") + control.Text), 1);
        EXPECT_EQ(count(peer + " SetFont MS Sans Serif " + std::to_string(control.FontHeight)), 1);
        // A control with no accessible name in the layout is passed over; nothing is checked for
        // it.
        if (!control.AccessibleName.empty()) {
            EXPECT_EQ(count(peer + " SetAccessibleName " + control.AccessibleName), 1);
        }
        // A control that took its parent's font would get no SetFont call of its own, and the
        // count above would be 0.
        EXPECT_FALSE(component->ParentFont());
        EXPECT_EQ(component->TabOrder(), control.TabOrder);
    }
    // The complete list is expected in a single call, which can be made only when every control
    // has its place.
    EXPECT_EQ(count(tabOrder), 1);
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
    // The menu hangs on the form alone; the controls have none of their own.
    for (const Vcl::TControl* control : ControlsOf(*Form))
        EXPECT_EQ(control->PopupMenu(), nullptr) << control->Name();

    Press(*Form->Button1);
    EXPECT_TRUE(Form->CopyPicture1->Enabled());
    EXPECT_TRUE(Form->SavePictureAs1->Enabled());
}

// BandBottom is the first row below the band. The first, a middle and the last band row must all
// carry the pattern, and the rows just outside must stay untouched.
TEST_F(TForm1Test, GenerisiDrawsTheInitialPatternAtZeroInTheBand)
{
    Press(*Form->Button1);
    for (int y : {Barcode::BandTop, 300, Barcode::BandBottom - 1})
        EXPECT_EQ(Row(y), InitialDrawingRow(600, Undrawn)) << "row " << y;
    EXPECT_EQ(Row(Barcode::BandTop - 1), NothingDrawn);
    EXPECT_EQ(Row(Barcode::BandBottom), NothingDrawn);
    EXPECT_EQ(Form->Edit1->Text(), "1112323234124124");
    EXPECT_EQ(Barcode::StartX, 0);
}

TEST_F(TForm1Test, UpcButtonEncodesTheDigitsAndDrawsNothing)
{
    // Drops the calls made while the form was built, so that the ones read below come from the
    // press.
    Platform().Take();
    Press(*Form->Button3);
    EXPECT_EQ(Form->Edit1->Text(), TestSupport::EncodedInitialDigits);
    EXPECT_EQ(CallsOf(PeerOf(*Form->Edit1).Name),
              std::vector<std::string>{PeerOf(*Form->Edit1).Name + " SetText " + Form->Edit1->Text()})
        << "the field is told its new text, once";
    EXPECT_EQ(Form->Edit2->Text(), "01234567890");
    EXPECT_EQ(Row(300), NothingDrawn);

    Press(*Form->Button1);
    const std::vector<TRun> row = Row(300, Form->Width());
    // Keeps size() - 2 below from wrapping round on a row with fewer than two runs.
    ASSERT_GE(row.size(), 2u);
    // The last run is the background, so the one before it ends the drawing: a quiet zone of 40
    // pixels and 85 modules of 4 pixels give 40 + 340 = 380.
    EXPECT_EQ(row[row.size() - 2].End, 380) << "52 elements, 85 modules after the quiet zone";
    EXPECT_EQ(row.back(), (TRun{380, Form->Width(), Undrawn}));
}

// Follows one start, two ticks and one stop. The start puts StartX at 500 and paints a block up to
// it, each tick lowers StartX by one and draws there, and the stop sets it back to 0 without
// drawing.
TEST_F(TForm1Test, ScrollButtonStartsAndStopsTheTimer)
{
    Platform().Take();
    Press(*Form->Button2);
    EXPECT_EQ(CallsOf(TimerPeer().Name), std::vector<std::string>{TimerPeer().Name + " Start 30"});
    EXPECT_EQ(Barcode::StartX, 500);
    EXPECT_TRUE(Form->Timer1->Enabled());
    EXPECT_TRUE(Form->Timer1->Running());
    const std::vector<TRun> block{{0, 1, Undrawn}, {1, 500, Barcode::StartBlockColor}, {500, 600, Undrawn}};
    EXPECT_EQ(Row(Barcode::BandTop), block);
    EXPECT_EQ(Row(Barcode::BandBottom - 1), block);
    EXPECT_EQ(Row(Barcode::BandTop - 1), NothingDrawn);

    Tick();
    EXPECT_EQ(Barcode::StartX, 499);
    const std::vector<TRun> first = Row(300, 560);
    ASSERT_GE(first.size(), 4u);
    // The drawing now begins at 499 and has covered the block's last column, so the block ends one
    // pixel earlier. The 40 pixel quiet zone follows, up to 539, then the first 4 pixel bar.
    EXPECT_EQ(first[1], (TRun{1, 499, Barcode::StartBlockColor}));
    EXPECT_EQ(first[2], (TRun{499, 539, White}));
    EXPECT_EQ(first[3], (TRun{539, 543, Black}));
    Tick();
    EXPECT_EQ(Barcode::StartX, 498);
    EXPECT_EQ(Row(300, 560)[2], (TRun{498, 538, White})) << "each tick moves the drawing one pixel left";

    Press(*Form->Button2);
    // CallsOf uses up the record as it reads it, so the earlier Start is no longer in the list.
    EXPECT_EQ(CallsOf(TimerPeer().Name), std::vector<std::string>{TimerPeer().Name + " Stop"});
    EXPECT_FALSE(Form->Timer1->Enabled());
    EXPECT_FALSE(Form->Timer1->Running());
    EXPECT_EQ(Barcode::StartX, 0);
    const std::vector<TRun> stopped = Row(300, 560);
    EXPECT_EQ(stopped[2], (TRun{498, 538, White})) << "stopping draws and erases nothing";
    Press(*Form->Button1);
    // 184 pixels is the whole initial drawing: the digits of 1112323234124124 add up to 36
    // modules, 36 * 4 = 144, plus the quiet zone of 40.
    EXPECT_EQ(Row(300, 184), TestSupport::InitialDrawing) << "Generisi after stopping draws at x 0 again";
}

// StartX goes down by one a tick and must stop at the smallest 32-bit value, since one more
// subtraction would overflow a signed integer.
TEST_F(TForm1Test, StartXHoldsAtTheBottomOfItsRangeWhileTheDrawsGoOn)
{
    constexpr std::int32_t Bottom = std::numeric_limits<std::int32_t>::min();
    Press(*Form->Button2);
    Tick();
    // Taken after a tick, so there is a real picture that the later draws could spoil.
    const std::vector<Vcl::TColor> before = Canvas().Pixels();

    // Set directly, as ticking down from 500 would take over two thousand million ticks. Three
    // ticks reach the bottom and the other seven must stay on it.
    Barcode::StartX = Bottom + 3;
    std::vector<std::int32_t> seen;
    for (int tick = 0; tick < 10; ++tick) {
        Tick();
        seen.push_back(Barcode::StartX);
    }
    Press(*Form->Button1);

    EXPECT_EQ(seen, (std::vector<std::int32_t>{Bottom + 2, Bottom + 1, Bottom, Bottom, Bottom, Bottom, Bottom, Bottom,
                                               Bottom, Bottom}));
    EXPECT_EQ(Barcode::StartX, Bottom) << "Generisi draws where StartX is and moves nothing";
    EXPECT_TRUE(Canvas().Pixels() == before) << "every draw is wholly clipped";
    EXPECT_TRUE(Form->Timer1->Running());
    // An exception in a handler ends in the message box and not in the test, so its absence has to
    // be looked for in the record.
    EXPECT_TRUE(std::none_of(Platform().Calls.begin(), Platform().Calls.end(),
                             [](const std::string& call) { return call.rfind("ShowError", 0) == 0; }));
}

// The pattern is the field's text as UTF-8: a character above 127 is bytes
// outside '1'..'4', so it ends the pattern, and a mebibyte draws its first
// 95 elements.
struct TFieldText {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* Name;
    std::string Pattern;
    std::string Drawn; // what a fresh draw of it at x 0 must show
};

class TFieldTextTest : public TForm1Test, public ::testing::WithParamInterface<TFieldText> {};

TEST_P(TFieldTextTest, GenerisiDrawsThePatternItsTextBegins)
{
    const TFieldText& c = GetParam();
    Form->Edit1->SetText(c.Pattern);
    Press(*Form->Button1);
    EXPECT_EQ(Form->Edit1->Text(), c.Pattern) << "drawing leaves the text as it was";

    // The expected row comes from the same DrawPattern on an equally wide, equally coloured
    // bitmap. The test therefore checks which part of the text gets drawn, not how an element
    // looks. BandBottom rows are enough to hold row 300.
    Vcl::TBitmapDevice fresh(Form->Width(), Barcode::BandBottom, Undrawn);
    Vcl::TCanvas canvas(fresh);
    Barcode::DrawPattern(c.Drawn, 0, canvas);
    EXPECT_EQ(Row(300, Form->Width()), TestSupport::RowRuns(fresh, 300, 0, Form->Width()));
}

// The literals are split after the last hex escape because a digit following it would be read as
// part of the escape. In the first row the 1 after the two-byte character must not be drawn; in
// the second the very first byte ends the pattern.
const TFieldText FieldTexts[] = {
    {"NonAsciiEndsIt",
     "11\xC3\xA4"
     "1",
     "11"},
    {"ByteOrderMarkFirstDrawsOnlyTheQuietZone",
     "\xEF\xBB\xBF"
     "1112",
     ""},
    {"MebibyteDrawsItsFirst95", std::string(std::size_t{1} << 20, '3'), std::string(95, '3')},
};

INSTANTIATE_TEST_SUITE_P(Texts, TFieldTextTest, ::testing::ValuesIn(FieldTexts), TestSupport::CaseName);

// The start-up path of the program: the main form made from its resource,
// owned by the application, and gone with it.
TEST(ApplicationTest, CreateFormMakesTheMainFormAndSetsTheReference)
{
    // There is no fixture here, so the test resets the shared platform itself, before and after.
    TestSupport::TRecordingPlatform& platform = TestSupport::TRecordingPlatform::Instance();
    platform.Reset();
    platform.Resources["TFORM1"] = ProgramLayout();
    Vcl::Application->Initialize();
    // Form1 is a global, so a test that left it set would be noticed here.
    ASSERT_EQ(Form1, nullptr);
    Vcl::Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(Vcl::Application->MainForm(), Form1);
    EXPECT_EQ(Form1->Owner(), Vcl::Application);
    // The text comes from the layout, which shows that CreateForm loaded the resource and did not
    // merely construct the form.
    EXPECT_EQ(Form1->Edit1->Text(), "1112323234124124");
    EXPECT_EQ(Vcl::Application->Title(), "recording") << "the program's name";
    // Deleting the form must also take it out of the application, both as main form and as owned
    // component. The global is cleared by hand because delete leaves the pointer as it was.
    delete Form1;
    Form1 = nullptr;
    EXPECT_EQ(Vcl::Application->MainForm(), nullptr);
    EXPECT_EQ(Vcl::Application->ComponentCount(), 0);
    Vcl::Application->Shutdown();
    platform.Reset();
}

} // namespace
