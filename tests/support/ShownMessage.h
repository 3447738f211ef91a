#pragma once
// A message the application's message box was given, as the window tests
// record it in place of showing it.

#include <ostream>
#include <string>

struct TShownMessage {
    std::string Title;
    std::string Message;
    friend bool operator==(const TShownMessage&, const TShownMessage&) = default;
    friend std::ostream& operator<<(std::ostream& os, const TShownMessage& m)
    {
        return os << "[" << m.Title << "] " << m.Message;
    }
};
