#pragma once
// Text fields and push buttons.

#include "vcl/components/Controls.h"

#include <cstddef>
#include <span>
#include <string>

namespace Vcl {

// A one-line text field with no length limit, laid out left to right. Its
// text is the field's text as UTF-8; a text the program sets shows from its
// beginning, with the caret there.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);

    std::string Text() const;
    void SetText(const std::string& text);
    // Copies as much of Text as fits into `buffer` with a zero byte after it
    // and returns how many bytes of Text it copied; reads no more of the
    // field than that, so it costs the same however long the text. An empty
    // buffer is left alone.
    std::size_t GetTextBuf(std::span<char> buffer) const;

    VCL_DECLARE_CLASS

protected:
    // A field has the window system's menu of editing commands.
    bool HasOwnPopup() const override { return true; }

private:
    TEditPeer& Edit() const { return static_cast<TEditPeer&>(Peer()); }
};

class TButton : public TWinControl, private TButtonClient {
public:
    explicit TButton(TComponent* owner);

    const std::string& Caption() const { return Caption_; }
    void SetCaption(const std::string& caption);

    // What a press of the button runs; Click() runs it as a press does.
    const TNotifyEvent& OnClick() const { return OnClick_; }
    void SetOnClick(TNotifyEvent handler);
    void Click();

    VCL_DECLARE_CLASS

private:
    void Clicked() override { Click(); }

    std::string Caption_;
    TNotifyEvent OnClick_;
};

} // namespace Vcl
