// The save dialog's request and answer, and pictures: their bitmap, their
// file names, and what a failed write says.

#include "tests/support/PixelRuns.h"
#include "tests/vcl/components/TestForm.h"
#include "vcl/components/Application.h"
#include "vcl/components/Clipbrd.h"
#include "vcl/components/Pictures.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

TEST_F(TComponentsTest, TheSaveDialogIsAskedWithTheLayoutsFiltersAndKeepsTheAnswer)
{
    Vcl::TSaveDialog& saver = *Form->Saver;
    // With HostOwnsLoop off, the recorder answers before Execute returns, and an empty
    // SaveDialogAnswer stands for a cancel.
    EXPECT_FALSE(saver.Execute()) << "cancelled";
    ASSERT_TRUE(Platform().LastSaveDialog);
    // Refers into the platform's last request, which the next Execute overwrites, so everything
    // read through it is checked before then.
    const Vcl::TSaveDialogRequest& asked = *Platform().LastSaveDialog;
    EXPECT_EQ(asked.Title, "Save as");
    ASSERT_EQ(asked.Filters.size(), 3u);
    EXPECT_EQ(asked.Filters[0].Description, "PNG picture (*.png)");
    EXPECT_EQ(asked.Filters[2].Patterns, (std::vector<std::string>{"*.png", "*.svg"}));
    // The request counts filters from 0 while the component counts from 1, so 1 here means the
    // second filter. The answer goes the other way: index 0 below becomes FilterIndex 1.
    EXPECT_EQ(asked.FilterIndex, 1u) << "FilterIndex counts from 1";
    EXPECT_EQ(asked.DefaultExt, "png");
    EXPECT_TRUE(asked.OverwritePrompt);
    EXPECT_EQ(asked.InitialDir, "/home/user/Pictures");
    EXPECT_EQ(saver.FileName(), "");

    Platform().SaveDialogAnswer = Vcl::TSaveDialogResult{"/tmp/bars.svg", 0};
    EXPECT_TRUE(saver.Execute());
    EXPECT_EQ(saver.FileName(), "/tmp/bars.svg");
    EXPECT_EQ(saver.FilterIndex(), 1);
    // This request was built before its answer came, so it still holds the empty name although
    // FileName() has since become "/tmp/bars.svg".
    EXPECT_EQ(Platform().LastSaveDialog->FileName, "") << "the name proposed is the one set before";
    // With three filters, 99 is brought down to the third, index 2 in the request. The check reads
    // the request because the answer to this same Execute sets FilterIndex anew.
    saver.SetFilterIndex(99);
    saver.Execute();
    EXPECT_EQ(Platform().LastSaveDialog->FilterIndex, 2u) << "an index past the last filter picks the last";
}

