/*
 * Asks for a file name and type in one modal dialog, built on the first call and reused for later
 * requests. Open fills the fields from the request and keeps the callback; the answer comes later,
 * from the page's events. Submitting goes through Accept, which has ChosenFileName work out the
 * final name, while Cancel and Escape give an empty answer. Both ways end in Finish, which closes
 * the dialog and then calls the callback.
 */
#include "vcl/web/SaveDialog.h"

#include "vcl/components/Dialogs.h"
#include "vcl/web/Dom.h"

#include <memory>
#include <string>

namespace Vcl::Web {

namespace {

class TSaveDialogBox {
public:
    TSaveDialogBox()
        : Dialog_(MakeElement("dialog")),
          Form_(MakeElement("form")),
          Heading_(MakeElement("h2")),
          Name_(MakeElement("input")),
          Type_(MakeElement("select")),
          Save_(MakeElement("button")),
          Cancel_(MakeElement("button"))
    {
        Dialog_.set("id", std::string("SaveDialog1"));
        Dialog_.call<void>("setAttribute", std::string("role"), std::string("dialog"));
        Dialog_.call<void>("setAttribute", std::string("aria-modal"), std::string("true"));
        Dialog_.call<void>("setAttribute", std::string("class"), std::string("upcbars-dialog"));
        Dialog_.call<void>("setAttribute", std::string("aria-labelledby"), std::string("SaveDialog1Title"));
        Heading_.set("id", std::string("SaveDialog1Title"));
        Name_.set("id", std::string("SaveDialog1FileName"));
        Name_.set("type", std::string("text"));
        Name_.set("autocomplete", std::string("off"));
        Name_.set("spellcheck", false);
        Type_.set("id", std::string("SaveDialog1Type"));
        Save_.set("id", std::string("SaveDialog1Save"));
        Save_.set("type", std::string("submit"));
        Save_.set("textContent", std::string("Save"));
        Cancel_.set("id", std::string("SaveDialog1Cancel"));
        // A button inside a form submits it unless its type says otherwise, so without this Cancel
        // would save.
        Cancel_.set("type", std::string("button"));
        Cancel_.set("textContent", std::string("Cancel"));

        Dialog_.call<void>("appendChild", Form_);
        Form_.call<void>("appendChild", Heading_);
        Form_.call<void>("appendChild", Labelled("File name:", Name_));
        Form_.call<void>("appendChild", Labelled("Save as type:", Type_));
        val buttons = MakeElement("div");
        buttons.call<void>("setAttribute", std::string("class"), std::string("upcbars-buttons"));
        buttons.call<void>("appendChild", Save_);
        buttons.call<void>("appendChild", Cancel_);
        Form_.call<void>("appendChild", buttons);
        Document()["body"].call<void>("appendChild", Dialog_);

        // Enter in the name field submits the form, as the Save button does.
        Submit_ = std::make_unique<TListener>(Form_, "submit", [this](const val& event) {
            // The browser's own submission would load a new page and end the running program.
            event.call<void>("preventDefault");
            Accept();
        });
        CancelClick_ = std::make_unique<TListener>(Cancel_, "click", [this](const val&) { Finish(std::nullopt); });
        // Escape.
        CancelKey_ = std::make_unique<TListener>(Dialog_, "cancel", [this](const val& event) {
            // Finish does the closing instead of the browser, so the dialog is already closed when
            // the callback runs.
            event.call<void>("preventDefault");
            Finish(std::nullopt);
        });
    }

