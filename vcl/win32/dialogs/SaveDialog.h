#pragma once
// The system's save dialog (GetSaveFileNameW) for a save request.

#include "vcl/components/Platform.h"
#include "vcl/win32/system/WindowsApi.h"

#include <optional>
#include <string>

namespace Vcl {

// What the dialog is given, worked out apart from showing it: the filters as
// the API takes them ("PNG picture (*.png)\0*.png\0…\0\0"), the 1-based
// filter chosen, the suffix added to a name typed without one (that of the
// chosen filter, or the request's default) and the flags.
struct TSaveFileRequest {
    std::wstring Filter;
    DWORD FilterIndex = 0;
    std::wstring DefaultExt;
    std::wstring Title;
    std::wstring FileName;
    std::wstring InitialDir;
    DWORD Flags = 0;
};

TSaveFileRequest SaveFileRequest(const TSaveDialogRequest& request);

std::optional<TSaveDialogResult> ExecuteSystemSaveDialog(const TSaveDialogRequest& request);

// The user's Pictures known folder, else Documents, else the profile folder:
// the first the system names that exists.
std::string UserPicturesFolder();

} // namespace Vcl
