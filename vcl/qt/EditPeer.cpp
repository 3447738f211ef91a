#include "vcl/qt/Peers.h"
#include "vcl/qt/QtBridge.h"
#include "vcl/qt/WidgetPeer.h"
#include "vcl/qt/edit/EditWidget.h"

namespace Vcl {

namespace {

class TEditPeerImpl final : public TWidgetPeer<TEditPeer> {
public:
    explicit TEditPeerImpl(TControlClient& control) : TWidgetPeer(new TEditWidget, control) {}

    std::string Text() const override
    {
        const auto* edit = static_cast<const TEditWidget*>(Widget());
        return edit ? edit->Text().toStdString() : std::string();
    }

    void SetText(std::string_view text) override
    {
        if (auto* edit = static_cast<TEditWidget*>(Widget()))
            edit->SetText(ToQString(text));
    }
};

} // namespace

std::unique_ptr<TEditPeer> CreateEditPeer(TControlClient& control) { return std::make_unique<TEditPeerImpl>(control); }

} // namespace Vcl
