// The picture of the last draw on the system's clipboard (PNG and SVG under
// their registered names, and a bitmap) and in a file through the system's
// save dialog: the pixels read back as the window drew them.

#include "tests/win32/Win32Test.h"

#include "barcode/Renderer.h"
#include "vcl/win32/clipboard/Clipboard.h"
#include "barcode/Renderer.h"
#include "vcl/win32/system/WideText.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The drawn part of the initial pattern, the quiet zone to the last space,
// and a quiet zone as wide right of it: a reader needs white on both sides.
const std::vector<TRun>& PictureRow = TestSupport::InitialPicture;
const int PictureWidth = PictureRow.back().End;
constexpr int PictureHeight = Barcode::BandBottom - Barcode::BandTop;

TEST_F(TForm1Test, CopyPicturePutsPngSvgAndABitmapOnTheClipboard)
{
    ShowActive();
    Click(*Form->Button1);
    EmptyTheClipboard();
    Form->CopyPicture1->Click();

    const TDecodedImage png = DecodePng(ClipboardData(Vcl::PngClipboardFormat()));
    ASSERT_EQ(png.Width, PictureWidth * Scale());
    ASSERT_EQ(png.Height, PictureHeight * Scale());
    EXPECT_EQ(png.Row(0), PictureRow);
    EXPECT_EQ(png.Row(PictureHeight - 1), PictureRow);

    const std::string svg = ClipboardData(Vcl::SvgClipboardFormat());
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"" + std::to_string(PictureWidth) + "\""), std::string::npos) << svg.substr(0, 300);

    const std::string dib = ClipboardData(CF_DIB);
    ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header{};
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(header.biWidth, PictureWidth * Scale());
    EXPECT_EQ(header.biHeight, PictureHeight * Scale()) << "rows from the bottom up";
    EXPECT_EQ(header.biBitCount, 24);
    // The bottom row comes first; its pixels as blue, green, red.
    ASSERT_GE(dib.size(), sizeof header + std::size_t(3 * header.biWidth));
    const auto* bottom = reinterpret_cast<const unsigned char*>(dib.data() + sizeof header);
    const std::vector<TRun> dibRow = TestSupport::FoldRuns(0, PictureWidth, [&](int x) {
        const unsigned char* p = bottom + 3 * x * Scale();
        return Vcl::RGB(p[2], p[1], p[0]);
    });
    EXPECT_EQ(dibRow, PictureRow);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP)) << "the system makes the other bitmap formats from it";
}

std::wstring TemporaryName(const wchar_t* stem)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + stem + std::to_wstring(GetCurrentProcessId());
}

std::string FileBytes(const std::wstring& name)
{
    std::ifstream file(name.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The file name field of the system's save dialog: the edit inside its name
// combo box (cmb13, itself inside another), or the plain one of older
// dialogs (edt1).
HWND FileNameField(HWND dialog)
{
    HWND edit = nullptr;
    if (const HWND combo = GetDlgItem(dialog, 0x47C))
        EnumChildWindows(
            combo,
            [](HWND child, LPARAM found) -> BOOL {
                if (ClassName(child) != L"Edit")
                    return TRUE;
                *reinterpret_cast<HWND*>(found) = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&edit));
    return edit ? edit : GetDlgItem(dialog, 0x480);
}

// A name typed without a suffix gets that of the chosen file type, PNG.
TEST_F(TForm1Test, SavePictureAsWritesTheNameTypedIntoTheSystemsDialog)
{
    ShowActive();
    Click(*Form->Button1);
    const std::wstring typed = TemporaryName(L"upcbars-saved-");
    DeleteFileW((typed + L".png").c_str());
    std::string title;
    TModalAnswer answer(L"#32770", [&](HWND dialog) {
        title = WindowText(dialog);
        // The dialog fills its fields in as it opens: the name is typed
        // again until it holds and the dialog takes it.
        for (int attempt = 0; attempt < 20 && IsWindow(dialog); ++attempt) {
            SendMessageW(FileNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            Sleep(250);
        }
        if (IsWindow(dialog))
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    Form->SavePictureAs1->Click(); // returns once the dialog is gone

    ASSERT_TRUE(answer.Finish()) << "no save dialog came up";
    EXPECT_EQ(title, Form->SaveDialog1->Title());
    EXPECT_EQ(ShownMessages, std::vector<TShownMessage>{});
    const TDecodedImage png = DecodePng(FileBytes(typed + L".png"));
    DeleteFileW((typed + L".png").c_str());
    ASSERT_EQ(png.Width, PictureWidth * Scale());
    EXPECT_EQ(png.Row(100), PictureRow);
}

// The folder the save dialog shows, as it reports it once it has one.
std::wstring DialogFolder(HWND dialog)
{
    std::vector<wchar_t> folder(32768, L'\0');
    for (int attempt = 0; attempt < 40 && IsWindow(dialog); ++attempt) {
        if (SendMessageW(dialog, CDM_GETFOLDERPATH, static_cast<WPARAM>(folder.size()),
                         reinterpret_cast<LPARAM>(folder.data())) > 1)
            return folder.data();
        Sleep(50);
    }
    return L"(none)";
}

// Opens Save picture as… and gives the folder the dialog opened in; types
// `typed` and saves, or cancels where it is empty.
std::wstring SaveDialogOpensIn(TForm1& form, const std::wstring& typed)
{
    std::wstring folder;
    TModalAnswer answer(L"#32770", [&](HWND window) {
        folder = DialogFolder(window);
        for (int attempt = 0; attempt < 20 && IsWindow(window); ++attempt) {
            if (!typed.empty()) {
                SendMessageW(FileNameField(window), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
                PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            } else {
                PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
            Sleep(250);
        }
    });
    form.SavePictureAs1->Click();
    EXPECT_TRUE(answer.Finish()) << "no save dialog came up";
    return folder;
}

std::wstring Lowered(std::wstring text)
{
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Not the folder the program was started from (its install folder, from the
// Start menu), which a standard user cannot write to: the user's Pictures
// known folder, and after a save the folder of that save.
TEST_F(TForm1Test, SavesStartInThePicturesFolderThenInTheFolderOfTheLastSave)
{
    PWSTR known = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &known)));
    const std::wstring pictures = known;
    CoTaskMemFree(known);

    ShowActive();
    Click(*Form->Button1);
    EXPECT_EQ(Lowered(SaveDialogOpensIn(*Form, {})), Lowered(pictures));

    wchar_t temporary[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temporary);
    const std::wstring folder = std::wstring(temporary) + L"upcbars-folder-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring saved = folder + L"\\bars.png";
    SaveDialogOpensIn(*Form, saved);
    EXPECT_EQ(GetFileAttributesW(saved.c_str()) != INVALID_FILE_ATTRIBUTES, true) << "saved";
    EXPECT_EQ(Lowered(SaveDialogOpensIn(*Form, {})), Lowered(folder));
    EXPECT_EQ(ShownMessages, std::vector<TShownMessage>{});
    DeleteFileW(saved.c_str());
    RemoveDirectoryW(folder.c_str());
}

} // namespace
