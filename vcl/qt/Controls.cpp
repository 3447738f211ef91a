#include "vcl/qt/Controls.h"

#include "vcl/qt/Menus.h"
#include "vcl/core/PropertyValues.h"
#include "vcl/qt/QtBridge.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace Vcl {

// Widgets of child controls are children of their parent's widget too, so the
// window system may already have destroyed this one with its parent. The
// popup menu may go before the control does; its Lifetime says when.
struct TControl::TWidgetHolder {
    QPointer<QWidget> Widget;
    QPointer<QObject> PopupMenu;
    QMetaObject::Connection PopupRequest;
};

TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner), Widget_(std::make_unique<TWidgetHolder>(TWidgetHolder{widget, {}, {}}))
{
    Font_.OnChange = [this] {
        ParentFont_ = false;
        if (!IsLoading())
            ApplyFont();
    };
}

TControl::~TControl()
{
    delete Widget_->Widget.data();
}

QWidget* TControl::Handle() const { return Widget_->Widget.data(); }

std::string TControl::AccessibleName() const
{
    return Handle() ? Handle()->accessibleName().toStdString() : std::string();
}

void TControl::SetAccessibleName(const std::string& name)
{
    if (QWidget* widget = Handle())
        widget->setAccessibleName(ToQString(name));
}

std::string TControl::AccessibleDescription() const
{
    return Handle() ? Handle()->accessibleDescription().toStdString() : std::string();
}

void TControl::SetAccessibleDescription(const std::string& description)
{
    if (QWidget* widget = Handle())
        widget->setAccessibleDescription(ToQString(description));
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

void TControl::ApplyBounds()
{
    if (QWidget* widget = Handle())
        widget->setGeometry(Left_, Top_, Width_, Height_);
}

// Every font and palette a widget is given goes down to all its children and
// is resolved again there, so each is given only when it differs from the last.
void TControl::ApplyFont()
{
    QWidget* widget = Handle();
    if (!widget)
        return;
    if (ParentFont_ && Parent_) {
        // A widget that was never given a font of its own inherits already.
        if (FontShown_)
            InheritFont(*widget);
        FontShown_ = false;
    } else if (!FontShown_ || !(ShownFont_ == Font_)) {
        Vcl::ApplyFont(*widget, Font_);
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
    // Assigning the parent's font would clear ParentFont again.
    auto onChange = std::move(Font_.OnChange);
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
    if (QWidget* widget = Handle()) {
        widget->setParent(parent ? parent->Handle() : nullptr);
        if (!IsLoading()) {
            ApplyBounds();
            if (parent)
                widget->show();
        }
    }
    SetParentFont(ParentFont_);
}

// Parents are loaded before the controls inside them, so a ParentFont copy
// taken here is of the parent's final font.
void TControl::Loaded()
{
    TComponent::Loaded();
    FollowParentFont();
    if (QWidget* widget = Handle()) {
        ApplyBounds();
        ApplyFont();
        if (Parent_)
            widget->show();
    }
}

TPopupMenu* TControl::PopupMenu() const { return Widget_->PopupMenu ? PopupMenu_ : nullptr; }

// The request is tied to the menu's Lifetime, so it ends when the menu does.
void TControl::SetPopupMenu(TPopupMenu* menu)
{
    QObject::disconnect(Widget_->PopupRequest);
    PopupMenu_ = menu;
    Widget_->PopupMenu = menu ? menu->Lifetime() : nullptr;
    QWidget* widget = Handle();
    if (!widget)
        return;
    widget->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    if (menu)
        Widget_->PopupRequest = QObject::connect(widget, &QWidget::customContextMenuRequested, menu->Lifetime(),
                                                 [menu, widget](const QPoint& at) {
                                                     const QPoint screen = widget->mapToGlobal(at);
                                                     menu->Popup(screen.x(), screen.y());
                                                 });
}

void TControl::SetParentComponent(TComponent* parent)
{
    SetParent(dynamic_cast<TWinControl*>(parent));
}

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
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->Handle(), order[i]->Handle());
}

namespace {

// The window system's own limit on a widget's size.
constexpr int MostCoordinate = QWIDGETSIZE_MAX;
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
