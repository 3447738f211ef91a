#include "vcl/components/Menus.h"

#include "vcl/core/Events.h"
#include "vcl/core/PropertyValues.h"

#include <algorithm>
#include <utility>

namespace Vcl {

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem()
{
    if (Menu_)
        Menu_->Remove(this);
}

void TMenuItem::SetOnClick(TNotifyEvent handler) { OnClick_ = std::move(handler); }

// A disabled item cannot be chosen in the menu; running it from the program
// must not get round that either.
void TMenuItem::Click()
{
    if (Enabled())
        DispatchEvent(OnClick_, this);
}

void TMenuItem::SetParentComponent(TComponent* parent)
{
    if (auto* menu = dynamic_cast<TPopupMenu*>(parent))
        menu->Add(this);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner) {}

// Items may outlive their menu (another owner may hold them); they then
// belong to no menu.
TPopupMenu::~TPopupMenu()
{
    for (TMenuItem* item : Items_)
        item->Menu_ = nullptr;
}

void TPopupMenu::Add(TMenuItem* item)
{
    if (item->Menu_)
        item->Menu_->Remove(item);
    Items_.push_back(item);
    item->Menu_ = this;
}

void TPopupMenu::Remove(TMenuItem* item)
{
    const auto at = std::find(Items_.begin(), Items_.end(), item);
    if (at == Items_.end())
        return;
    Items_.erase(at);
    item->Menu_ = nullptr;
    std::replace(Shown_.begin(), Shown_.end(), item, static_cast<TMenuItem*>(nullptr));
}

// The window system places a popup by the window it belongs to (Wayland will
// not show one without), the window of the control that owns the menu. The
// window's menu is made when first shown, not at start-up.
void TPopupMenu::Popup(int x, int y)
{
    if (!Peer_)
        Peer_ = Platform().CreatePopupMenu(*this);
    std::vector<TMenuEntry> entries;
    entries.reserve(Items_.size());
    for (const TMenuItem* item : Items_)
        entries.push_back({item->Caption(), item->Enabled()});
    Shown_ = Items_;
    const auto* owner = dynamic_cast<const TPopupOwner*>(Owner());
    Peer_->Popup(owner ? &owner->PopupWindow() : nullptr, TPoint{x, y}, entries);
}

void TPopupMenu::Chosen(std::size_t index)
{
    if (index < Shown_.size())
        if (TMenuItem* item = Shown_[index])
            item->Click();
}

bool TPopupMenu::CanHold(const TClassInfo& child) const { return child.InheritsFrom(TMenuItem::StaticClassInfo()); }

namespace {

const TPropInfo MenuItemProperties[] = {
    Property<AsString, &TMenuItem::SetCaption>("Caption"),
    Property<AsBoolean, &TMenuItem::SetEnabled>("Enabled"),
    Property<AsEvent, &TMenuItem::SetOnClick>("OnClick"),
};

} // namespace

VCL_DEFINE_CLASS(TMenuItem, TComponent, .Create = &CreateInstance<TMenuItem>, .Properties = MenuItemProperties)
VCL_DEFINE_CLASS(TPopupMenu, TComponent, .Create = &CreateInstance<TPopupMenu>)

} // namespace Vcl
