// The picture of the last draw on the Qt platform part: the PNG Qt encodes,
// what the window's menu puts on Qt's clipboard and saves through Qt's save
// dialog into real files, and saves that fail without losing the file that
// was there. What the picture is and what a save asks and writes, on any
// platform: tests/app/PictureTest.cpp.

#include "tests/qt/AppTest.h"
#include "barcode/Renderer.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/SaveDialog.h"
#include "tests/support/CaseName.h"
#include "tests/support/InitialDrawing.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::PrintTo; // a table row prints as its name

using TestSupport::InitialDrawing;
using TestSupport::InitialPicture;

// Row y of an image in device pixels, read back as runs in canvas pixels.
std::vector<TRun> ImageRuns(const QImage& image, int y, int scale)
{
    std::vector<TRun> runs;
    for (int x = 0; x * scale < image.width(); ++x) {
        const Vcl::TColor c = ColorOf(image.pixel(x * scale, y * scale));
        if (!runs.empty() && runs.back().Color == c)
            runs.back().End = x + 1;
        else
            runs.push_back({x, x + 1, c});
    }
    return runs;
}

QImage Decoded(const std::string& png) { return QImage::fromData(QByteArray::fromStdString(png), "PNG"); }

std::string Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(cannot read)");
}

class PictureTest : public TForm1Test {
protected:
    int Scale() const { return Form->CanvasScale(); }

    // Answers the save dialog that the next Save picture as… opens: `file`
    // typed into it and accepted, or cancelled when empty. An overwrite
    // question that follows is answered yes. Gives the timer that answers,
    // to be deleted before another dialog is answered otherwise.
    QTimer* AnswerSaveDialog(const QString& file, const QString& filter = {})
    {
        // Polls for as long as the form lives: the dialog may take a while to
        // come up, and while its folder still loads it may let an answer go
        // unheard, so one still up after a while is answered again.
        auto* timer = new QTimer(Vcl::WidgetOf(*Form));
        struct TSeen {
            QPointer<QWidget> Modal;
            int Ticks = 0;
        };
        auto seen = std::make_shared<TSeen>();
        QObject::connect(timer, &QTimer::timeout, timer, [seen, file, filter] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            const bool first = modal != seen->Modal;
            if (first) {
                seen->Modal = modal;
                seen->Ticks = 0;
            } else if (++seen->Ticks % 30 != 0) {
                return;
            }
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                if (first)
                    Dialogs.push_back({dialog->windowTitle(), dialog->nameFilters(), dialog->selectedNameFilter(),
                                       dialog->testOption(QFileDialog::DontUseNativeDialog),
                                       dialog->directory().absolutePath()});
                if (!filter.isEmpty()) {
                    dialog->selectNameFilter(filter);
                    emit dialog->filterSelected(filter);
                }
                // Queued: a question the dialog asks runs its own loop, in
                // which this timer must fire again to answer it.
                if (file.isEmpty()) {
                    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
                } else {
                    // Typed, as a user does: selectFile() may be undone
                    // once the folder it names has loaded.
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    if (!name) {
                        ADD_FAILURE() << "the save dialog has no file name field";
                        return;
                    }
                    name->setText(file);
                    // What the Save button does.
                    QMetaObject::invokeMethod(
                        dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); }, Qt::QueuedConnection);
                }
            } else if (auto* question = qobject_cast<QMessageBox*>(modal)) {
                OverwriteQuestions += first ? 1 : 0;
                QMetaObject::invokeMethod(question->button(QMessageBox::Yes), &QAbstractButton::click,
                                          Qt::QueuedConnection);
            }
        });
        timer->start(10);
        return timer;
    }

    struct TDialogSeen {
        QString Title;
        QStringList Filters;
        QString Filter;
        bool QtsOwn;
        QString Folder; // the one it opened in
    };
    static inline std::vector<TDialogSeen> Dialogs;
    static inline int OverwriteQuestions = 0;

    void SetUp() override
    {
        TForm1Test::SetUp();
        Dialogs.clear();
        OverwriteQuestions = 0;
        ASSERT_TRUE(Folder.isValid());
    }

    QString Path(const char* name) const { return Folder.filePath(QString::fromLatin1(name)); }
    QStringList FolderEntries() const { return QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir Folder;
};

