#include "vcl/components/Controls.h"

#include "vcl/core/PropertyValues.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace Vcl {

TControl::TControl(TComponent* owner) : TComponent(owner)
{
    Font_.OnChange = [this] {
        ParentFont_ = false;
        if (!IsLoading())
            ApplyFont();
    };
}

void TControl::AttachPeer(std::unique_ptr<TControlPeer> peer) { Peer_ = std::move(peer); }

// The peer goes before the rest of the control, while the control it reports
// to is still whole.
TControl::~TControl() { Peer_.reset(); }

void TControl::SetAccessibleName(const std::string& name)
{
    AccessibleName_ = name;
    Peer_->SetAccessibleName(name);
}

void TControl::SetAccessibleDescription(const std::string& description)
{
    AccessibleDescription_ = description;
    Peer_->SetAccessibleDescription(description);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    Left_ = left;
    Top_ = top;
    Width_ = std::max(width, 0);
    Height_ = std::max(height, 0);
    if (!IsLoading())
        ApplyBounds();
}

void TControl::ApplyBounds() { Peer_->SetBounds(TRect{Left_, Top_, Left_ + Width_, Top_ + Height_}); }

// Every font a window is given goes down to all its children and is resolved
// again there, so each is given only when it differs from the last.
void TControl::ApplyFont()
{
    if (ParentFont_ && Parent_) {
        // A window that was never given a font of its own inherits already.
        if (FontShown_)
            Peer_->SetFont(nullptr);
        FontShown_ = false;
    } else if (!FontShown_ || !(ShownFont_ == Font_)) {
        Peer_->SetFont(&Font_);
        ShownFont_.Assign(Font_);
        FontShown_ = true;
    }
}

// The copy is made at once, loading or not, so that Font.* properties a layout
// sets after ParentFont = True change the parent's font, not the default one.
void TControl::FollowParentFont()
{
    if (!ParentFont_ || !Parent_)
        return;
    // Assigning the parent's font would clear ParentFont again. Taken out by
    // exchange: a std::function moved from is not always left empty (libc++
    // keeps a small handler in place).
    auto onChange = std::exchange(Font_.OnChange, nullptr);
    Font_.Assign(Parent_->Font());
    Font_.OnChange = std::move(onChange);
}

void TControl::SetParentFont(bool parentFont)
{
    ParentFont_ = parentFont;
    FollowParentFont();
    if (!IsLoading())
        ApplyFont();
}

void TControl::SetParent(TWinControl* parent)
{
    Parent_ = parent;
    Peer_->SetParent(parent ? &parent->Peer() : nullptr);
    if (!IsLoading()) {
        ApplyBounds();
        if (parent)
            Peer_->Show();
    }
    SetParentFont(ParentFont_);
}

// Parents are loaded before the controls inside them, so a ParentFont copy
// taken here is of the parent's final font.
void TControl::Loaded()
{
    TComponent::Loaded();
    FollowParentFont();
    ApplyBounds();
    ApplyFont();
    if (Parent_)
        Peer_->Show();
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    if (PopupMenu_)
        PopupMenu_->RemoveFreeNotification(this);
    PopupMenu_ = menu;
    if (menu)
        menu->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == PopupMenu_)
        PopupMenu_ = nullptr;
}

bool TControl::PopupRequested(TPoint screen)
{
    if (PopupMenu_) {
        PopupMenu_->Popup(screen.X, screen.Y);
        return true;
    }
    if (HasOwnPopup())
        return false;
    return Parent_ && Parent_->PopupRequested(screen);
}

void TControl::SetParentComponent(TComponent* parent) { SetParent(dynamic_cast<TWinControl*>(parent)); }

void TWinControl::SetTabOrder(int tabOrder)
{
    TabOrder_ = tabOrder;
    if (Parent() && !IsLoading() && !Parent()->IsLoading())
        Parent()->ApplyTabOrder();
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    ApplyTabOrder();
}

void TWinControl::ApplyTabOrder()
{
    std::vector<TWinControl*> order;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TWinControl*>(Components(i)); control && control->Parent() == this)
            order.push_back(control);
    std::stable_sort(order.begin(), order.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    std::vector<TControlPeer*> peers;
    peers.reserve(order.size());
    for (TWinControl* control : order)
        peers.push_back(&control->Peer());
    if (peers.size() > 1)
        Peer().SetTabOrder(peers);
}

namespace {

// The largest size a window may have on any of the window systems the
// program runs on (Qt's QWIDGETSIZE_MAX).
constexpr int MostCoordinate = (1 << 24) - 1;
constexpr int MostFontHeight = 4096;
// The component library's tab orders run from -1 (not yet placed) up.
constexpr int MostTabOrder = 32767;

// Font.* properties set the control's font.
template <auto Setter, class Value>
void SetFont(TControl& control, Value value)
{
    (control.Font().*Setter)(std::move(value));
}

const TPropInfo ControlProperties[] = {
    Property<AsInt<-MostCoordinate, MostCoordinate>, &TControl::SetLeft>("Left"),
    Property<AsInt<-MostCoordinate, MostCoordinate>, &TControl::SetTop>("Top"),
    Property<AsInt<0, MostCoordinate>, &TControl::SetWidth>("Width"),
    Property<AsInt<0, MostCoordinate>, &TControl::SetHeight>("Height"),
    Property<AsString, &TControl::SetAccessibleName>("AccessibleName"),
    Property<AsString, &TControl::SetAccessibleDescription>("AccessibleDescription"),
    Property<AsBoolean, &TControl::SetParentFont>("ParentFont"),
    ReferenceProperty<TPopupMenu, &TControl::SetPopupMenu>("PopupMenu"),
    Property<AsEnum<CharsetNames>, &SetFont<&TFont::SetCharset, TFontCharset>>("Font.Charset"),
    Property<AsColor, &SetFont<&TFont::SetColor, TColor>>("Font.Color"),
    Property<AsInt<-MostFontHeight, MostFontHeight>, &SetFont<&TFont::SetHeight, int>>("Font.Height"),
    Property<AsString, &SetFont<&TFont::SetName, std::string>>("Font.Name"),
    Property<AsSet<FontStyleNames>, &SetFont<&TFont::SetStyle, TFontStyles>>("Font.Style"),
};

const TPropInfo WinControlProperties[] = {
    Property<AsInt<-1, MostTabOrder>, &TWinControl::SetTabOrder>("TabOrder"),
};

} // namespace

VCL_DEFINE_CLASS(TControl, TComponent, .Properties = ControlProperties)
VCL_DEFINE_CLASS(TWinControl, TControl, .Properties = WinControlProperties)

} // namespace Vcl
