#pragma once
// Popup menus and their items: components with no window of their own that a
// layout nests one inside the other. A control whose PopupMenu is set shows
// it on a right click, on the keyboard's Menu key and on Shift+F10.

#include "vcl/components/Platform.h"
#include "vcl/core/Classes.h"

#include <memory>
#include <string>
#include <vector>

namespace Vcl {

class TPopupMenu;

// A menu's owner that has a window the menu is placed by (a control).
class TPopupOwner {
public:
    virtual TControlPeer& PopupWindow() const = 0;

protected:
    ~TPopupOwner() = default;
};

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    // '&' marks the access key that follows it; "&&" is a plain '&'.
    const std::string& Caption() const { return Caption_; }
    void SetCaption(const std::string& caption) { Caption_ = caption; }
    bool Enabled() const { return Enabled_; }
    void SetEnabled(bool enabled) { Enabled_ = enabled; }

    // What choosing the item runs; Click() runs it as choosing it does.
    const TNotifyEvent& OnClick() const { return OnClick_; }
    void SetOnClick(TNotifyEvent handler);
    void Click();

    // The menu the item is shown in, if any.
    TPopupMenu* Menu() const { return Menu_; }
    // Nested in a popup menu's object, the item joins that menu.
    void SetParentComponent(TComponent* parent) override;

    VCL_DECLARE_CLASS

private:
    friend class TPopupMenu;
    std::string Caption_;
    bool Enabled_ = true;
    TNotifyEvent OnClick_;
    TPopupMenu* Menu_ = nullptr;
};

class TPopupMenu : public TComponent, private TPopupMenuClient {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    int Count() const { return static_cast<int>(Items_.size()); }
    TMenuItem* Items(int index) const { return Items_.at(static_cast<std::size_t>(index)); }
    // Puts the item last in this menu, taking it out of any other.
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);

    // Shows the menu at a point of the screen (in the window system's
    // logical pixels) and may return at once; a chosen item's OnClick runs
    // later from the event loop.
    void Popup(int x, int y);

    bool CanHold(const TClassInfo& child) const override;

    // The window system's menu, once it has been shown.
    TPopupMenuPeer* Peer() const { return Peer_.get(); }

    VCL_DECLARE_CLASS

private:
    void Chosen(std::size_t index) override;

    std::unique_ptr<TPopupMenuPeer> Peer_;
    std::vector<TMenuItem*> Items_;
    // The items as the menu last showed them, which a choice refers to.
    std::vector<TMenuItem*> Shown_;
};

} // namespace Vcl
