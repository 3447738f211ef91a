#include "vcl/qt/Menus.h"

#include "vcl/qt/Controls.h"
#include "vcl/core/Events.h"
#include "vcl/core/PropertyValues.h"
#include "vcl/qt/QtBridge.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace Vcl {

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem()
{
    if (Menu_)
        Menu_->Remove(this);
}

std::string TMenuItem::Caption() const { return Caption_; }

void TMenuItem::SetCaption(const std::string& caption)
{
    Caption_ = caption;
    if (Action_)
        Action_->setText(ToQString(caption));
}

bool TMenuItem::Enabled() const { return Enabled_; }

void TMenuItem::SetEnabled(bool enabled)
{
    Enabled_ = enabled;
    if (Action_)
        Action_->setEnabled(enabled);
}

void TMenuItem::SetOnClick(TNotifyEvent handler) { OnClick_ = std::move(handler); }

// A disabled item cannot be chosen in the menu; running it from the program
// must not get round that either.
void TMenuItem::Click()
{
    if (Enabled())
        DispatchEvent(OnClick_, this);
}

QAction* TMenuItem::Handle()
{
    if (!Action_) {
        Action_ = std::make_unique<QAction>(ToQString(Caption_));
        Action_->setEnabled(Enabled_);
        QObject::connect(Action_.get(), &QAction::triggered, [this] { Click(); });
    }
    return Action_.get();
}

void TMenuItem::SetParentComponent(TComponent* parent)
{
    if (auto* menu = dynamic_cast<TPopupMenu*>(parent))
        menu->Add(this);
}

struct TPopupMenu::TMenuHolder {
    QObject Lifetime;
    QPointer<QMenu> Menu;
};

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), Menu_(std::make_unique<TMenuHolder>()) {}

// Items may outlive their menu (another owner may hold them); they then
// belong to no menu.
TPopupMenu::~TPopupMenu()
{
    for (TMenuItem* item : Items_)
        item->Menu_ = nullptr;
    delete Menu_->Menu.data();
}

// The window system places a popup by the window it belongs to (Wayland
// will not show one without), so the menu is a child of its owner's window,
// and goes with it.
QMenu* TPopupMenu::Handle()
{
    if (Menu_->Menu)
        return Menu_->Menu.data();
    const auto* control = dynamic_cast<TControl*>(Owner());
    QWidget* window = control ? control->Handle() : nullptr;
    if (control && !window)
        return nullptr;
    auto* menu = new QMenu(window);
    Menu_->Menu = menu;
    for (TMenuItem* item : Items_)
        menu->addAction(item->Handle());
    return menu;
}

QObject* TPopupMenu::Lifetime() const { return &Menu_->Lifetime; }

void TPopupMenu::Add(TMenuItem* item)
{
    if (item->Menu_)
        item->Menu_->Remove(item);
    Items_.push_back(item);
    item->Menu_ = this;
    if (QMenu* menu = Menu_->Menu.data())
        menu->addAction(item->Handle());
}

void TPopupMenu::Remove(TMenuItem* item)
{
    const auto at = std::find(Items_.begin(), Items_.end(), item);
    if (at == Items_.end())
        return;
    Items_.erase(at);
    item->Menu_ = nullptr;
    if (QMenu* menu = Menu_->Menu.data(); menu && item->Action_)
        menu->removeAction(item->Action_.get());
}

void TPopupMenu::Popup(int x, int y)
{
    if (QMenu* menu = Handle())
        menu->popup(QPoint(x, y));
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
