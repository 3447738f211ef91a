#include "vcl/win32/window/Peers.h"
#include "vcl/win32/system/WideText.h"
#include "vcl/win32/window/WindowPeer.h"

#include "vcl/core/SysUtils.h"

namespace Vcl {

namespace {

// The system's popup menu, made for each showing from the entries as they
// are then. The system runs the menu's own loop until the user chooses or
// dismisses it; the choice is given to the client once the menu is gone.
class TPopupMenuPeerImpl final : public TPopupMenuPeer {
public:
    explicit TPopupMenuPeerImpl(TPopupMenuClient& client) : Client_(client) {}

    void Popup(TControlPeer* window, TPoint screen, std::span<const TMenuEntry> entries) override
    {
        TWindowHolder* holder = TWindowHolder::OfPeer(window);
        HWND owner = holder ? holder->Handle() : nullptr;
        if (window && !owner)
            return;
        // The menu belongs to the top-level window the control stands in,
        // or with none to whichever window of the program is active.
        owner = owner ? GetAncestor(owner, GA_ROOT) : GetActiveWindow();
        if (!owner)
            return;
        const HMENU menu = CreatePopupMenu();
        if (!menu)
            throw Exception("cannot make a menu: " + SystemErrorText(GetLastError()));
        // Identifiers start at 1: 0 is what the menu gives back when nothing
        // was chosen.
        for (std::size_t i = 0; i < entries.size(); ++i)
            AppendMenuW(menu, MF_STRING | (entries[i].Enabled ? MF_ENABLED : MF_GRAYED), i + 1,
                        WideText(entries[i].Caption).c_str());
        const int chosen = TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                                            screen.X, screen.Y, owner, nullptr);
        DestroyMenu(menu);
        if (chosen > 0 && static_cast<std::size_t>(chosen) <= entries.size())
            Client_.Chosen(static_cast<std::size_t>(chosen) - 1);
    }

private:
    TPopupMenuClient& Client_;
};

} // namespace

std::unique_ptr<TPopupMenuPeer> CreatePopupMenuPeer(TPopupMenuClient& client)
{
    return std::make_unique<TPopupMenuPeerImpl>(client);
}

} // namespace Vcl
