#include "vcl/components/StandardServices.h"

#include "vcl/components/PngFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

namespace Vcl {

namespace {

// Tries at names of its own beside the file, so that the rename never
// crosses file systems.
constexpr int NameAttempts = 100;

std::string SystemReason(int error)
{
    return error != 0 ? std::string(std::strerror(error)) : std::string("the file could not be written");
}

// Closes the file if the writing did not.
class TFile {
public:
    explicit TFile(std::FILE* file) : File_(file) {}
    ~TFile()
    {
        if (File_)
            std::fclose(File_);
    }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    std::FILE* Get() const { return File_; }
    bool Close()
    {
        std::FILE* const file = std::exchange(File_, nullptr);
        return !file || std::fclose(file) == 0;
    }

private:
    std::FILE* File_;
};

// A new file beside `fileName`, created by this call alone ("x": never one
// that was there).
std::FILE* CreateBeside(const std::string& fileName, std::string& created)
{
    std::random_device random;
    int error = 0;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        created = fileName + "." + std::to_string(random() % 1000000) + ".tmp";
        errno = 0;
        if (std::FILE* file = std::fopen(created.c_str(), "wbx"))
            return file;
        error = errno;
        if (error != EEXIST)
            break;
    }
    throw EFCreateError(fileName, SystemReason(error));
}

} // namespace

std::string TStandardServices::EncodePng(const TPixelImage& image) { return PngFileBytes(image); }

// The rename replaces the old file in one step, so until then it stays as
// it was; on failure the new one goes.
void TStandardServices::WriteFileReplacing(const std::string& fileName, std::string_view data)
{
    std::string temporary;
    TFile file(CreateBeside(fileName, temporary));
    errno = 0;
    const bool written =
        std::fwrite(data.data(), 1, data.size(), file.Get()) == data.size() && std::fflush(file.Get()) == 0;
    int error = errno;
    if (written) {
        errno = 0;
        if (file.Close() && std::rename(temporary.c_str(), fileName.c_str()) == 0)
            return;
        error = errno;
    }
    file.Close();
    std::remove(temporary.c_str());
    throw EFCreateError(fileName, SystemReason(error));
}

// Written beside such a name and renamed over it, the picture would take the
// place of the pipe or, through a symbolic link, of /dev/null, and anything
// that opened such a file to write or to look into it could wait on it for
// good: so it is told by its status alone (a link is followed to what it
// names). A name whose status cannot be read is left to the writing.
void TStandardServices::CheckReplaceable(const std::string& fileName)
{
    // The names come as UTF-8 on every platform.
    const std::filesystem::path path(std::u8string(fileName.begin(), fileName.end()));
    std::error_code error;
    switch (std::filesystem::status(path, error).type()) {
    case std::filesystem::file_type::fifo: throw EFCreateError(fileName, "it is a named pipe, not a file");
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block: throw EFCreateError(fileName, "it is a device, not a file");
    case std::filesystem::file_type::socket: throw EFCreateError(fileName, "it is a socket, not a file");
    case std::filesystem::file_type::unknown: throw EFCreateError(fileName, "it is not a regular file");
    default: return;
    }
}

} // namespace Vcl
