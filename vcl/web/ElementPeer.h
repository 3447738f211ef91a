#pragma once
// What every control of the browser platform part is: one element of the
// page, placed in its parent's element in CSS pixels, its font as inline
// style, named for assistive technology by ARIA attributes. The element's id
// is the component's Name, given once the layout has named it (NameElements),
// so that a script or a test finds every part of the form by name.

#include "vcl/components/Platform.h"
#include "vcl/web/Dom.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Vcl {
class TComponent;
}

namespace Vcl::Web {

// What the platform part knows of any of its controls' peers.
class TElementHolder {
public:
    virtual val Element() const = 0;

protected:
    ~TElementHolder() = default;
};

// The peers of TButton, TEdit and TForm (explicitly instantiated for those).
template <class Base>
class TElementPeer : public Base, public TElementHolder {
public:
    TElementPeer(TControlClient& client, val element);
    ~TElementPeer() override;

    void SetParent(TControlPeer* parent) override;
    void Show() override;
    void SetBounds(const TRect& bounds) override;
    void SetFont(const TFont* font) override;
    void SetTabOrder(std::span<TControlPeer* const> children) override;
    void SetAccessibleName(std::string_view name) override;
    void SetAccessibleDescription(std::string_view description) override;

    val Element() const override { return Element_; }

protected:
    // Asks for the context menu at a point of the page; true when one was
    // shown.
    bool RequestPopup(int pageX, int pageY);

private:
    TControlClient& Client_;
    val Element_;
    std::unique_ptr<TListener> ContextMenu_;
    std::unique_ptr<TListener> MenuKey_;
};

// The element behind a control's peer, or undefined for a peer of another
// kind.
val ElementOf(const TControlPeer& peer);

// Gives the form's element and those of its controls their components' Names
// as ids.
void NameElements(const TComponent& form);

// A caption without its access-key marks: "&Copy" shows as "Copy", "&&" as "&".
std::string WithoutAccessMarks(std::string_view caption);
// The CSS font of a layout's font.
void ApplyCssFont(const val& element, const TFont* font);

} // namespace Vcl::Web
