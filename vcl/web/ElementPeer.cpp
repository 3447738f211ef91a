#include "vcl/web/ElementPeer.h"

#include "vcl/components/Controls.h"

#include <cstdio>
#include <string>

namespace Vcl::Web {

namespace {

// A font name as a CSS string: quoted, its quotes and backslashes escaped.
std::string CssString(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (c == '\n' || c == '\r')
            continue;
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::string WithoutAccessMarks(std::string_view caption)
{
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// A negative height is the character height in pixels, which is what CSS's
// font size is; a positive one is the cell height, leading included, of
// which the character is about four fifths.
void ApplyCssFont(const val& element, const TFont* font)
{
    val style = element["style"];
    if (!font) {
        for (const char* property : {"fontFamily", "fontSize", "fontWeight", "fontStyle", "textDecoration", "color"})
            style.set(property, std::string());
        return;
    }
    style.set("fontFamily",
              font->Name().empty() ? std::string("sans-serif") : CssString(font->Name()) + ", sans-serif");
    if (font->Height() < 0)
        style.set("fontSize", std::to_string(-font->Height()) + "px");
    else if (font->Height() > 0)
        style.set("fontSize", std::to_string((font->Height() * 4 + 2) / 5) + "px");
    else
        style.set("fontSize", std::string());
    style.set("fontWeight", std::string(font->Style() & fsBold ? "bold" : "normal"));
    style.set("fontStyle", std::string(font->Style() & fsItalic ? "italic" : "normal"));
    std::string decoration;
    if (font->Style() & fsUnderline)
        decoration += "underline ";
    if (font->Style() & fsStrikeOut)
        decoration += "line-through";
    style.set("textDecoration", decoration.empty() ? std::string("none") : decoration);
    const TColor rgb = Platform().ColorToRGB(font->Color());
    char color[8];
    std::snprintf(color, sizeof color, "#%02x%02x%02x", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    style.set("color", std::string(color));
}

template <class Base>
TElementPeer<Base>::TElementPeer(TControlClient& client, val element) : Client_(client), Element_(std::move(element))
{
    Element_["style"].set("display", std::string("none"));
    // A right click, or the Menu key or Shift+F10, which browsers turn into
    // the same event. Each control asks its own component, which passes the
    // request up to its parent; the element's parents are not asked again.
    ContextMenu_ = std::make_unique<TListener>(Element_, "contextmenu", [this](const val& event) {
        event.call<void>("stopPropagation");
        if (RequestPopup(event["pageX"].as<int>(), event["pageY"].as<int>()))
            event.call<void>("preventDefault");
    });
    MenuKey_ = std::make_unique<TListener>(Element_, "keydown", [this](const val& event) {
        const std::string key = event["key"].as<std::string>();
        if (key != "ContextMenu" && !(key == "F10" && event["shiftKey"].as<bool>()))
            return;
        if (event["target"] != Element_)
            return;
        // Where a keyboard asks, the menu opens over the middle of the control.
        const val box = Element_.call<val>("getBoundingClientRect");
        const val window = val::global("window");
        const int x =
            static_cast<int>(box["left"].as<double>() + box["width"].as<double>() / 2 + window["scrollX"].as<double>());
        const int y =
            static_cast<int>(box["top"].as<double>() + box["height"].as<double>() / 2 + window["scrollY"].as<double>());
        if (RequestPopup(x, y))
            event.call<void>("preventDefault");
    });
}

template <class Base>
TElementPeer<Base>::~TElementPeer()
{
    MenuKey_.reset();
    ContextMenu_.reset();
    RemoveElement(Element_);
}

template <class Base>
bool TElementPeer<Base>::RequestPopup(int pageX, int pageY)
{
    return Client_.PopupRequested(TPoint{pageX, pageY});
}

template <class Base>
void TElementPeer<Base>::SetParent(TControlPeer* parent)
{
    Element_["style"].set("display", std::string("none"));
    if (!parent) {
        RemoveElement(Element_);
        return;
    }
    if (const val holder = ElementOf(*parent); !holder.isUndefined())
        holder.call<void>("appendChild", Element_);
}

template <class Base>
void TElementPeer<Base>::Show()
{
    Element_["style"].set("display", std::string());
}

template <class Base>
void TElementPeer<Base>::SetBounds(const TRect& bounds)
{
    SetPixels(Element_, "left", bounds.Left);
    SetPixels(Element_, "top", bounds.Top);
    SetPixels(Element_, "width", bounds.Width());
    SetPixels(Element_, "height", bounds.Height());
}

template <class Base>
void TElementPeer<Base>::SetFont(const TFont* font)
{
    ApplyCssFont(Element_, font);
}

// Tab goes through a container's elements in document order, which the
// controls' places on the page do not depend on: the order is made the
// elements' order.
template <class Base>
void TElementPeer<Base>::SetTabOrder(std::span<TControlPeer* const> children)
{
    for (TControlPeer* child : children)
        if (const val element = ElementOf(*child); !element.isUndefined())
            Element_.call<void>("appendChild", element);
}

template <class Base>
void TElementPeer<Base>::SetAccessibleName(std::string_view name)
{
    if (name.empty())
        Element_.call<void>("removeAttribute", std::string("aria-label"));
    else
        Element_.call<void>("setAttribute", std::string("aria-label"), std::string(name));
}

template <class Base>
void TElementPeer<Base>::SetAccessibleDescription(std::string_view description)
{
    if (description.empty())
        Element_.call<void>("removeAttribute", std::string("aria-description"));
    else
        Element_.call<void>("setAttribute", std::string("aria-description"), std::string(description));
}

template class TElementPeer<TButtonPeer>;
template class TElementPeer<TEditPeer>;
template class TElementPeer<TFormPeer>;

val ElementOf(const TControlPeer& peer)
{
    if (const auto* holder = dynamic_cast<const TElementHolder*>(&peer))
        return holder->Element();
    return val::undefined();
}

void NameElements(const TComponent& form)
{
    const auto name = [](const TComponent& component) {
        if (const auto* control = dynamic_cast<const TControl*>(&component))
            if (val element = ElementOf(control->Peer()); !element.isUndefined() && !component.Name().empty())
                element.set("id", component.Name());
    };
    name(form);
    for (int i = 0; i < form.ComponentCount(); ++i)
        name(*form.Components(i));
}

} // namespace Vcl::Web
