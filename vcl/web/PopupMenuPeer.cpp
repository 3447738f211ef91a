#include "vcl/components/Application.h"
#include "vcl/components/Menus.h"
#include "vcl/web/ElementPeer.h"
#include "vcl/web/Peers.h"

#include <memory>
#include <vector>

namespace Vcl::Web {

namespace {

// The page's own menu: a list of items (role menu, menuitem) at a point of
// the page, in front of everything. It takes the focus on its first enabled
// item; the arrow keys, Home and End move it, Enter or Space chooses, an
// item's access key chooses it, Escape, Tab, a click elsewhere or the page
// losing the focus close it and give the focus back.
class TPopupMenuPeerImpl final : public TPopupMenuPeer {
public:
    explicit TPopupMenuPeerImpl(TPopupMenuClient& client) : Client_(client), Menu_(MakeElement("div"))
    {
        Menu_.call<void>("setAttribute", std::string("role"), std::string("menu"));
        Menu_.call<void>("setAttribute", std::string("class"), std::string("upcbars-menu"));
        Menu_["style"].set("display", std::string("none"));
        // Focusable itself, for the keys to reach it when no item is enabled.
        Menu_.set("tabIndex", -1);
        Document()["body"].call<void>("appendChild", Menu_);
        Keys_ = std::make_unique<TListener>(Menu_, "keydown", [this](const val& event) { Key(event); });
        Click_ = std::make_unique<TListener>(Menu_, "click", [this](const val& event) { Clicked(event); });
        // The menu's own right click chooses nothing and opens no other menu.
        NoMenu_ = std::make_unique<TListener>(Menu_, "contextmenu", [](const val& event) {
            event.call<void>("preventDefault");
            event.call<void>("stopPropagation");
        });
        Outside_ = std::make_unique<TListener>(
            Document(), "pointerdown",
            [this](const val& event) {
                if (Open_ && !Menu_.call<bool>("contains", event["target"]))
                    Close(false);
            },
            true);
        Blur_ = std::make_unique<TListener>(val::global("window"), "blur", [this](const val&) { Close(false); });
    }

    ~TPopupMenuPeerImpl() override { RemoveElement(Menu_); }

    void Popup(TControlPeer* window, TPoint screen, std::span<const TMenuEntry> entries) override
    {
        Menu_.set("textContent", std::string());
        Items_.clear();
        const std::vector<std::string> names = ItemNames(window, entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            val item = MakeElement("div");
            item.call<void>("setAttribute", std::string("role"), std::string("menuitem"));
            item.set("tabIndex", -1);
            item.set("textContent", WithoutAccessMarks(entries[i].Caption));
            item.call<void>("setAttribute", std::string("data-index"), std::to_string(i));
            if (!names[i].empty())
                item.set("id", names[i]);
            if (!entries[i].Enabled)
                item.call<void>("setAttribute", std::string("aria-disabled"), std::string("true"));
            if (const char key = AccessKey(entries[i].Caption))
                item.call<void>("setAttribute", std::string("aria-keyshortcuts"), std::string(1, key));
            Menu_.call<void>("appendChild", item);
            Items_.push_back(Entry{item, entries[i].Enabled, AccessKey(entries[i].Caption)});
        }
        if (!Open_)
            Return_ = Document()["activeElement"];
        SetPixels(Menu_, "left", screen.X);
        SetPixels(Menu_, "top", screen.Y);
        Menu_["style"].set("display", std::string());
        Open_ = true;
        KeepInView(screen);
        Focus(Step(-1, 1));
    }

private:
    struct Entry {
        val Element;
        bool Enabled;
        char Key;
    };

    // The menu's and its items' names, as the component that shows this menu
    // holds them: the menu among the components of the form `window` is the
    // peer of whose peer this is.
    std::vector<std::string> ItemNames(const TControlPeer* window, std::size_t count)
    {
        std::vector<std::string> names(count);
        for (int f = 0; f < Application->ComponentCount(); ++f) {
            const auto* form = dynamic_cast<const TControl*>(Application->Components(f));
            if (!form || &form->Peer() != window)
                continue;
            for (int i = 0; i < form->ComponentCount(); ++i) {
                const auto* menu = dynamic_cast<const TPopupMenu*>(form->Components(i));
                if (!menu || menu->Peer() != this)
                    continue;
                if (!menu->Name().empty())
                    Menu_.set("id", menu->Name());
                for (int k = 0; k < menu->Count() && static_cast<std::size_t>(k) < count; ++k)
                    names[static_cast<std::size_t>(k)] = menu->Items(k)->Name();
            }
        }
        return names;
    }

