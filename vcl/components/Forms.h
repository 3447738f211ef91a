#pragma once
// Forms: the top-level windows of the program.

#include "vcl/components/Controls.h"
#include "vcl/core/Graphics.h"

#include <memory>
#include <string>

namespace Vcl {

// A top-level window. Its bounds are the outer size and position, frame
// included; its canvas draws on the client area and keeps what it drew.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    const std::string& Caption() const { return Caption_; }
    void SetCaption(std::string caption);
    TColor Color() const { return Color_; }
    void SetColor(TColor color);
    int PixelsPerInch() const { return PixelsPerInch_; }
    void SetPixelsPerInch(int pixelsPerInch) { PixelsPerInch_ = pixelsPerInch; }
    int TextHeight() const { return TextHeight_; }
    void SetTextHeight(int textHeight) { TextHeight_ = textHeight; }

    TCanvas& Canvas() { return *Canvas_; }
    // Device pixels per canvas pixel, a whole number.
    int CanvasScale() const { return Window().CanvasScale(); }

    void Show() { Window().Show(); }
    void Close() { Window().Close(); }
    bool Visible() const { return Window().Visible(); }

    TFormPeer& Window() const { return static_cast<TFormPeer&>(Peer()); }

    VCL_DECLARE_CLASS

private:
    std::string Caption_;
    TColor Color_ = clBtnFace;
    // The layout was designed at these; the window system's scale factor does
    // the work of fitting other screens, so they are kept for the record only.
    int PixelsPerInch_ = 96;
    int TextHeight_ = 13;
    std::unique_ptr<TCanvas> Canvas_;
};

} // namespace Vcl
