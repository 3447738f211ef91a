#pragma once
// The page's document as the browser platform part reaches it: elements
// made and placed, and DOM events delivered to C++ the way the desktop
// platforms' event loops deliver theirs (an exception escaping goes to the
// layer's exception policy, and what was drawn reaches the screen after it).

#include <emscripten/val.h>

#include <functional>
#include <string>
#include <string_view>

namespace Vcl::Web {

using emscripten::val;

val Document();
// A new element of the page, not yet in the document.
val MakeElement(const char* tag);
// Sets an inline style property in CSS pixels ("left", 12 → "12px").
void SetPixels(const val& element, const char* property, int pixels);
// Takes the element out of the document, if it is in one.
void RemoveElement(const val& element);

// Listens to one kind of DOM event on `target` for as long as it lives.
class TListener {
public:
    using THandler = std::function<void(const val& event)>;
    TListener(val target, std::string type, THandler handler, bool capture = false);
    ~TListener();
    TListener(const TListener&) = delete;
    TListener& operator=(const TListener&) = delete;

    // Used by the page's event entry point.
    void Handle(const val& event);

private:
    val Target_;
    std::string Type_;
    THandler Handler_;
    bool Capture_;
    int Id_;
    val Function_;
};

// Calls `settled` once the promise is fulfilled (true, its value) or
// rejected (false, the reason), through Deliver.
using TSettled = std::function<void(bool fulfilled, const val& value)>;
void WhenSettled(const val& promise, TSettled settled);

// Runs work the browser hands the program (an event, a timer): an exception
// escaping it goes to the layer's exception policy, and whatever it drew is
// shown when it returns.
void Deliver(const std::function<void()>& work);

// What Deliver shows once the work is done; the form's surface registers
// itself here.
void SetPresenter(std::function<void()> present);

} // namespace Vcl::Web
