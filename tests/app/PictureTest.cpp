// The window's menu and the picture of the last draw: what a right click
// shows, what each entry does once chosen, the picture's pixels, what the
// copy hands the clipboard and what the save asks of the dialog and writes.

#include "tests/app/AppTest.h"
#include "tests/support/CaseName.h"
#include "tests/support/InitialDrawing.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using TestSupport::PrintTo; // a table row prints as its name

// Row y of a picture's bitmap, in canvas pixels.
std::vector<TRun> BitmapRow(const Vcl::TPixelImage& image, int y)
{
    return TestSupport::FoldRuns(0, image.Width / image.Scale, [&](int x) {
        const std::uint32_t rgb =
            image.Pixels.at(static_cast<std::size_t>(y * image.Scale * image.Width + x * image.Scale));
        return Vcl::RGB(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb));
    });
}

class TPictureTest : public TForm1Test {
protected:
    TestSupport::TPeerRecord& Menu() { return Platform().Peer("Menu1"); }
    // A right click on the window, outside its controls.
    bool RightClick() { return Platform().Peer("Form1").Control->PopupRequested({951, 704}); }
    // The user chooses the entry at `index` of the menu last shown.
    void Choose(std::size_t index)
    {
        ASSERT_TRUE(RightClick());
        Menu().Menu->Chosen(index);
    }
    std::vector<std::string> ErrorsShown()
    {
        std::vector<std::string> shown;
        for (const std::string& call : Platform().Calls)
            if (call.rfind("ShowError ", 0) == 0)
                shown.push_back(call.substr(10));
        return shown;
    }
};

TEST_F(TPictureTest, RightClickShowsTheWindowsMenuAtThePointerGreyedUntilADraw)
{
    Platform().Take();
    EXPECT_TRUE(RightClick());
    EXPECT_EQ(Platform().Take(), std::vector<std::string>{"Menu1 Popup Form1 at 951 704: &Copy picture(disabled) "
                                                          "&Save picture as\u2026(disabled)"});
    Press(*Form->Button1);
    EXPECT_TRUE(RightClick());
    EXPECT_EQ(Menu().Shown.size(), 2u);
    EXPECT_TRUE(Menu().Shown[0].Enabled && Menu().Shown[1].Enabled);

    // A field keeps its own editing menu; a button passes the request up.
    EXPECT_FALSE(PeerOf(*Form->Edit1).Control->PopupRequested({20, 300}));
    Platform().Take();
    EXPECT_TRUE(PeerOf(*Form->Button1).Control->PopupRequested({900, 230}));
    EXPECT_EQ(Platform().Take().size(), 1u);
}

// Once the menu is gone the window shows nothing, and its items belong to
// no menu; choosing the copy by other means still copies.
TEST_F(TPictureTest, WithTheMenuDestroyedARightClickShowsNothing)
{
    Press(*Form->Button1);
    Vcl::TMenuItem* copy = Form->CopyPicture1;
    delete std::exchange(Form->PopupMenu1, nullptr);
    EXPECT_EQ(Form->PopupMenu(), nullptr);
    EXPECT_EQ(copy->Menu(), nullptr);
    Platform().Take();
    EXPECT_FALSE(RightClick());
    EXPECT_EQ(Platform().Take(), std::vector<std::string>{});
    copy->Click();
    EXPECT_NE(Platform().Clipboard, nullptr);
}

TEST_F(TPictureTest, NothingDrawnMeansNothingToCopyOrSave)
{
    Platform().SaveDialogAnswer = Vcl::TSaveDialogResult{"never.png", 0};
    Choose(0);
    Choose(1);
    Form->CopyPicture1->Click();
    Form->SavePictureAs1->Click();
    EXPECT_EQ(Platform().Clipboard, nullptr);
    EXPECT_FALSE(Platform().LastSaveDialog) << "no dialog was asked for";
    EXPECT_TRUE(Platform().Written.empty());
}

// A reader needs white on both sides of the bars: dropped beside anything
// dark, the picture must bring its own quiet zone on the right as well.
TEST_F(TPictureTest, ThePictureIsTheLastDrawAloneWithAQuietZoneOnEachSide)
{
    Press(*Form->Button1);
    const Vcl::TPicture picture = Form->Picture();
    EXPECT_EQ(picture.Width(), 224);
    EXPECT_EQ(picture.Height(), Barcode::BandBottom - Barcode::BandTop);
    ASSERT_EQ(picture.Bitmap().Scale, Form->CanvasScale());
    for (int y : {0, 100, 199})
        EXPECT_EQ(BitmapRow(picture.Bitmap(), y), TestSupport::InitialPicture) << "row " << y;
    const std::string size = "width=\"224px\" height=\"200px\" viewBox=\"0 0 224 200\"";
    EXPECT_NE(picture.Svg().find(size), std::string::npos) << picture.Svg();
}

