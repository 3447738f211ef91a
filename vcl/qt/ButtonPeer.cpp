/*
 * Puts a Qt push button behind the button peer interface: captions go in through SetCaption,
 * clicks come back out through the TButtonClient.
 */
#include "vcl/qt/ButtonWidget.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/QtBridge.h"
#include "vcl/qt/WidgetPeer.h"

namespace Vcl {

namespace {

class TButtonPeerImpl final : public TWidgetPeer<TButtonPeer> {
public:
    TButtonPeerImpl(TControlClient& control, TButtonClient& button) : TWidgetPeer(new TButtonWidget, control)
    {
        // The lambda keeps a reference to the client, so the client must outlive the widget's last
        // click.
        QObject::connect(static_cast<TButtonWidget*>(Widget()), &QPushButton::clicked, [&button] { button.Clicked(); });
    }

    void SetCaption(std::string_view caption) override
    {
        if (auto* widget = static_cast<TButtonWidget*>(Widget()))
            widget->setText(ToQString(caption));
    }
};

} // namespace

std::unique_ptr<TButtonPeer> CreateButtonPeer(TControlClient& control, TButtonClient& button)
{
    return std::make_unique<TButtonPeerImpl>(control, button);
}

} // namespace Vcl
