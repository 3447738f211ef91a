#pragma once
// The window system's clipboard.

namespace Vcl {

class TPicture;

class TClipboard {
public:
    // Offers the picture in every form it has (a PNG, an SVG, and where the
    // window system wants one, a bitmap of its own), in place of whatever the
    // clipboard held.
    void Assign(const TPicture& picture);
};

TClipboard* Clipboard();

} // namespace Vcl
