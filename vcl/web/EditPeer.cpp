#include "vcl/web/ElementPeer.h"
#include "vcl/web/Peers.h"

namespace Vcl::Web {

namespace {

// The browser's own text field, with its editing, undo, spelling and input
// methods. Its text is UTF-16 in the page and UTF-8 to the components.
class TEditPeerImpl final : public TElementPeer<TEditPeer> {
public:
    explicit TEditPeerImpl(TControlClient& control) : TElementPeer(control, MakeElement("input"))
    {
        Element().set("type", std::string("text"));
        Element().set("autocomplete", std::string("off"));
    }

    std::string Text() const override { return Element()["value"].as<std::string>(); }

    // One UTF-16 unit more than the bytes asked for: every unit gives at
    // least one byte, and a surrogate pair cut at the end lies past them.
    std::string TextStart(std::size_t bytes) const override
    {
        const val value = Element()["value"];
        const std::size_t units = value["length"].as<std::size_t>();
        std::string start = units <= bytes
                                ? value.as<std::string>()
                                : value.call<val>("slice", 0, static_cast<double>(bytes) + 1).as<std::string>();
        if (start.size() > bytes)
            start.resize(bytes);
        return start;
    }

    void SetText(std::string_view text) override
    {
        Element().set("value", std::string(text));
        Element().call<void>("setSelectionRange", 0, 0);
        Element().set("scrollLeft", 0);
    }
};

} // namespace

std::unique_ptr<TEditPeer> CreateEditPeer(TControlClient& control) { return std::make_unique<TEditPeerImpl>(control); }

} // namespace Vcl::Web
