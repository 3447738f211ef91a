#include "Menus.h"

#include "Controls.h"
#include "Events.h"
#include "PropertyValues.h"
#include "QtBridge.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace Vcl {

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), Action_(std::make_unique<QAction>())
{
    QObject::connect(Action_.get(), &QAction::triggered, [this] { Click(); });
}

TMenuItem::~TMenuItem()
{
    if (Menu_)
        Menu_->Remove(this);
}

std::string TMenuItem::Caption() const { return Action_->text().toStdString(); }
void TMenuItem::SetCaption(const std::string& caption) { Action_->setText(ToQString(caption)); }
bool TMenuItem::Enabled() const { return Action_->isEnabled(); }
void TMenuItem::SetEnabled(bool enabled) { Action_->setEnabled(enabled); }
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

namespace {

// The window system places a popup by the window it belongs to (Wayland
// will not show one without), so the menu is a child of its owner's window.
QWidget* OwnerWindow(TComponent* owner)
{
    const auto* control = dynamic_cast<TControl*>(owner);
    return control ? control->Handle() : nullptr;
}

} // namespace

struct TPopupMenu::TMenuHolder {
    QPointer<QMenu> Menu;
};

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), Menu_(std::make_unique<TMenuHolder>(TMenuHolder{new QMenu(OwnerWindow(owner))}))
{
}

// Items may outlive their menu (another owner may hold them); they then
// belong to no menu.
TPopupMenu::~TPopupMenu()
{
    for (TMenuItem* item : Items_)
        item->Menu_ = nullptr;
    delete Menu_->Menu.data();
}

QMenu* TPopupMenu::Handle() const { return Menu_->Menu.data(); }

void TPopupMenu::Add(TMenuItem* item)
{
    if (item->Menu_)
        item->Menu_->Remove(item);
    Items_.push_back(item);
    item->Menu_ = this;
    if (QMenu* menu = Handle())
        menu->addAction(item->Handle());
}

void TPopupMenu::Remove(TMenuItem* item)
{
    const auto at = std::find(Items_.begin(), Items_.end(), item);
    if (at == Items_.end())
        return;
    Items_.erase(at);
    item->Menu_ = nullptr;
    if (QMenu* menu = Handle())
        menu->removeAction(item->Handle());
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