// The text is split at each bar into pairs, and a description left without patterns makes no
// filter. Within a pair, patterns are separated by semicolons and empty ones are dropped, so
// ";*.png;" counts as the single pattern "*.png". A suffix comes only from a lone pattern of a
// star, a dot and plain characters; two patterns, a wildcard in the suffix or a missing star give
// an empty one.
TEST(FileFilterTest, PairsOfDescriptionAndPatternsAndTheirOneSuffix)
{
    struct TCase {
        const char* Name;
        const char* Filter;
        std::size_t Count;
        std::string FirstSuffix;
    };
    const TCase cases[] = {
        {"Empty", "", 0, ""},
        {"LoneDescription", "PNG picture", 0, ""},
        {"OnePattern", "PNG|*.png", 1, "png"},
        {"TrailingDescriptionIgnored", "PNG|*.png|SVG", 1, "png"},
        {"TwoPatterns", "Pictures|*.png;*.svg", 1, ""},
        {"EmptyPatternsSkipped", "PNG|;*.png;", 1, "png"},
        {"OpenSuffix", "Any|*.*", 1, ""},
        {"WildSuffix", "Some|*.p?g", 1, ""},
        {"NoStar", "Named|bars.png", 1, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<Vcl::TFileFilter> filters = Vcl::ParseFilter(c.Filter);
        ASSERT_EQ(filters.size(), c.Count);
        // Without a filter there is no front() to ask for a suffix.
        if (c.Count) {
            EXPECT_EQ(Vcl::SuffixOf(filters.front()), c.FirstSuffix);
        }
    }
}

// Drawn at x 0: a white quiet zone of 4 pixels, then a black bar of 2, at a
// scale of 2 device pixels to a canvas pixel.
Vcl::TPicture SmallPicture()
{
    return Vcl::TPicture(Vcl::TRect{0, 0, 6, 3}, 2, [](Vcl::TCanvas& canvas) {
        canvas.Pen().SetColor(Vcl::clBlack);
        canvas.Brush().SetColor(Vcl::clBlack);
        // Right and bottom edges are exclusive: canvas columns 4 and 5 become device columns 8 to
        // 11 at scale 2. The pen is black as well as the brush, so outline and filling give one
        // solid bar.
        canvas.Rectangle(4, 0, 6, 3);
    });
}

TEST_F(TComponentsTest, APicturesBitmapIsItsDevicePixelsOnWhite)
{
    const Vcl::TPicture picture = SmallPicture();
    EXPECT_EQ(picture.Width(), 6);
    EXPECT_EQ(picture.Height(), 3);
    // The bitmap has reached the encoder by now, although Png() has not been asked for yet.
    ASSERT_TRUE(Platform().LastEncoded);
    const Vcl::TPixelImage& bitmap = *Platform().LastEncoded;
    EXPECT_EQ(bitmap.Width, 12);
    EXPECT_EQ(bitmap.Height, 6);
    EXPECT_EQ(bitmap.Scale, 2);
    for (int y = 0; y < bitmap.Height; ++y) {
        // Pixels are stored row by row without padding, so row y starts at y * 12; the last row,
        // 5, covers elements 60 to 71 of 72.
        std::vector<std::uint32_t> row(bitmap.Pixels.begin() + y * bitmap.Width,
                                       bitmap.Pixels.begin() + (y + 1) * bitmap.Width);
        EXPECT_EQ(row, (std::vector<std::uint32_t>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                                   0xFFFFFF, 0, 0, 0, 0}))
            << "row " << y;
    }
    // The recorder's encoder returns only this short text with the size in device pixels; the
    // pixels themselves are checked above.
    EXPECT_EQ(picture.Png(), "png 12x6");
    EXPECT_NE(picture.Svg().find("<svg"), std::string::npos);
    Vcl::Clipboard()->Assign(picture);
    // Compares addresses: the clipboard must be handed this very picture and not a copy.
    EXPECT_EQ(Platform().Clipboard, &picture);
}

