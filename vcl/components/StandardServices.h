#pragma once
// The system services in standard C++ alone: PNG by the layer's own encoder,
// a file written beside the old one and renamed over it, what stands under a
// name by the standard library's file status. Where the C runtime's rename
// does not replace a file (Windows), the platform writes files its own way.

#include "vcl/components/SystemServices.h"

namespace Vcl {

class TStandardServices : public TSystemServices {
public:
    std::string EncodePng(const TPixelImage& image) override;
    // The reason, when it fails, is the C library's for errno.
    void WriteFileReplacing(const std::string& fileName, std::string_view data) override;
    void CheckReplaceable(const std::string& fileName) override;
    // None: the dialog starts where the system starts it.
    std::string PicturesFolder() override { return {}; }
};

} // namespace Vcl
