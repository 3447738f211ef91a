/*
 * Shows a popup menu as a QMenu refilled from the caller's entries at each showing, and reports a
 * choice to the client by the entry's position.
 */
#include "vcl/components/Menus.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/QtBridge.h"
#include "vcl/qt/WidgetPeer.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace Vcl {

namespace {

class TPopupMenuPeerImpl final : public TPopupMenuPeer {
public:
    explicit TPopupMenuPeerImpl(TPopupMenuClient& client) : Client_(client) {}
    // Already null if the parent window took the menu with it, so nothing is deleted twice.
    ~TPopupMenuPeerImpl() override { delete Menu_.data(); }

    // The menu is a child of its owner's window, and goes with it; a menu
    // whose owner's window is gone is not shown.
    void Popup(TControlPeer* window, TPoint screen, std::span<const TMenuEntry> entries) override
    {
        QWidget* parent = window ? WidgetOf(*window) : nullptr;
        if (window && !parent)
            return;
        if (!Menu_ || Menu_->parentWidget() != parent) {
            delete Menu_.data();
            Menu_ = new QMenu(parent);
        }
        // Deletes the old actions with their connections, so no position from an earlier list is
        // reported.
        Menu_->clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            QAction* action = Menu_->addAction(ToQString(entries[i].Caption));
            action->setEnabled(entries[i].Enabled);
            // popup() returns before a choice is made, so the action keeps only the position: the
            // third entry reports 2.
            QObject::connect(action, &QAction::triggered, [this, i] { Client_.Chosen(i); });
        }
        Menu_->popup(QPoint(screen.X, screen.Y));
    }

    QMenu* Menu() const { return Menu_.data(); }

private:
    TPopupMenuClient& Client_;
    QPointer<QMenu> Menu_;
};

} // namespace

std::unique_ptr<TPopupMenuPeer> CreatePopupMenuPeer(TPopupMenuClient& client)
{
    return std::make_unique<TPopupMenuPeerImpl>(client);
}

QMenu* MenuOf(const TPopupMenu& menu)
{
    const TPopupMenuPeer* peer = menu.Peer();
    // The cast relies on the peer having come from CreatePopupMenuPeer.
    return peer ? static_cast<const TPopupMenuPeerImpl&>(*peer).Menu() : nullptr;
}

} // namespace Vcl
