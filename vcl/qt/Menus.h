#pragma once
// Popup menus and their items: components with no window of their own that a
// layout nests one inside the other. A control whose PopupMenu is set shows
// it on a right click, on the keyboard's Menu key and on Shift+F10.

#include "vcl/core/Classes.h"

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QObject;

namespace Vcl {

class TPopupMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    // '&' marks the access key that follows it; "&&" is a plain '&'.
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Enabled() const;
    void SetEnabled(bool enabled);

    // What choosing the item runs; Click() runs it as choosing it does.
    const TNotifyEvent& OnClick() const { return OnClick_; }
    void SetOnClick(TNotifyEvent handler);
    void Click();

    // The menu the item is shown in, if any.
    TPopupMenu* Menu() const { return Menu_; }
    // Nested in a popup menu's object, the item joins that menu.
    void SetParentComponent(TComponent* parent) override;

    // The item as the window system shows it, for the layer and its tests;
    // made by the first call.
    QAction* Handle();

    VCL_DECLARE_CLASS

private:
    friend class TPopupMenu;
    std::string Caption_;
    bool Enabled_ = true;
    std::unique_ptr<QAction> Action_;
    TNotifyEvent OnClick_;
    TPopupMenu* Menu_ = nullptr;
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    int Count() const { return static_cast<int>(Items_.size()); }
    TMenuItem* Items(int index) const { return Items_.at(static_cast<std::size_t>(index)); }
    // Puts the item last in this menu, taking it out of any other.
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);

    // Shows the menu at a point of the screen (in the window system's
    // logical pixels) and returns at once; a chosen item's OnClick runs later
    // from the event loop.
    void Popup(int x, int y);

    bool CanHold(const TClassInfo& child) const override;

    // The menu as the window system shows it, made by the first call; none
    // once the window it belongs to is gone.
    QMenu* Handle();
    // Lives exactly as long as this component, window or not: what refers to
    // the menu watches it.
    QObject* Lifetime() const;

    VCL_DECLARE_CLASS

private:
    // The menu's window is a child of its owner's, so the window system may
    // have destroyed it already with the owner's.
    struct TMenuHolder;
    std::unique_ptr<TMenuHolder> Menu_;
    std::vector<TMenuItem*> Items_;
};

} // namespace Vcl
