#pragma once
// The window system's clipboard.

namespace Vcl {

class TPicture;

class TClipboard {
public:
    // Offers the picture in both its forms, image/png and image/svg+xml, in
    // place of whatever the clipboard held.
    void Assign(const TPicture& picture);
};

TClipboard* Clipboard();

} // namespace Vcl