// Scrolling paints the aqua block, and each frame leaves a trail behind it:
// the picture is the last frame alone, and whole though it starts left of
// the window.
TEST_F(TPictureTest, AfterScrollingThePictureIsTheLastFrameAlone)
{
    Press(*Form->Button1);
    const std::vector<std::uint32_t> still = Form->Picture().Bitmap().Pixels;

    Press(*Form->Button2);
    for (int tick = 0; tick < 3; ++tick)
        Tick();
    EXPECT_EQ(Form->Picture().Bitmap().Pixels, still);

    Barcode::StartX = -150;
    Tick();
    EXPECT_EQ(Form->Picture().Bitmap().Pixels, still);

    // The start block over a still drawing is no draw: the picture stays.
    Press(*Form->Button2);
    Press(*Form->Button2);
    EXPECT_EQ(Form->Picture().Bitmap().Pixels, still);

    Form->Edit1->SetText("11");
    Tick();
    EXPECT_EQ(BitmapRow(Form->Picture().Bitmap(), 0),
              (std::vector<TRun>{{0, 40, White}, {40, 44, Black}, {44, 88, White}}));
}

TEST_F(TPictureTest, CopyHandsTheClipboardTheDrawnPicture)
{
    Press(*Form->Button1);
    Platform().LastEncoded.reset();
    Choose(0);
    EXPECT_NE(Platform().Clipboard, nullptr);
    ASSERT_TRUE(Platform().LastEncoded) << "the picture is made as it is copied";
    EXPECT_EQ(BitmapRow(*Platform().LastEncoded, 150), TestSupport::InitialPicture);
    EXPECT_TRUE(ErrorsShown().empty());
}

TEST_F(TPictureTest, SaveAsksTheDialogWithTheLayoutsTitleAndFormats)
{
    Press(*Form->Button1);
    Choose(1); // cancelled: the recording platform answers nothing
    ASSERT_TRUE(Platform().LastSaveDialog);
    const Vcl::TSaveDialogRequest& asked = *Platform().LastSaveDialog;
    EXPECT_EQ(asked.Title, "Save picture as");
    ASSERT_EQ(asked.Filters.size(), 2u);
    EXPECT_EQ(asked.Filters[0].Description, "PNG picture (*.png)");
    EXPECT_EQ(asked.Filters[0].Patterns, std::vector<std::string>{"*.png"});
    EXPECT_EQ(asked.Filters[1].Description, "SVG picture (*.svg)");
    EXPECT_EQ(asked.Filters[1].Patterns, std::vector<std::string>{"*.svg"});
    EXPECT_EQ(asked.FilterIndex, 0u);
    EXPECT_EQ(asked.DefaultExt, "png");
    EXPECT_TRUE(asked.OverwritePrompt);
    EXPECT_TRUE(Platform().Written.empty());
    EXPECT_TRUE(ErrorsShown().empty());
}

struct TSaveCase {
    const char* Name;
    const char* Chosen; // the name the dialog answers
    bool Svg;
};

class TSaveTest : public TPictureTest, public ::testing::WithParamInterface<TSaveCase> {};

TEST_P(TSaveTest, WritesTheFormatItsSuffixNames)
{
    const TSaveCase& c = GetParam();
    Press(*Form->Button1);
    Platform().SaveDialogAnswer = Vcl::TSaveDialogResult{c.Chosen, 0};
    Choose(1);
    EXPECT_TRUE(ErrorsShown().empty()) << ErrorsShown().front();
    const Vcl::TPicture picture = Form->Picture();
    ASSERT_EQ(Platform().Written.size(), 1u);
    EXPECT_EQ(Platform().Written.begin()->first, c.Chosen);
    EXPECT_EQ(Platform().Written.begin()->second, c.Svg ? picture.Svg() : picture.Png());
    EXPECT_EQ(Form->SaveDialog1->FileName(), c.Chosen) << "the dialog keeps the answer for the next save";
}

INSTANTIATE_TEST_SUITE_P(Names, TSaveTest,
                         ::testing::Values(TSaveCase{"Png", "/pictures/bars.png", false},
                                           TSaveCase{"Svg", "/pictures/bars.svg", true},
                                           TSaveCase{"SuffixInCapitals", "/pictures/BARS.SVG", true}),
                         TestSupport::CaseName);

// Not the folder the program was started from (its own install folder, from
// a menu), which a standard user may not write to: where the user keeps
// pictures, then the folder of the last save. A dialog cancelled changes
// nothing.
TEST_F(TPictureTest, SavesStartInThePicturesFolderThenInTheFolderOfTheLastSave)
{
    Press(*Form->Button1);
    Choose(1);
    ASSERT_TRUE(Platform().LastSaveDialog);
    EXPECT_EQ(Platform().LastSaveDialog->InitialDir, "/home/user/Pictures");
    Choose(1);
    EXPECT_EQ(Platform().LastSaveDialog->InitialDir, "/home/user/Pictures");

    Platform().SaveDialogAnswer = Vcl::TSaveDialogResult{"/elsewhere/labels/bars.png", 0};
    Choose(1);
    ASSERT_EQ(Platform().Written.count("/elsewhere/labels/bars.png"), 1u);
    Platform().SaveDialogAnswer.reset();
    Choose(1);
    EXPECT_EQ(Platform().LastSaveDialog->InitialDir, "/elsewhere/labels");
    EXPECT_TRUE(ErrorsShown().empty());
}

