#pragma once
// The page's own message box for errors: a modal dialog (role alertdialog)
// with the title, the message and an OK button, which holds the page's input
// but not the program: events and ticks go on while it is up. Messages that
// come while one is shown wait their turn.

#include <functional>
#include <string_view>

namespace Vcl::Web {

// `dismissed` (if any) runs once, when the user has closed this message's box.
void ShowMessageBox(std::string_view title, std::string_view message, std::function<void()> dismissed);

} // namespace Vcl::Web
