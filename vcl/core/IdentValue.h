#pragma once
// The value of an enum-like property and the name a layout gives it: colour,
// charset and font style tables are lists of these. Standard C++ only.

#include <string_view>

namespace Vcl {

template <class T>
struct TIdentValue {
    T Value;
    std::string_view Name;
};

} // namespace Vcl