TEST_F(TComponentsTest, APictureIsSavedByItsSuffixOrSaysWhyNot)
{
    const Vcl::TPicture picture = SmallPicture();
    struct TCase {
        const char* Name;
        std::string FileName;
        std::string Error; // empty: written
        bool Svg = false;
    };
    // The suffix is looked for in the last part of the path only and compared without regard to
    // case. A name that is nothing but ".png" counts as having that suffix, while a dot at the
    // very end counts as none.
    const TCase cases[] = {
        {"Png", "/tmp/bars.png", ""},
        {"UpperCaseSvg", "/tmp/bars.SVG", "", true},
        {"DotFileIsItsSuffix", "/tmp/.png", ""},
        {"OtherSuffix", "/tmp/bars.jpg",
         "Cannot save \"/tmp/bars.jpg\": unknown picture format \".jpg\"; use .png or .svg"},
        {"NoSuffix", "/tmp/bars", "Cannot save \"/tmp/bars\": the name has no suffix; use .png or .svg"},
        {"DotInFolderOnly", "/tmp/a.png/bars",
         "Cannot save \"/tmp/a.png/bars\": the name has no suffix; use .png or .svg"},
        {"TrailingDot", "/tmp/bars.", "Cannot save \"/tmp/bars.\": the name has no suffix; use .png or .svg"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Emptied for each case, so that the checks on Written speak of this save alone.
        Platform().Written.clear();
        try {
            picture.SaveToFile(c.FileName);
            // Reached only when nothing was thrown, so a case that expects an error fails here if
            // the save goes through.
            EXPECT_EQ(c.Error, "");
            ASSERT_EQ(Platform().Written.count(c.FileName), 1u);
            EXPECT_EQ(Platform().Written[c.FileName], c.Svg ? picture.Svg() : picture.Png());
        } catch (const Vcl::EInvalidGraphic& error) {
            EXPECT_EQ(error.Message(), c.Error);
            // A name with an unusable suffix has to be refused before anything is handed to the
            // platform for writing.
            EXPECT_TRUE(Platform().Written.empty());
        }
    }
    // From here on the recorder's write throws, and the failure arrives as another exception class
    // than a bad suffix does.
    Platform().WriteFailure = "No space left on device";
    try {
        picture.SaveToFile("/tmp/bars.png");
        FAIL() << "no exception";
    } catch (const Vcl::EFCreateError& error) {
        EXPECT_EQ(error.Message(), "Cannot save \"/tmp/bars.png\": No space left on device");
    }
}

std::vector<std::string> ShownErrors(const std::vector<std::string>& calls)
{
    std::vector<std::string> shown;
    for (const std::string& call : calls)
        if (call.rfind("ShowError ", 0) == 0)
            shown.push_back(call);
    return shown;
}

// Where the host owns the loop the dialog answers after Execute returned:
// the answer still reaches the callback once, a failure in it is shown as an
// event handler's is, and an answer the dialog does not live to hear is
// dropped.
TEST_F(TComponentsTest, ASaveDialogAnsweredLaterStillSavesAndShowsAFailure)
{
    const TConnectedApplication application;
    Platform().HostOwnsLoop = true;
    const Vcl::TPicture picture = SmallPicture();
    Vcl::TSaveDialog& saver = *Form->Saver;
    std::vector<bool> answers;
    // The answer is noted before the save is tried, so a save that throws is still counted. The
    // lambda holds `saver` by reference, which no longer refers to a living dialog once the form
    // is gone, so it must not be run after that.
    const auto save = [&](bool chosen) {
        answers.push_back(chosen);
        if (chosen)
            picture.SaveToFile(saver.FileName());
    };
    const auto answer = [](std::optional<Vcl::TSaveDialogResult> chosen) {
        ASSERT_TRUE(Platform().PendingSaveDialog);
        // The pending function is taken out before it is called, so the slot is already free for a
        // further dialog while the callback runs.
        std::exchange(Platform().PendingSaveDialog, nullptr)(std::move(chosen));
    };

    saver.Execute(save);
    EXPECT_TRUE(answers.empty()) << "nothing before the answer";
    answer(Vcl::TSaveDialogResult{"/tmp/later.svg", 1});
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(saver.FileName(), "/tmp/later.svg");
    // The answer's index 1, counted from 0, is the component's FilterIndex 2.
    EXPECT_EQ(saver.FilterIndex(), 2);
    EXPECT_EQ(Platform().Written["/tmp/later.svg"], picture.Svg());

    saver.Execute(save);
    answer(std::nullopt);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(saver.FileName(), "/tmp/later.svg") << "a cancel keeps the name";

    Platform().WriteFailure = "No space left on device";
    saver.Execute(save);
    // Kept in a local here so that the same answer function can be called twice.
    Vcl::TSaveDialogDone late = std::exchange(Platform().PendingSaveDialog, nullptr);
    Platform().Take();
    // The callback's save throws inside this call. The exception must not come out of it, since no
    // caller in the test would catch it; it ends up in the message box instead.
    late(Vcl::TSaveDialogResult{"/tmp/full.png", 0});
    EXPECT_EQ(ShownErrors(Platform().Take()),
              std::vector<std::string>{"ShowError [recording] Cannot save \"/tmp/full.png\": No space left on device"});
    // Three answers have been noted so far: true, false and true. This one must neither add a
    // fourth nor change the file name.
    late(Vcl::TSaveDialogResult{"/tmp/again.png", 0});
    EXPECT_EQ(answers.size(), 3u) << "a second answer is dropped";
    EXPECT_EQ(saver.FileName(), "/tmp/full.png");

    saver.Execute(save);
    late = std::exchange(Platform().PendingSaveDialog, nullptr);
    // Destroys the dialog along with the form while `late` is still held, so calling it afterwards
    // must not touch the dialog.
    Form.reset();
    late(Vcl::TSaveDialogResult{"/tmp/gone.png", 0});
    EXPECT_EQ(answers.size(), 3u) << "the dialog went with its form";
}

// Execute() that waits works only where the platform answers before it
// returns; elsewhere it says so, and the late answer harms nothing.
TEST_F(TComponentsTest, AWaitingSaveDialogWhereThePlatformCannotWaitThrows)
{
    // Makes the recorder keep the answer function and return at once, so Execute() finds itself
    // without an answer.
    Platform().HostOwnsLoop = true;
    Vcl::TSaveDialog& saver = *Form->Saver;
    try {
        saver.Execute();
        FAIL() << "no exception";
    } catch (const Vcl::Exception& error) {
        EXPECT_EQ(error.Message(),
                  "the save dialog cannot wait for the user here: the answer comes later, to Execute's callback");
    }
    ASSERT_TRUE(Platform().PendingSaveDialog);
    // Execute() has already been left by an exception, so the late answer must not reach for
    // anything that lived in that call.
    Platform().PendingSaveDialog(Vcl::TSaveDialogResult{"/tmp/late.png", 0});
    EXPECT_EQ(saver.FileName(), "") << "an answer nobody waits for changes nothing";
}

#ifndef _WIN32
// What already stands under the name decides: a file is replaced and a new
// name taken, a folder is the platform part's to refuse, and a named pipe or
// a device is never handed to it at all, also behind a symbolic link.
TEST_F(TComponentsTest, APictureTakesNoSpecialFilesPlace)
{
    namespace fs = std::filesystem;
    // The random number keeps runs apart that share the temporary folder. create_directory returns
    // false for a folder that already exists, so a clash stops the test.
    const fs::path folder = fs::temp_directory_path() / ("upcbars-special-" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(fs::create_directory(folder));
    struct TCase {
        const char* Name;
        std::function<void(const fs::path&)> Make; // puts something at the path, or nothing
        std::string Reason; // empty: handed to the platform part
    };
    // Marked as possibly unused because the cases that call it are left out of the browser build.
    [[maybe_unused]] const auto pipe = [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); };
    // The recorder only stores the data in memory, so a case that is handed on counts as written
    // even where a real write would fail, as with the folder. What is tested is whether the
    // platform part gets called at all.
    const TCase cases[] = {
        {"NewName", [](const fs::path&) {}, ""},
        {"File", [](const fs::path& at) { std::ofstream(at) << "old picture"; }, ""},
        {"DanglingLink", [](const fs::path& at) { fs::create_symlink(at.parent_path() / "gone", at); }, ""},
        {"Folder", [](const fs::path& at) { fs::create_directory(at); }, ""},
// The browser build's file system has no named pipes to make.
#ifndef __EMSCRIPTEN__
        {"NamedPipe", pipe, "it is a named pipe, not a file"},
        {"LinkToNamedPipe",
         [&](const fs::path& at) {
             // The pipe gets a name of its own, so that only the link stands under the picture's
             // name.
             pipe(at.parent_path() / "pipe");
             fs::create_symlink(at.parent_path() / "pipe", at);
         },
         "it is a named pipe, not a file"},
#endif
        {"LinkToDevice", [](const fs::path& at) { fs::create_symlink("/dev/null", at); }, "it is a device, not a file"},
    };
    const Vcl::TPicture picture = SmallPicture();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A folder for each case keeps helper files such as "pipe" from meeting those of another
        // case.
        const fs::path where = folder / c.Name;
        fs::create_directory(where);
        const std::string name = (where / "bars.png").string();
        c.Make(where / "bars.png");
        // symlink_status looks at the link itself and not at its target, so a link replaced by a
        // plain file would be noticed. For a new name it reports that nothing is there.
        const fs::file_type before = fs::symlink_status(name).type();
        Platform().Written.clear();
        try {
            picture.SaveToFile(name);
            EXPECT_EQ(c.Reason, "");
            EXPECT_EQ(Platform().Written.count(name), 1u);
        } catch (const Vcl::EFCreateError& error) {
            EXPECT_EQ(error.Message(), "Cannot save \"" + name + "\": " + c.Reason);
            EXPECT_TRUE(Platform().Written.empty());
        }
        // Holds for both outcomes: since the recorder writes nothing to disk, any change would
        // come from the check made before the write.
        EXPECT_EQ(fs::symlink_status(name).type(), before);
    }
    // remove_all deletes symbolic links without following them, so the device behind the last case
    // is not touched.
    fs::remove_all(folder);
}
#endif

} // namespace
