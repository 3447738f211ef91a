/*
 * Shows messages one at a time in a single dialog element, built on the first call and then
 * reused. ShowMessageBox puts the message in a queue, and it comes up at once if no other is up.
 * The OK button merely closes the dialog; the dialog's close event then runs that message's
 * callback and brings up the next one in order of arrival.
 */
#include "vcl/web/MessageBox.h"

#include "vcl/web/Dom.h"

#include <deque>
#include <memory>
#include <string>

namespace Vcl::Web {

namespace {

struct TMessage {
    std::string Title;
    std::string Text;
    std::function<void()> Dismissed;
};

class TMessageBox {
public:
    TMessageBox()
        : Dialog_(MakeElement("dialog")), Title_(MakeElement("h2")), Text_(MakeElement("p")), Ok_(MakeElement("button"))
    {
        Dialog_.set("id", std::string("MessageBox"));
        Dialog_.call<void>("setAttribute", std::string("role"), std::string("alertdialog"));
        Dialog_.call<void>("setAttribute", std::string("aria-modal"), std::string("true"));
        Dialog_.call<void>("setAttribute", std::string("class"), std::string("upcbars-dialog"));
        Title_.set("id", std::string("MessageBoxTitle"));
        Text_.set("id", std::string("MessageBoxText"));
        Dialog_.call<void>("setAttribute", std::string("aria-labelledby"), std::string("MessageBoxTitle"));
        Dialog_.call<void>("setAttribute", std::string("aria-describedby"), std::string("MessageBoxText"));
        Ok_.set("type", std::string("button"));
        Ok_.set("textContent", std::string("OK"));
        Ok_.set("id", std::string("MessageBoxOK"));
        Dialog_.call<void>("appendChild", Title_);
        Dialog_.call<void>("appendChild", Text_);
        Dialog_.call<void>("appendChild", Ok_);
        Document()["body"].call<void>("appendChild", Dialog_);
        OkClick_ = std::make_unique<TListener>(Ok_, "click", [this](const val&) { Dialog_.call<void>("close"); });
        // Escape closes it as OK does; whichever way it closed, the next
        // message is shown.
        Closed_ = std::make_unique<TListener>(Dialog_, "close", [this](const val&) { ShowNext(); });
    }

    void Add(TMessage message)
    {
        Waiting_.push_back(std::move(message));
        // Shown_ stays set until the close event arrives, which is after the dialog itself has
        // closed, so a message added in between is only queued and that event shows it.
        if (!Shown_)
            ShowNext();
    }

private:
    void ShowNext()
    {
        // Shown_ is emptied before the callback runs. If the callback adds message C while B
        // waits, Add finds nothing shown and brings up B, leaving C queued; the check below then
        // keeps this outer call from replacing B.
        if (const std::unique_ptr<TMessage> dismissed = std::move(Shown_); dismissed && dismissed->Dismissed)
            dismissed->Dismissed();
        // What was dismissed may have shown the next message already.
        if (Shown_)
            return;
        if (Waiting_.empty())
            return;
        Shown_ = std::make_unique<TMessage>(std::move(Waiting_.front()));
        Waiting_.pop_front();
        Title_.set("textContent", Shown_->Title);
        Text_.set("textContent", Shown_->Text);
        if (!Dialog_["open"].as<bool>())
            Dialog_.call<void>("showModal");
        Ok_.call<void>("focus");
    }

    val Dialog_;
    val Title_;
    val Text_;
    val Ok_;
    std::unique_ptr<TListener> OkClick_;
    std::unique_ptr<TListener> Closed_;
    std::unique_ptr<TMessage> Shown_;
    std::deque<TMessage> Waiting_;
};

} // namespace

void ShowMessageBox(std::string_view title, std::string_view message, std::function<void()> dismissed)
{
    // Not deleted, because the listeners hold its address for as long as the page sends events.
    // The first call needs the document's body to exist.
    static TMessageBox* const box = new TMessageBox;
    box->Add(TMessage{std::string(title), std::string(message), std::move(dismissed)});
}

} // namespace Vcl::Web
