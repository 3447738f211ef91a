#include "StdCtrls.h"

#include "ButtonWidget.h"
#include "Events.h"
#include "PropertyValues.h"
#include "QtBridge.h"

#include <QLineEdit>
#include <QPushButton>

#include <limits>
#include <utility>

namespace Vcl {

namespace {

QLineEdit& LineEdit(const TEdit& edit) { return static_cast<QLineEdit&>(*edit.Handle()); }
QPushButton& PushButton(const TButton& button) { return static_cast<QPushButton&>(*button.Handle()); }

QLineEdit* NewLineEdit()
{
    auto* edit = new QLineEdit;
    // Qt cuts texts at 32767 characters unless told otherwise; a field here
    // holds whatever it is given.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

const TPropInfo EditProperties[] = {
    Property<AsString, &TEdit::SetText>("Text"),
};

const TPropInfo ButtonProperties[] = {
    Property<AsString, &TButton::SetCaption>("Caption"),
    Property<AsEvent, &TButton::SetOnClick>("OnClick"),
};

} // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner, NewLineEdit()) {}

std::string TEdit::Text() const
{
    if (TextPending_)
        return PendingText_;
    return LineEdit(*this).text().toStdString();
}

// The field lays its text out again for every new font, so a layout's text
// waits for the layout's font.
void TEdit::SetText(const std::string& text)
{
    if (IsLoading()) {
        PendingText_ = text;
        TextPending_ = true;
        return;
    }
    // A text the program puts in shows from its beginning, as in a native
    // edit box; Qt would leave the caret, and the view, at its end.
    QLineEdit& edit = LineEdit(*this);
    edit.setText(ToQString(text));
    edit.setCursorPosition(0);
}

void TEdit::Loaded()
{
    TWinControl::Loaded();
    if (TextPending_) {
        TextPending_ = false;
        SetText(std::exchange(PendingText_, {}));
    }
}

VCL_DEFINE_CLASS(TEdit, TWinControl, .Create = &CreateInstance<TEdit>, .Properties = EditProperties)

TButton::TButton(TComponent* owner) : TWinControl(owner, new TButtonWidget)
{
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
