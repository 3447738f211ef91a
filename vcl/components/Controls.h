#pragma once
// Controls: components with a window of the window system behind them.
// Bounds are in pixels of the parent's client area (for a form, of the
// screen); a control shows its text in its own font or, with ParentFont, in
// its parent's. While a layout streams in (csLoading) bounds, font and tab
// order are only recorded; Loaded() gives them to the window once.

#include "vcl/components/Menus.h"
#include "vcl/components/Platform.h"
#include "vcl/core/Classes.h"
#include "vcl/core/Fonts.h"

#include <memory>
#include <string>

namespace Vcl {

class TWinControl;

class TControl : public TComponent, protected TControlClient, public TPopupOwner {
public:
    ~TControl() override;

    int Left() const { return Left_; }
    int Top() const { return Top_; }
    int Width() const { return Width_; }
    int Height() const { return Height_; }
    void SetLeft(int left) { SetBounds(left, Top_, Width_, Height_); }
    void SetTop(int top) { SetBounds(Left_, top, Width_, Height_); }
    void SetWidth(int width) { SetBounds(Left_, Top_, width, Height_); }
    void SetHeight(int height) { SetBounds(Left_, Top_, Width_, height); }
    void SetBounds(int left, int top, int width, int height);

    TFont& Font() { return Font_; }
    const TFont& Font() const { return Font_; }
    bool ParentFont() const { return ParentFont_; }
    void SetParentFont(bool parentFont);

    // What assistive technology announces for the control; our layer's own
    // addition. Left empty, a control with a caption is announced by its
    // caption, so a button's name follows it.
    const std::string& AccessibleName() const { return AccessibleName_; }
    void SetAccessibleName(const std::string& name);
    const std::string& AccessibleDescription() const { return AccessibleDescription_; }
    void SetAccessibleDescription(const std::string& description);

    // Shown on a right click on the control, or on the Menu key while it has
    // the focus; a control without one leaves it to its parent's.
    TPopupMenu* PopupMenu() const { return PopupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);

    TWinControl* Parent() const { return Parent_; }
    void SetParent(TWinControl* parent);
    void SetParentComponent(TComponent* parent) override;

    void Loaded() override;

    // The window behind the control, for the platform part and its tests.
    TControlPeer& Peer() const { return *Peer_; }
    TControlPeer& PopupWindow() const override { return *Peer_; }

    VCL_DECLARE_CLASS

protected:
    explicit TControl(TComponent* owner);
    // Each control class makes its peer in its constructor's body, once the
    // control it reports to exists; the peer lives as long as the control.
    void AttachPeer(std::unique_ptr<TControlPeer> peer);
    void Notification(TComponent* component, TOperation operation) override;
    virtual void ApplyBounds();
    void ApplyFont();

    bool PopupRequested(TPoint screen) override;
    // Controls with a context menu of their own (a field's) show it when no
    // PopupMenu is set, rather than passing the request to their parent.
    virtual bool HasOwnPopup() const { return false; }

private:
    // With ParentFont, Font() holds a copy of the parent's.
    void FollowParentFont();

    std::unique_ptr<TControlPeer> Peer_;
    int Left_ = 0;
    int Top_ = 0;
    int Width_ = 0;
    int Height_ = 0;
    TFont Font_;
    bool ParentFont_ = true;
    // The font last given to the window, so that the same one is not given
    // again; only when FontShown_.
    TFont ShownFont_;
    bool FontShown_ = false;
    std::string AccessibleName_;
    std::string AccessibleDescription_;
    TWinControl* Parent_ = nullptr;
    TPopupMenu* PopupMenu_ = nullptr;
};

// A control that keyboard focus can reach, in TabOrder among its siblings.
class TWinControl : public TControl {
public:
    int TabOrder() const { return TabOrder_; }
    void SetTabOrder(int tabOrder);

    void Loaded() override;

    VCL_DECLARE_CLASS

protected:
    using TControl::TControl;
    // Chains the focus order of the child controls by TabOrder, ties in the
    // order they were created.
    void ApplyTabOrder();

private:
    int TabOrder_ = -1;
};

} // namespace Vcl
