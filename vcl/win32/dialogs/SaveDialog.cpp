#include "vcl/win32/dialogs/SaveDialog.h"

#include "vcl/components/Dialogs.h"
#include "vcl/core/SysUtils.h"
#include "vcl/win32/system/SystemLibrary.h"
#include "vcl/win32/system/WideText.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

namespace Vcl {

namespace {

// Long paths too: the dialog fails rather than cut a name to fit.
constexpr std::size_t FileNameRoom = 32768;

bool HasSuffix(const std::wstring& name)
{
    const std::size_t slash = name.find_last_of(L"\\/");
    const std::size_t dot = name.rfind(L'.');
    return dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash) && dot + 1 < name.size();
}

} // namespace

// The system shows a filter's description as it is (the component
// library's descriptions name their patterns themselves), and reads its
// patterns separated by ';'.
TSaveFileRequest SaveFileRequest(const TSaveDialogRequest& request)
{
    TSaveFileRequest result;
    for (const TFileFilter& filter : request.Filters) {
        result.Filter += WideText(filter.Description);
        result.Filter += L'\0';
        for (std::size_t i = 0; i < filter.Patterns.size(); ++i) {
            if (i > 0)
                result.Filter += L';';
            result.Filter += WideText(filter.Patterns[i]);
        }
        // No patterns would end the list early.
        if (filter.Patterns.empty())
            result.Filter += L"*.*";
        result.Filter += L'\0';
    }
    if (!result.Filter.empty())
        result.Filter += L'\0';
    result.FilterIndex = request.Filters.empty() ? 0 : static_cast<DWORD>(request.FilterIndex + 1);
    const std::string suffix =
        request.FilterIndex < request.Filters.size() ? SuffixOf(request.Filters[request.FilterIndex]) : std::string();
    result.DefaultExt = WideText(suffix.empty() ? request.DefaultExt : suffix);
    result.Title = WideText(request.Title);
    result.FileName = WideText(request.FileName);
    result.InitialDir = WideText(request.InitialDir);
    result.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING |
                   (request.OverwritePrompt ? OFN_OVERWRITEPROMPT : 0);
    return result;
}

namespace {

// comdlg32 is loaded when the dialog is first asked for, not with the
// program: it brings the shell and the print spooler with it (under Wine
// the printing system's libraries too), some 4 MiB and a part of every
// start that most runs never use. From the system folder only.
struct TDialogLibrary {
    decltype(&GetSaveFileNameW) GetSaveFileName = nullptr;
    decltype(&CommDlgExtendedError) ExtendedError = nullptr;
};

const TDialogLibrary& DialogLibrary()
{
    static const TDialogLibrary library = [] {
        TDialogLibrary loaded;
        if (const HMODULE module = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            loaded.GetSaveFileName = SystemFunction<decltype(GetSaveFileNameW)>(module, "GetSaveFileNameW");
            loaded.ExtendedError = SystemFunction<decltype(CommDlgExtendedError)>(module, "CommDlgExtendedError");
        }
        return loaded;
    }();
    if (!library.GetSaveFileName || !library.ExtendedError)
        throw Exception("the save dialog is not available: comdlg32.dll cannot be loaded");
    return library;
}

} // namespace

std::optional<TSaveDialogResult> ExecuteSystemSaveDialog(const TSaveDialogRequest& request)
{
    const TDialogLibrary& library = DialogLibrary();
    const TSaveFileRequest asked = SaveFileRequest(request);
    std::vector<wchar_t> file(FileNameRoom, L'\0');
    asked.FileName.copy(file.data(), std::min(asked.FileName.size(), file.size() - 1));

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = asked.Filter.empty() ? nullptr : asked.Filter.c_str();
    dialog.nFilterIndex = asked.FilterIndex;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = asked.InitialDir.empty() ? nullptr : asked.InitialDir.c_str();
    dialog.lpstrTitle = asked.Title.empty() ? nullptr : asked.Title.c_str();
    dialog.lpstrDefExt = asked.DefaultExt.empty() ? nullptr : asked.DefaultExt.c_str();
    dialog.Flags = asked.Flags;
    if (!library.GetSaveFileName(&dialog)) {
        if (const DWORD error = library.ExtendedError(); error != 0)
            throw Exception("the save dialog failed (error " + std::to_string(error) + ")");
        return std::nullopt;
    }

    std::wstring chosen(file.data());
    const std::size_t index = dialog.nFilterIndex > 0 ? dialog.nFilterIndex - 1 : request.Filters.size();
    // The dialog adds the default suffix itself; should a name still lack
    // one, it gets that of the filter it was chosen under.
    if (!HasSuffix(chosen) && index < request.Filters.size()) {
        const std::string suffix = SuffixOf(request.Filters[index]);
        const std::wstring added = WideText(suffix.empty() ? request.DefaultExt : suffix);
        if (!added.empty())
            chosen += L"." + added;
    }
    return TSaveDialogResult{Utf8Text(chosen), index};
}

namespace {

// The shell's known folders, through shell32 loaded when first asked for (the
// dialog loads it anyway, but most runs never save), from the system folder
// only; the path it gives is freed through COM's allocator.
struct TKnownFolders {
    decltype(&SHGetKnownFolderPath) GetPath = nullptr;
    decltype(&CoTaskMemFree) Free = nullptr;
};

const TKnownFolders& KnownFolders()
{
    static const TKnownFolders folders = [] {
        TKnownFolders loaded;
        const HMODULE shell = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        const HMODULE com = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (shell && com) {
            loaded.GetPath = SystemFunction<decltype(SHGetKnownFolderPath)>(shell, "SHGetKnownFolderPath");
            loaded.Free = SystemFunction<decltype(CoTaskMemFree)>(com, "CoTaskMemFree");
        }
        return loaded;
    }();
    return folders;
}

std::wstring KnownFolder(const KNOWNFOLDERID& id)
{
    const TKnownFolders& folders = KnownFolders();
    if (!folders.GetPath || !folders.Free)
        return {};
    PWSTR path = nullptr;
    const HRESULT found = folders.GetPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path);
    std::wstring result = SUCCEEDED(found) && path ? std::wstring(path) : std::wstring();
    folders.Free(path);
    return result;
}

bool FolderExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

std::string UserPicturesFolder()
{
    for (const KNOWNFOLDERID* id : {&FOLDERID_Pictures, &FOLDERID_Documents, &FOLDERID_Profile}) {
        const std::wstring folder = KnownFolder(*id);
        if (!folder.empty() && FolderExists(folder))
            return Utf8Text(folder);
    }
    return {};
}

} // namespace Vcl
