// The folder part of a file name, as the save dialog's next start is taken
// from the file last saved: either platform's separators, roots kept whole.

#include "vcl/core/SysUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtractFileDir, IsTheFolderWithoutItsLastSeparator)
{
    struct TCase {
        const char* FileName;
        const char* Folder;
    };
    const TCase cases[] = {
        {"/home/user/Pictures/bars.png", "/home/user/Pictures"},
        {"C:\\Users\\user\\Pictures\\bars.png", "C:\\Users\\user\\Pictures"},
        {"Z:\\tmp/mixed\\bars.png", "Z:\\tmp/mixed"},
        {"/bars.png", "/"},
        {"C:\\bars.png", "C:\\"},
        {"bars.png", ""},
        {"", ""},
        {"/home/user/", "/home/user"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Vcl::ExtractFileDir(c.FileName), c.Folder) << '"' << c.FileName << '"';
}

} // namespace