// A message box names the file and the reason; nothing is written and the
// program goes on.
struct TFailedSave {
    const char* Name;
    const char* Chosen;
    const char* WriteFailure; // what writing the file answers; empty: it succeeds
    const char* Shown;
};

class TFailedSaveTest : public TPictureTest, public ::testing::WithParamInterface<TFailedSave> {};

TEST_P(TFailedSaveTest, IsShownWithTheFileAndTheReasonAndWritesNothing)
{
    const TFailedSave& c = GetParam();
    Press(*Form->Button1);
    Platform().SaveDialogAnswer = Vcl::TSaveDialogResult{c.Chosen, 0};
    Platform().WriteFailure = c.WriteFailure;
    Choose(1);
    EXPECT_EQ(ErrorsShown(), std::vector<std::string>{std::string("[recording] ") + c.Shown});
    EXPECT_TRUE(Platform().Written.empty());
    Press(*Form->Button3);
    EXPECT_EQ(Form->Edit1->Text().size(), 52u) << "the program goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Saves, TFailedSaveTest,
    ::testing::Values(
        TFailedSave{"UnknownSuffix", "/pictures/bars.jpg", "",
                    "Cannot save \"/pictures/bars.jpg\": unknown picture format \".jpg\"; use .png or .svg"},
        TFailedSave{"WriteFails", "/pictures/bars.png", "No space left on device",
                    "Cannot save \"/pictures/bars.png\": No space left on device"}),
    TestSupport::CaseName);

// The error box of a failed save may stay up while the event loop goes on;
// the timer's ticks go on under it, so the bars keep moving.
TEST_F(TPictureTest, AFailedSaveLeavesTheBarsScrollingUnderItsMessage)
{
    Press(*Form->Button1);
    Press(*Form->Button2);
    const std::int32_t atStart = Barcode::StartX;
    std::int32_t whenDismissed = 0;
    Platform().OnShowError = [&](const std::string&, const std::string&) {
        for (int tick = 0; tick < 3; ++tick)
            Tick();
        whenDismissed = Barcode::StartX;
    };
    Platform().SaveDialogAnswer = Vcl::TSaveDialogResult{"/pictures/bars.txt", 0};
    Choose(1);
    ASSERT_EQ(ErrorsShown().size(), 1u);
    EXPECT_EQ(whenDismissed, atStart - 3) << "the drawing stood still under the error box";
}

// Where the host owns the loop (a browser) the dialog answers after Save
// picture as… has returned: nothing is written until then, the bars go on
// scrolling meanwhile, and the answer saves the last draw.
TEST_F(TPictureTest, ASaveAnsweredLaterWritesTheLastDrawThen)
{
    Platform().HostOwnsLoop = true;
    Press(*Form->Button1);
    Press(*Form->Button2);
    Choose(1);
    ASSERT_TRUE(Platform().PendingSaveDialog) << "the dialog is up";
    EXPECT_TRUE(Platform().Written.empty());
    const std::int32_t before = Barcode::StartX;
    Tick();
    Tick();
    EXPECT_EQ(Barcode::StartX, before - 2) << "the bars go on under the dialog";

    std::exchange(Platform().PendingSaveDialog, nullptr)(Vcl::TSaveDialogResult{"/pictures/later.png", 0});
    ASSERT_EQ(Platform().Written.size(), 1u);
    EXPECT_EQ(Platform().Written.begin()->first, "/pictures/later.png");
    EXPECT_EQ(Platform().Written.begin()->second, Form->Picture().Png());
    EXPECT_TRUE(ErrorsShown().empty());
}

// Cancelled later, or a failure later: nothing written, the failure shown
// when the answer comes.
TEST_F(TPictureTest, ASaveCancelledOrFailingLaterWritesNothing)
{
    Platform().HostOwnsLoop = true;
    Press(*Form->Button1);
    Choose(1);
    std::exchange(Platform().PendingSaveDialog, nullptr)(std::nullopt);
    EXPECT_TRUE(Platform().Written.empty());
    EXPECT_TRUE(ErrorsShown().empty());

    Choose(1);
    Platform().WriteFailure = "No space left on device";
    std::exchange(Platform().PendingSaveDialog, nullptr)(Vcl::TSaveDialogResult{"/pictures/bars.png", 0});
    EXPECT_TRUE(Platform().Written.empty());
    EXPECT_EQ(ErrorsShown(),
              std::vector<std::string>{"[recording] Cannot save \"/pictures/bars.png\": No space left on device"});
}

} // namespace