    void Open(const TSaveDialogRequest& request, TSaveDialogAnswer done)
    {
        // A request still open is answered as cancelled before its callback is replaced, so its
        // caller is not left waiting.
        if (Done_)
            Finish(std::nullopt);
        Request_ = request;
        Done_ = std::move(done);
        Heading_.set("textContent", request.Title.empty() ? std::string("Save as") : request.Title);
        // Removes the options left from the previous request.
        Type_.set("textContent", std::string());
        for (std::size_t i = 0; i < request.Filters.size(); ++i) {
            val option = MakeElement("option");
            option.set("value", std::to_string(i));
            option.set("textContent", request.Filters[i].Description);
            Type_.call<void>("appendChild", option);
        }
        // An index past the end picks the last filter: 5 with three filters selects 2. The test
        // for an empty list also keeps size() - 1 from wrapping round.
        if (!request.Filters.empty())
            Type_.set("selectedIndex", static_cast<int>(std::min(request.FilterIndex, request.Filters.size() - 1)));
        Name_.set("value", request.FileName);
        Dialog_.call<void>("showModal");
        Name_.call<void>("focus");
        Name_.call<void>("select");
    }

private:
    // Putting the control inside its label ties the two together without a "for" attribute: the
    // caption names the control, and a click on it focuses the control.
    static val Labelled(const char* text, const val& control)
    {
        val label = MakeElement("label");
        val caption = MakeElement("span");
        caption.set("textContent", std::string(text));
        label.call<void>("appendChild", caption);
        label.call<void>("appendChild", control);
        return label;
    }

    void Accept()
    {
        // Without options selectedIndex is -1, which is no valid unsigned index, so 0 stands in.
        const std::size_t filter = Request_.Filters.empty() ? 0 : Type_["selectedIndex"].as<std::size_t>();
        const std::string name = ChosenFileName(Name_["value"].as<std::string>(), Request_, filter);
        // A blank name is no answer: the dialog stays open and the callback stays pending.
        if (name.empty()) {
            Name_.call<void>("focus");
            return;
        }
        Finish(TSaveDialogResult{name, filter});
    }

    void Finish(std::optional<TSaveDialogResult> chosen)
    {
        if (Dialog_["open"].as<bool>())
            Dialog_.call<void>("close");
        // Done_ is emptied before the call, so a second Finish calls nothing, and a callback that
        // opens the dialog again does not lose its new Done_.
        if (auto done = std::exchange(Done_, nullptr))
            done(std::move(chosen));
    }

    val Dialog_;
    val Form_;
    val Heading_;
    val Name_;
    val Type_;
    val Save_;
    val Cancel_;
    std::unique_ptr<TListener> Submit_;
    std::unique_ptr<TListener> CancelClick_;
    std::unique_ptr<TListener> CancelKey_;
    // A copy, since Accept reads it long after Open has returned.
    TSaveDialogRequest Request_;
    TSaveDialogAnswer Done_;
};

} // namespace

std::string ChosenFileName(std::string_view typed, const TSaveDialogRequest& request, std::size_t filterIndex)
{
    const std::size_t first = typed.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // For "  chart " the first non-blank is at 2 and the last at 6, so 6 + 1 - 2 = 5 characters
    // are kept. Blanks inside the name stay.
    std::string name(typed.substr(first, typed.find_last_not_of(" \t") + 1 - first));
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t dot = name.rfind('.');
    // The dot must follow the last slash and have something after it. In "v1.2/chart" the dot at 2
    // comes before the slash at 4, so it belongs to the folder and a suffix is still added;
    // "chart." does not count as having one either.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < name.size())
        return name;
    std::string suffix = filterIndex < request.Filters.size() ? SuffixOf(request.Filters[filterIndex]) : std::string();
    if (suffix.empty())
        suffix = request.DefaultExt;
    if (suffix.empty())
        return name;
    // Drops a trailing dot, as the next step adds its own: "chart." with suffix "png" becomes
    // "chart.png", not "chart..png".
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    return name + "." + suffix;
}

void OpenSaveDialog(const TSaveDialogRequest& request, TSaveDialogAnswer done)
{
    static TSaveDialogBox* const box = new TSaveDialogBox;
    box->Open(request, std::move(done));
}

} // namespace Vcl::Web
