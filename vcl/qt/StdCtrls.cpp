/*
 * Edit and button controls that keep no copy of their text: Text and Caption read from and write
 * to the Qt widget itself, converted between std::string and QString. The constructors hand a new
 * widget to TWinControl, and the property tables offer the same setters under their names.
 */
#include "vcl/qt/StdCtrls.h"

#include "vcl/qt/ButtonWidget.h"
#include "vcl/qt/edit/EditWidget.h"
#include "vcl/core/Events.h"
#include "vcl/core/PropertyValues.h"
#include "vcl/qt/QtBridge.h"

#include <QPushButton>

#include <utility>

namespace Vcl {

namespace {

// The cast is unchecked: it holds because the constructor below gives TWinControl a widget of this
// very type.
TEditWidget& EditWidget(const TEdit& edit) { return static_cast<TEditWidget&>(*edit.Handle()); }
QPushButton& PushButton(const TButton& button) { return static_cast<QPushButton&>(*button.Handle()); }

const TPropInfo EditProperties[] = {
    Property<AsString, &TEdit::SetText>("Text"),
};

const TPropInfo ButtonProperties[] = {
    Property<AsString, &TButton::SetCaption>("Caption"),
    Property<AsEvent, &TButton::SetOnClick>("OnClick"),
};

} // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner, new TEditWidget) {}

std::string TEdit::Text() const { return EditWidget(*this).Text().toStdString(); }

void TEdit::SetText(const std::string& text) { EditWidget(*this).SetText(ToQString(text)); }

VCL_DEFINE_CLASS(TEdit, TWinControl, .Create = &CreateInstance<TEdit>, .Properties = EditProperties)

TButton::TButton(TComponent* owner) : TWinControl(owner, new TButtonWidget)
{
    // The handler is looked up in OnClick_ at click time, so SetOnClick can replace it without a
    // new connection.
    QObject::connect(&PushButton(*this), &QPushButton::clicked, [this] { Click(); });
}

std::string TButton::Caption() const { return PushButton(*this).text().toStdString(); }

void TButton::SetCaption(const std::string& caption)
{
    PushButton(*this).setText(ToQString(caption));
}

void TButton::SetOnClick(TNotifyEvent handler) { OnClick_ = std::move(handler); }

void TButton::Click() { DispatchEvent(OnClick_, this); }

VCL_DEFINE_CLASS(TButton, TWinControl, .Create = &CreateInstance<TButton>, .Properties = ButtonProperties)

} // namespace Vcl
