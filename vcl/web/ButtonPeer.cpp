#include "vcl/web/ElementPeer.h"
#include "vcl/web/Peers.h"

namespace Vcl::Web {

namespace {

// The browser's own button: a click, Enter or Space on it while it has the
// focus all come as one click event.
class TButtonPeerImpl final : public TElementPeer<TButtonPeer> {
public:
    TButtonPeerImpl(TControlClient& control, TButtonClient& button)
        : TElementPeer(control, MakeElement("button")),
          Button_(button),
          Click_(Element(), "click", [this](const val&) { Button_.Clicked(); })
    {
        Element().set("type", std::string("button"));
    }

    void SetCaption(std::string_view caption) override { Element().set("textContent", WithoutAccessMarks(caption)); }

private:
    TButtonClient& Button_;
    TListener Click_;
};

} // namespace

std::unique_ptr<TButtonPeer> CreateButtonPeer(TControlClient& control, TButtonClient& button)
{
    return std::make_unique<TButtonPeerImpl>(control, button);
}

} // namespace Vcl::Web
