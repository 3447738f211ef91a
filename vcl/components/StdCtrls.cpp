/*
 * Fields and buttons hand the showing to a peer that the platform makes in their constructor. An
 * edit keeps no copy of its text and asks the peer for it, while a button stores its caption and
 * passes each change on. A press arrives at Clicked(), which goes through Click() to the event
 * dispatch.
 */
#include "vcl/components/StdCtrls.h"

#include "vcl/core/Events.h"
#include "vcl/core/PropertyValues.h"

#include <algorithm>
#include <utility>

namespace Vcl {

namespace {

const TPropInfo EditProperties[] = {
    Property<AsString, &TEdit::SetText>("Text"),
};

const TPropInfo ButtonProperties[] = {
    Property<AsString, &TButton::SetCaption>("Caption"),
    Property<AsEvent, &TButton::SetOnClick>("OnClick"),
};

} // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner) { AttachPeer(Platform().CreateEdit(*this)); }

std::string TEdit::Text() const { return Edit().Text(); }

std::size_t TEdit::GetTextBuf(std::span<char> buffer) const
{
    if (buffer.empty())
        return 0;
    // One byte is held back for the closing zero: a buffer of 8 asks for 7 bytes of text.
    const std::string start = Edit().TextStart(buffer.size() - 1);
    // Cut again here, so that a longer answer from the peer cannot overrun the buffer.
    const std::size_t copied = std::min(start.size(), buffer.size() - 1);
    std::copy_n(start.data(), copied, buffer.data());
    buffer[copied] = '\0';
    return copied;
}

void TEdit::SetText(const std::string& text) { Edit().SetText(text); }

VCL_DEFINE_CLASS(TEdit, TWinControl, .Create = &CreateInstance<TEdit>, .Properties = EditProperties)

TButton::TButton(TComponent* owner) : TWinControl(owner) { AttachPeer(Platform().CreateButton(*this, *this)); }

void TButton::SetCaption(const std::string& caption)
{
    Caption_ = caption;
    static_cast<TButtonPeer&>(Peer()).SetCaption(caption);
}

void TButton::SetOnClick(TNotifyEvent handler) { OnClick_ = std::move(handler); }

void TButton::Click() { DispatchEvent(OnClick_, this); }

VCL_DEFINE_CLASS(TButton, TWinControl, .Create = &CreateInstance<TButton>, .Properties = ButtonProperties)

} // namespace Vcl
