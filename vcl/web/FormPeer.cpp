#include "vcl/web/CanvasSurface.h"
#include "vcl/web/ElementPeer.h"
#include "vcl/web/Peers.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <utility>

namespace Vcl::Web {

namespace {

// The form is a box of its outer size at the page's top-left, and all of it
// is the client area: a page has no window manager to frame it, and its
// caption is the page's title. The canvas covers the box from its top-left,
// beneath the controls.
class TFormPeerImpl final : public TElementPeer<TFormPeer> {
public:
    explicit TFormPeerImpl(TControlClient& client)
        : TElementPeer(client, MakeElement("div")),
          CanvasElement_(MakeElement("canvas")),
          Surface_(CanvasElement_, PageScale())
    {
        Element().call<void>("setAttribute", std::string("class"), std::string("upcbars-form"));
        // Assistive technology sees the drawing as one picture.
        CanvasElement_.call<void>("setAttribute", std::string("role"), std::string("img"));
        CanvasElement_.call<void>("setAttribute", std::string("aria-label"), std::string("Picture"));
        Element().call<void>("appendChild", CanvasElement_);
        SetPresenter([this] { Surface_.Present(); });
        // Zooming the page or moving it to another screen changes its device
        // pixel ratio; the whole scale factor changes exactly when one of
        // these queries turns, and the canvas follows it. A zoom resizes the
        // viewport too, which some browsers tell where they tell no query.
        Resized_ = std::make_unique<TListener>(val::global("window"), "resize",
                                               [this](const val&) { Surface_.SetScale(PageScale()); });
        for (int scale = 2; scale <= MostPageScale; ++scale) {
            const val query =
                val::global("window").call<val>("matchMedia", "(min-resolution: " + std::to_string(scale) + "dppx)");
            ScaleQueries_.push_back(
                std::make_unique<TListener>(query, "change", [this](const val&) { Surface_.SetScale(PageScale()); }));
        }
    }

    ~TFormPeerImpl() override { SetPresenter(nullptr); }

    void SetBounds(const TRect& bounds) override
    {
        SetPixels(Element(), "width", bounds.Width());
        SetPixels(Element(), "height", bounds.Height());
        SetPixels(CanvasElement_, "width", bounds.Width());
        SetPixels(CanvasElement_, "height", bounds.Height());
        Surface_.Resize(bounds.Width(), bounds.Height(), Color_);
    }

    void SetCaption(std::string_view caption) override
    {
        Caption_ = caption;
        if (Shown_)
            Document().set("title", Caption_);
    }

    void SetColor(TColor color) override
    {
        Color_ = color;
        const TColor rgb = Platform().ColorToRGB(color);
        char css[8];
        std::snprintf(css, sizeof css, "#%02x%02x%02x", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
        Element()["style"].set("backgroundColor", std::string(css));
    }

    void Show() override
    {
        if (!Shown_)
            Document()["body"].call<void>("appendChild", Element());
        TElementPeer::Show();
        Shown_ = true;
        Document().set("title", Caption_);
        Surface_.Present();
    }

    void Close() override
    {
        if (!Shown_)
            return;
        Shown_ = false;
        RemoveElement(Element());
        if (auto closed = std::exchange(Closed_, nullptr))
            closed();
    }

    bool Visible() const override { return Shown_; }
    TPaintDevice& Canvas() override { return Surface_; }
    int CanvasScale() const override { return Surface_.Scale(); }

    void OnClosed(std::function<void()> closed) { Closed_ = std::move(closed); }

private:
    val CanvasElement_;
    TCanvasSurface Surface_;
    std::unique_ptr<TListener> Resized_;
    std::vector<std::unique_ptr<TListener>> ScaleQueries_;
    std::string Caption_;
    TColor Color_ = clBtnFace;
    bool Shown_ = false;
    std::function<void()> Closed_;
};

} // namespace

std::unique_ptr<TFormPeer> CreateFormPeer(TControlClient& control) { return std::make_unique<TFormPeerImpl>(control); }

void ShowMainForm(TFormPeer& form, std::function<void()> closed)
{
    auto& peer = dynamic_cast<TFormPeerImpl&>(form);
    peer.OnClosed(std::move(closed));
    peer.Show();
}

} // namespace Vcl::Web