TEST_F(PictureTest, PngIsTheDrawnPixelsAtTheCanvassDevicePixels)
{
    Form->Button1->Click();
    const Vcl::TPicture picture = Form->Picture();
    const QImage image = Decoded(picture.Png());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(InitialPicture.back().End, Barcode::BandBottom - Barcode::BandTop) * Scale());
    for (int y : {0, 100, Barcode::BandBottom - Barcode::BandTop - 1})
        EXPECT_EQ(ImageRuns(image, y, Scale()), InitialPicture) << "row " << y;
    // Every device pixel of a canvas pixel alike: no smoothing at any scale.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), image.pixel(x - x % Scale(), 0)) << x << ", " << y;
}

TEST_F(PictureTest, CopyOffersPngAndSvgOnTheClipboard)
{
    Form->Button1->Click();
    Form->CopyPicture1->Click();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const Vcl::TPicture picture = Form->Picture();
    EXPECT_EQ(data->data(QStringLiteral("image/png")).toStdString(), picture.Png());
    EXPECT_EQ(data->data(QStringLiteral("image/svg+xml")).toStdString(), picture.Svg());
}

struct TSaveCase {
    const char* Name;
    const char* Typed; // into the dialog's file name
    const char* Filter; // chosen in the dialog; empty keeps the first
    const char* Written; // the file that results
    bool Svg;
};

class SaveTest : public PictureTest, public testing::WithParamInterface<TSaveCase> {};

TEST_P(SaveTest, WritesTheFormatItsSuffixNames)
{
    const TSaveCase& c = GetParam();
    Form->Button1->Click();
    AnswerSaveDialog(Path(c.Typed), QString::fromLatin1(c.Filter));
    Form->SavePictureAs1->Click();

    EXPECT_TRUE(ShownMessages.empty()) << ShownMessages.front();
    const Vcl::TPicture picture = Form->Picture();
    EXPECT_EQ(Contents(Path(c.Written)), c.Svg ? picture.Svg() : picture.Png());
    EXPECT_EQ(FolderEntries(), QStringList{QString::fromLatin1(c.Written)}) << "nothing else is left behind";
}

INSTANTIATE_TEST_SUITE_P(Names, SaveTest,
                         testing::Values(TSaveCase{"Png", "bars.png", "", "bars.png", false},
                                         TSaveCase{"Svg", "bars.svg", "", "bars.svg", true},
                                         TSaveCase{"SuffixInCapitals", "BARS.SVG", "", "BARS.SVG", true},
                                         TSaveCase{"NoSuffixGetsPng", "bars", "", "bars.png", false},
                                         TSaveCase{"NoSuffixWithTheSvgFilter", "bars", "SVG picture (*.svg)",
                                                   "bars.svg", true}),
                         TestSupport::CaseName);

