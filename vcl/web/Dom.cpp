/*
 * Passes DOM events and promise results into C++ through two functions exported to JavaScript. A
 * bound JavaScript function carries a number, the exported function looks it up in a map, and the
 * handler found there runs inside Deliver, which catches its exceptions and then calls the
 * presenter. The maps, the counters and the presenter are shared by the whole program.
 */
#include "vcl/web/Dom.h"

#include "vcl/core/Events.h"
#include "vcl/core/SysUtils.h"

#include <emscripten/bind.h>

#include <cstdio>
#include <map>
#include <utility>

namespace Vcl::Web {

namespace {

// Listeners by the number their JavaScript function carries: a JavaScript
// function cannot hold a C++ pointer safely, so it hands back the number.
std::map<int, TListener*>& Listeners()
{
    static std::map<int, TListener*> listeners;
    return listeners;
}
int NextListenerId = 1;

std::function<void()>& Presenter()
{
    static std::function<void()> present;
    return present;
}

std::map<int, TSettled>& Promises()
{
    static std::map<int, TSettled> promises;
    return promises;
}
int NextPromiseId = 1;

void PromiseSettled(int id, bool fulfilled, val value)
{
    const auto found = Promises().find(id);
    if (found == Promises().end())
        return;
    // Taken out of the map before it runs, since a promise settles once and the callback may
    // itself call WhenSettled.
    TSettled settled = std::move(found->second);
    Promises().erase(found);
    Deliver([&] { settled(fulfilled, value); });
}

void ListenerEvent(int id, val event)
{
    const auto found = Listeners().find(id);
    // A listener destroyed since its function was bound is no longer in the map, and its event is
    // dropped.
    if (found == Listeners().end())
        return;
    TListener* listener = found->second;
    Deliver([listener, &event] { listener->Handle(event); });
}

// Last resort for an exception that even the policy could not show: the
// browser's console, as a program with no window writes to standard error.
void ReportUncaught()
{
    // Rethrows the current exception to learn its type, so this may be called only while one is
    // being handled.
    try {
        throw;
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "upcbars: %s\n", exception.what());
    } catch (...) {
        std::fprintf(stderr, "upcbars: an unknown exception escaped an event\n");
    }
}

} // namespace

val Document() { return val::global("document"); }

val MakeElement(const char* tag) { return Document().call<val>("createElement", std::string(tag)); }

void SetPixels(const val& element, const char* property, int pixels)
{
    element["style"].set(property, std::to_string(pixels) + "px");
}

void RemoveElement(const val& element)
{
    if (!element.isUndefined() && !element.isNull())
        element.call<void>("remove");
}

TListener::TListener(val target, std::string type, THandler handler, bool capture)
    : Target_(std::move(target)),
      Type_(std::move(type)),
      Handler_(std::move(handler)),
      Capture_(capture),
      Id_(NextListenerId++),
      Function_(val::undefined())
{
    Listeners()[Id_] = this;
    // The bound function is kept because removeEventListener needs the very same object, and bind
    // makes a new one at each call.
    Function_ = val::module_property("upcbarsListenerEvent").call<val>("bind", val::null(), Id_);
    Target_.call<void>("addEventListener", Type_, Function_, Capture_);
}

TListener::~TListener()
{
    Target_.call<void>("removeEventListener", Type_, Function_, Capture_);
    Listeners().erase(Id_);
}

void TListener::Handle(const val& event) { Handler_(event); }

void WhenSettled(const val& promise, TSettled settled)
{
    const int id = NextPromiseId++;
    Promises()[id] = std::move(settled);
    const val function = val::module_property("upcbarsPromiseSettled");
    // Both functions carry the same id, with the outcome bound after it; the browser adds the
    // value or the reason as the last argument.
    promise.call<void>("then", function.call<val>("bind", val::null(), id, true),
                       function.call<val>("bind", val::null(), id, false));
}

void Deliver(const std::function<void()>& work)
{
    try {
        work();
    } catch (...) {
        try {
            HandleEventException(nullptr);
        } catch (...) {
            ReportUncaught();
        }
    }
    // Reached after a handled exception too, so what the work drew before it threw is still shown.
    if (Presenter())
        Presenter()();
}

void SetPresenter(std::function<void()> present) { Presenter() = std::move(present); }

} // namespace Vcl::Web

EMSCRIPTEN_BINDINGS(upcbars_dom)
{
    // These names must match the module_property strings in TListener and WhenSettled.
    emscripten::function("upcbarsListenerEvent", &Vcl::Web::ListenerEvent);
    emscripten::function("upcbarsPromiseSettled", &Vcl::Web::PromiseSettled);
}
