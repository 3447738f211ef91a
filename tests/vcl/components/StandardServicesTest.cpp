// The standard services every platform has unless it brings its own: PNG
// bytes (decoded by another implementation in the Qt suite) and a file
// replaced only once the new one is complete.

#include "vcl/components/StandardServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>
#include <vector>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

TEST(TStandardServicesTest, APngOfNoPixelsOrOfTooFewIsRefused)
{
    // The pixels by their number (each a different value): GCC 12, optimising,
    // takes vectors aggregate-initialised in a table for possibly uninitialised.
    struct TCase {
        const char* Name;
        int Width;
        int Height;
        std::size_t Pixels;
        const char* Error;
    };
    const TCase cases[] = {
        {"Empty", 0, 0, 0, "the picture could not be encoded as PNG: it has no pixels"},
        {"NoWidth", 0, 5, 0, "the picture could not be encoded as PNG: it has no pixels"},
        {"NegativeHeight", 3, -1, 3, "the picture could not be encoded as PNG: it has no pixels"},
        {"PixelsShort", 2, 2, 3, "the picture could not be encoded as PNG: its pixels do not fill it"},
        {"PixelsOver", 2, 2, 5, "the picture could not be encoded as PNG: its pixels do not fill it"},
    };
    Vcl::TStandardServices services;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Vcl::TPixelImage image;
        image.Width = c.Width;
        image.Height = c.Height;
        for (std::size_t i = 0; i < c.Pixels; ++i)
            image.Pixels.push_back(static_cast<std::uint32_t>(i + 1));
        try {
            services.EncodePng(image);
            FAIL() << "no exception";
        } catch (const Vcl::Exception& error) {
            EXPECT_EQ(error.Message(), c.Error);
        }
    }
}

#ifndef _WIN32
// The C runtime's rename on Windows does not replace a file, which is one
// reason the Windows part writes files its own way.
class TFileReplacingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = std::filesystem::temp_directory_path() / ("upcbars-replace-" + std::to_string(std::random_device{}()));
        ASSERT_TRUE(std::filesystem::create_directory(Folder));
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::string Path(const char* name) const { return (Folder / name).string(); }
    static std::string Contents(const std::string& path)
    {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The reason in the message, or empty when it was written.
    static std::string Write(const std::string& path, std::string_view data)
    {
        try {
            Vcl::TStandardServices().WriteFileReplacing(path, data);
            return {};
        } catch (const Vcl::EFCreateError& error) {
            EXPECT_EQ(error.Message(), "Cannot save \"" + path + "\": " + error.Reason());
            return error.Reason();
        }
    }

    std::filesystem::path Folder;
};

TEST_F(TFileReplacingTest, ANewFileOrTheOldOneReplacedWithNothingLeftBeside)
{
    EXPECT_EQ(Write(Path("bars.png"), std::string("new\0bytes", 9)), "");
    EXPECT_EQ(Contents(Path("bars.png")), std::string("new\0bytes", 9));
    std::ofstream(Path("old.svg")) << "an older and longer picture";
    EXPECT_EQ(Write(Path("old.svg"), "<svg/>"), "");
    EXPECT_EQ(Contents(Path("old.svg")), "<svg/>");
    EXPECT_EQ(Write(Path("empty.png"), ""), "");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"bars.png", "empty.png", "old.svg"}));
}

TEST_F(TFileReplacingTest, AFailureSaysWhyAndLeavesWhatWasThere)
{
    std::filesystem::create_directory(Folder / "folder");
    std::ofstream(Path("folder/inside")) << "kept";
    EXPECT_EQ(Write(Path("missing/bars.png"), "x"), "No such file or directory");
    EXPECT_EQ(Write(Path("folder"), "x"), "Is a directory");
    EXPECT_EQ(Contents(Path("folder/inside")), "kept");
    EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
}

// A write cut short (here by a file size limit, as a full disk would) leaves
// the old file whole and no half-written one beside it. The browser build's
// file system knows no such limit.
#ifndef __EMSCRIPTEN__
TEST_F(TFileReplacingTest, AWriteCutShortLeavesTheOldFileWhole)
{
    std::ofstream(Path("bars.png")) << "old picture";
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 4096;
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string reason = Write(Path("bars.png"), std::string(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(Contents(Path("bars.png")), "old picture");
    EXPECT_EQ(Entries(), std::vector<std::string>{"bars.png"});
}
#endif
#endif

} // namespace
