#pragma once
// What a program asks of the system besides windows: a picture's PNG bytes,
// a file written in place, what stands under a file's name, and where the
// user keeps pictures. Each has a standard-C++ answer in TStandardServices;
// a platform part derives from that and overrides only those it answers
// differently (a download in place of a file, an encoder of its own), or,
// where it answers all of them in its own way, derives from this alone and
// links none of the standard ones (the standard library's file system brings
// its locale machinery with it).

#include "vcl/components/PixelImage.h"
#include "vcl/core/SysUtils.h"

#include <string>
#include <string_view>

namespace Vcl {

// A file could not be written; the message names it and the reason.
class EFCreateError : public Exception {
public:
    EFCreateError(const std::string& fileName, const std::string& reason)
        : Exception("Cannot save \"" + fileName + "\": " + reason), Reason_(reason)
    {
    }
    // The reason alone, as the system gave it.
    const std::string& Reason() const { return Reason_; }

private:
    std::string Reason_;
};

class TSystemServices {
public:
    virtual ~TSystemServices() = default;

    // The image as a PNG file's bytes, its resolution 96 dots per inch times
    // the image's scale. Throws Exception when it has no pixels or its pixels
    // do not fill it.
    virtual std::string EncodePng(const TPixelImage& image) = 0;
    // Writes `data` to `fileName` (UTF-8), replacing a file only once the new
    // one is complete, so a failure leaves the old one as it was. Throws
    // EFCreateError with the reason.
    virtual void WriteFileReplacing(const std::string& fileName, std::string_view data) = 0;
    // Throws EFCreateError when what stands under `fileName` is no file for a
    // picture to replace (a named pipe, a device, a socket), told by its
    // status alone, without opening it; a file, a folder or nothing at all
    // passes (a folder is refused by the writing, in the system's words).
    virtual void CheckReplaceable(const std::string& fileName) = 0;
    // The folder where the user keeps pictures, as the system names it
    // (UTF-8): its Pictures folder, else Documents, else the home folder,
    // each only where it exists. Empty: a system without folders of the
    // user's leaves a save dialog where it starts.
    virtual std::string PicturesFolder() = 0;
};

} // namespace Vcl