TEST_F(PictureTest, TheDialogIsQtsOwnWithBothFormats)
{
    Form->Button1->Click();
    AnswerSaveDialog({});
    Form->SavePictureAs1->Click();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Title.toStdString(), Form->SaveDialog1->Title());
    EXPECT_EQ(Dialogs[0].Filters,
              (QStringList{QStringLiteral("PNG picture (*.png)"), QStringLiteral("SVG picture (*.svg)")}));
    EXPECT_EQ(Dialogs[0].Filter, QStringLiteral("PNG picture (*.png)"));
    EXPECT_TRUE(Dialogs[0].QtsOwn);
    EXPECT_TRUE(ShownMessages.empty());
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(PictureTest, AnExistingFileIsReplacedAfterAskingFirst)
{
    {
        QFile old(Path("bars.png"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    Form->Button1->Click();
    AnswerSaveDialog(Path("bars.png"));
    Form->SavePictureAs1->Click();
    EXPECT_EQ(OverwriteQuestions, 1);
    EXPECT_EQ(Contents(Path("bars.png")), Form->Picture().Png());
}

// The user's folders, as the desktop names them, in a home of the test's own.
class SaveFolderTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        ASSERT_TRUE(Home.isValid());
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            Saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv("HOME", QFile::encodeName(Home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home.filePath(QStringLiteral(".config"))));
        ASSERT_TRUE(QDir(Home.path()).mkpath(QStringLiteral(".config")));
    }
    void TearDown() override
    {
        for (const TSaved& saved : Saved)
            saved.Set ? qputenv(saved.Name, saved.Value) : qunsetenv(saved.Name);
        PictureTest::TearDown();
    }

    // Lines of user-dirs.dirs, "$HOME" and all, and the folders that exist.
    void UserFolders(const QString& userDirs, const QStringList& existing)
    {
        if (!userDirs.isEmpty()) {
            QFile file(Home.filePath(QStringLiteral(".config/user-dirs.dirs")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(userDirs.toUtf8());
        }
        for (const QString& folder : existing)
            ASSERT_TRUE(QDir(Home.path()).mkpath(folder));
    }

    // Opens Save picture as… and answers it so; the folder it opened in.
    std::string OpenedIn(const QString& file)
    {
        const std::size_t before = Dialogs.size();
        QTimer* answering = AnswerSaveDialog(file);
        Form->SavePictureAs1->Click();
        delete answering;
        return Dialogs.size() == before + 1 ? Dialogs.back().Folder.toStdString() : "(no dialog)";
    }

    struct TSaved {
        const char* Name;
        bool Set;
        QByteArray Value;
    };
    std::vector<TSaved> Saved;
    QTemporaryDir Home;
};

struct TFolderCase {
    const char* Name;
    const char* UserDirs; // user-dirs.dirs, if any
    QStringList Existing; // folders of the home
    const char* Opened; // in the home; "" for the home itself
};

class StartFolderTest : public SaveFolderTest, public testing::WithParamInterface<TFolderCase> {};

// Not the folder the program was started from: a standard user may not
// write there at all, and a picture left there outlives an uninstall.
TEST_P(StartFolderTest, TheFirstSaveStartsWhereTheUserKeepsPictures)
{
    const TFolderCase& c = GetParam();
    UserFolders(QString::fromUtf8(c.UserDirs), c.Existing);
    Form->Button1->Click();
    const QString expected = QDir(Home.path()).filePath(QString::fromUtf8(c.Opened));
    EXPECT_EQ(OpenedIn({}), QDir::cleanPath(expected).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Names, StartFolderTest,
    testing::Values(
        TFolderCase{"XdgPicturesDir", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", {"Bilder", "Pictures"}, "Bilder"},
        TFolderCase{"PicturesWhereUserDirsNameNone", "", {"Pictures", "Documents"}, "Pictures"},
        TFolderCase{"DocumentsWherePicturesIsMissing",
                    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
                    {"Dokumente"},
                    "Dokumente"},
        TFolderCase{"HomeWhereNeitherExists", "", {}, ""}),
    TestSupport::CaseName);

TEST_F(SaveFolderTest, LaterSavesStartInTheFolderOfTheLastSave)
{
    UserFolders({}, {QStringLiteral("Pictures")});
    const std::string pictures = Home.filePath(QStringLiteral("Pictures")).toStdString();
    Form->Button1->Click();
    EXPECT_EQ(OpenedIn({}), pictures);
    EXPECT_EQ(OpenedIn({}), pictures) << "a cancelled dialog changes nothing";
    EXPECT_EQ(OpenedIn(Path("bars.png")), pictures);
    ASSERT_TRUE(QFileInfo::exists(Path("bars.png")));
    EXPECT_EQ(OpenedIn({}), QDir(Folder.path()).absolutePath().toStdString());
    EXPECT_TRUE(ShownMessages.empty());
}

// A named pipe under the name: the dialog asks before replacing it as it
// would a file, and then the save says why not and leaves the pipe a pipe.
TEST_F(PictureTest, ANamedPipeIsNoFileToSaveOver)
{
    const QString pipe = Path("bars.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    Form->Button1->Click();
    AnswerSaveDialog(pipe);
    Form->SavePictureAs1->Click();

    EXPECT_EQ(OverwriteQuestions, 1);
    ASSERT_EQ(ShownMessages.size(), 1u);
    EXPECT_EQ(ShownMessages[0].Message, "Cannot save \"" + pipe.toStdString() + "\": it is a named pipe, not a file");
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("bars.png")});
}

// The dialog lists a folder's entries with their types on the main thread,
// and no entry is opened to tell its type: that read is what would wait for
// good on /proc/kmsg. By its name alone, a PNG without a suffix is no
// picture, and a text named .png is one.
TEST_F(PictureTest, TheDialogTellsItsEntriesTypesByTheirNamesAlone)
{
    const QString unnamed = Path("picture");
    const QString misnamed = Path("notes.png");
    Form->Button1->Click();
    for (const auto& [path, content] :
         {std::pair{unnamed, Form->Picture().Png()}, std::pair{misnamed, std::string("notes")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), static_cast<qint64>(content.size()));
    }
    const QMimeDatabase types;
    const std::string png = types.mimeTypeForName(QStringLiteral("image/png")).comment().toStdString();
    ASSERT_EQ(types.mimeTypeForFile(unnamed).comment().toStdString(), png) << "Qt's own guess reads the content";

    std::vector<std::string> shown;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
        if (!model)
            return;
        QStringList now;
        for (const QString& path : {unnamed, misnamed})
            now << model->type(model->index(path));
        // Each is filled in once its folder has been read; give up after a while.
        if (now.contains(QString()) && ++ticks < 300)
            return;
        for (const QString& type : now)
            shown.push_back(type.toStdString());
        timer.stop();
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    });
    timer.start(10);
    Vcl::TSaveDialogRequest request;
    request.Title = "Save";
    request.FileName = Path("new.png").toStdString();
    EXPECT_FALSE(Vcl::ExecuteQtSaveDialog(request));

    const std::string byName =
        types.mimeTypeForFile(QFileInfo(unnamed), QMimeDatabase::MatchExtension).comment().toStdString();
    ASSERT_NE(byName, png);
    EXPECT_EQ(shown, (std::vector<std::string>{byName, png}));
}

TEST_F(PictureTest, AFolderThatDoesNotExistIsAnError)
{
    Form->Button1->Click();
    const std::string name = Path("gone/bars.png").toStdString();
    EXPECT_THROW(Form->Picture().SaveToFile(name), Vcl::EFCreateError);
    try {
        Form->Picture().SaveToFile(name);
    } catch (const Vcl::EFCreateError& error) {
        EXPECT_NE(error.Message().find("\"" + name + "\""), std::string::npos) << error.Message();
    }
}

// A disk that fills up halfway through: the file size limit makes every write
// past 100 bytes fail, as a full disk would.
TEST_F(PictureTest, AWriteThatFailsHalfwayLeavesTheOldFileAsItWas)
{
    {
        QFile old(Path("bars.png"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    Form->Button1->Click();
    const Vcl::TPicture picture = Form->Picture();
    ASSERT_GT(picture.Png().size(), 100u);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        picture.SaveToFile(Path("bars.png").toStdString());
    } catch (const Vcl::EFCreateError& error) {
        message = error.Message();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_NE(message.find(Path("bars.png").toStdString()), std::string::npos) << message;
    EXPECT_EQ(Contents(Path("bars.png")), "old picture");
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("bars.png")}) << "no half-written file is left behind";
}

} // namespace

namespace {

// The error box of a failed save runs the event loop while it is up, as a
// real one does; the timer's ticks go on under it, so the bars keep moving.
TEST_F(PictureTest, AFailedSaveLeavesTheBarsScrollingUnderItsMessage)
{
    Form->Button1->Click();
    Form->Button2->Click();
    const std::int32_t atStart = Barcode::StartX;
    std::int32_t whenShown = 0;
    std::int32_t whenDismissed = 0;
    Vcl::Application->SetMessageBox([&](const std::string& title, const std::string& message) {
        ShownMessages.push_back({title, message});
        whenShown = Barcode::StartX;
        if (!QTest::qWaitFor([&] { return Barcode::StartX <= whenShown - 3; }, 3000))
            ADD_FAILURE() << "no tick came while the error box was up";
        whenDismissed = Barcode::StartX;
    });
    AnswerSaveDialog(Path("bars.txt"));
    Form->SavePictureAs1->Click();
    Vcl::Application->SetMessageBox([](const std::string& title, const std::string& message) {
        ShownMessages.push_back({title, message});
    });
    Form->Button2->Click();

    ASSERT_EQ(ShownMessages.size(), 1u);
    EXPECT_LE(whenShown, atStart);
    EXPECT_LE(whenDismissed, whenShown - 3) << "the drawing stood still under the error box";
}

} // namespace
