/*
 * Data goes into a newly created sibling file, which is moved over the target once it is flushed
 * and closed; a failure on the way deletes the sibling and throws. A separate check reads a name's
 * status and throws for pipes, devices and other special files. The write does not run that check
 * itself, so a caller that wants both calls it first.
 */
#include "vcl/win32/files/FileReplacing.h"

#include "vcl/win32/system/WideText.h"
#include "vcl/win32/system/WindowsApi.h"

#include <algorithm>
#include <string>

#include <sys/stat.h>

namespace Vcl {

namespace {

// A name in the same folder, so that the rename never crosses volumes.
constexpr int NameAttempts = 100;
// WriteFile counts in 32 bits.
constexpr std::size_t MostWrite = std::size_t(1) << 30;

// Owns one file handle. INVALID_HANDLE_VALUE stands for nothing to close, so an explicit Close
// followed by the destructor closes it once.
class THandle {
public:
    explicit THandle(HANDLE handle) : Handle_(handle) {}
    ~THandle() { Close(); }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return Handle_; }
    bool Close()
    {
        const bool closed = Handle_ == INVALID_HANDLE_VALUE || CloseHandle(Handle_);
        Handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE Handle_;
};

} // namespace

void WriteFileInPlace(const std::string& fileName, std::string_view data)
{
    const auto cannot = [&fileName](DWORD code) { return EFCreateError(fileName, SystemErrorText(code)); };
    const std::wstring target = WideText(fileName);
    if (target.empty())
        throw cannot(ERROR_INVALID_NAME);
    std::wstring temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    // Starts as the error for a taken name so that the loop is entered; any other outcome ends it.
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < NameAttempts && error == ERROR_FILE_EXISTS; ++attempt) {
        // The digits through std::to_string: std::to_wstring formats with the C
        // library's wide printf, which would link its floating-point formatting in.
        temporary =
            target + WideText("." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) + ".tmp");
        // CREATE_NEW fails on an existing name, so a leftover file is not overwritten and the next
        // attempt's number is tried.
        created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = created == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    }
    if (created == INVALID_HANDLE_VALUE)
        throw cannot(error);

    THandle file(created);
    // The file is open without sharing, so it is closed before it is deleted. Callers evaluate
    // GetLastError() before this runs, so the cleanup cannot change the code reported.
    const auto fail = [&](DWORD code) {
        file.Close();
        DeleteFileW(temporary.c_str());
        return cannot(code);
    };
    for (std::size_t written = 0; written < data.size();) {
        // 2.5 GiB goes out as 1, 1 and 0.5 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min(data.size() - written, MostWrite));
        DWORD done = 0;
        if (!WriteFile(file.Get(), data.data() + written, chunk, &done, nullptr))
            throw fail(GetLastError());
        // Success with nothing written would otherwise loop forever.
        if (done == 0)
            throw fail(ERROR_WRITE_FAULT);
        written += done;
    }
    if (!FlushFileBuffers(file.Get()))
        throw fail(GetLastError());
    // The move needs the unshared handle closed first.
    if (!file.Close())
        throw fail(GetLastError());
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw fail(GetLastError());
}

void RefuseSpecialFile(const std::string& fileName)
{
    struct _stat64 status {};
    // A name without a status, such as one not yet in use, passes.
    if (_wstat64(WideText(fileName).c_str(), &status) != 0)
        return;
    switch (status.st_mode & _S_IFMT) {
    case _S_IFREG:
    case _S_IFDIR: return;
    case _S_IFIFO: throw EFCreateError(fileName, "it is a named pipe, not a file");
    case _S_IFCHR: throw EFCreateError(fileName, "it is a device, not a file");
    default: throw EFCreateError(fileName, "it is not a regular file");
    }
}

} // namespace Vcl
