#pragma once
// The page's own message box for errors: a modal dialog (role alertdialog)
// with the title, the message and an OK button, which holds the page's input
// but not the program: events and ticks go on while it is up. Messages that
// come while one is shown wait their turn; the same message again while it
// waits is not added twice.

#include <string_view>

namespace Vcl::Web {

void ShowMessageBox(std::string_view title, std::string_view message);

} // namespace Vcl::Web