    // The character after the first single '&', in lower case.
    static char AccessKey(std::string_view caption)
    {
        for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] != '&')
                continue;
            if (caption[i + 1] == '&') {
                ++i;
                continue;
            }
            const char c = caption[i + 1];
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return 0;
    }

    // As desktop menus open: below and right of the point where they fit in
    // the viewport, else above or left of it; the page scrolls only for a
    // menu larger than the viewport.
    void KeepInView(TPoint at)
    {
        const val window = val::global("window");
        const val root = Document()["documentElement"];
        const double scrollX = window["scrollX"].as<double>();
        const double scrollY = window["scrollY"].as<double>();
        const val box = Menu_.call<val>("getBoundingClientRect");
        const double width = box["width"].as<double>();
        const double height = box["height"].as<double>();
        if (at.X - scrollX + width > root["clientWidth"].as<double>() && at.X - scrollX >= width)
            SetPixels(Menu_, "left", static_cast<int>(at.X - width));
        if (at.Y - scrollY + height > root["clientHeight"].as<double>() && at.Y - scrollY >= height)
            SetPixels(Menu_, "top", static_cast<int>(at.Y - height));
        val options = val::object();
        options.set("block", std::string("nearest"));
        options.set("inline", std::string("nearest"));
        Menu_.call<void>("scrollIntoView", options);
    }

    // The next enabled item from `from` in `direction`, or -1.
    int Step(int from, int direction) const
    {
        const int count = static_cast<int>(Items_.size());
        for (int i = 1; i <= count; ++i) {
            const int at = ((from + direction * i) % count + count) % count;
            if (Items_[static_cast<std::size_t>(at)].Enabled)
                return at;
        }
        return -1;
    }

    void Focus(int index)
    {
        Current_ = index;
        if (index >= 0)
            Items_[static_cast<std::size_t>(index)].Element.call<void>("focus");
        else
            Menu_.call<void>("focus");
    }

    void Key(const val& event)
    {
        const std::string key = event["key"].as<std::string>();
        event.call<void>("stopPropagation");
        if (key == "ArrowDown" || key == "ArrowUp" || key == "Home" || key == "End") {
            event.call<void>("preventDefault");
            const int count = static_cast<int>(Items_.size());
            if (key == "ArrowDown")
                Focus(Step(Current_ < 0 ? -1 : Current_, 1));
            else if (key == "ArrowUp")
                Focus(Step(Current_ < 0 ? count : Current_, -1));
            else if (key == "Home")
                Focus(Step(-1, 1));
            else
                Focus(Step(count, -1));
        } else if (key == "Enter" || key == " ") {
            event.call<void>("preventDefault");
            if (Current_ >= 0)
                Choose(static_cast<std::size_t>(Current_));
        } else if (key == "Escape" || key == "Tab") {
            event.call<void>("preventDefault");
            Close(true);
        } else if (key.size() == 1) {
            const char c = key[0] >= 'A' && key[0] <= 'Z' ? static_cast<char>(key[0] - 'A' + 'a') : key[0];
            for (std::size_t i = 0; i < Items_.size(); ++i)
                if (Items_[i].Enabled && Items_[i].Key == c) {
                    event.call<void>("preventDefault");
                    Choose(i);
                    return;
                }
        }
    }

    void Clicked(const val& event)
    {
        const val item = event["target"].call<val>("closest", std::string("[role=menuitem]"));
        if (item.isNull())
            return;
        const std::size_t index = std::stoul(item.call<std::string>("getAttribute", std::string("data-index")));
        if (index < Items_.size() && Items_[index].Enabled)
            Choose(index);
    }

    // The menu goes before the item's handler runs, as a desktop menu does,
    // so that a dialog the handler opens takes the focus from the page.
    void Choose(std::size_t index)
    {
        Close(true);
        Client_.Chosen(index);
    }

    void Close(bool giveFocusBack)
    {
        if (!Open_)
            return;
        Open_ = false;
        Menu_["style"].set("display", std::string("none"));
        if (giveFocusBack && !Return_.isUndefined() && !Return_.isNull())
            Return_.call<void>("focus");
        Return_ = val::undefined();
    }

    TPopupMenuClient& Client_;
    val Menu_;
    std::vector<Entry> Items_;
    int Current_ = -1;
    bool Open_ = false;
    val Return_ = val::undefined();
    std::unique_ptr<TListener> Keys_;
    std::unique_ptr<TListener> Click_;
    std::unique_ptr<TListener> NoMenu_;
    std::unique_ptr<TListener> Outside_;
    std::unique_ptr<TListener> Blur_;
};

} // namespace

std::unique_ptr<TPopupMenuPeer> CreatePopupMenuPeer(TPopupMenuClient& client)
{
    return std::make_unique<TPopupMenuPeerImpl>(client);
}

} // namespace Vcl::Web
