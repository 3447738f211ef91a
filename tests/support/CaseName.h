#pragma once
// Names the rows of a table test. Every row carries a Name; CaseName makes it
// the last part of the test's name, so that the name reads as the case does
// and `ctest -R 'DecodesToTheseBytes/Empty$'` runs that one row:
//
//   INSTANTIATE_TEST_SUITE_P(Cases, EncodeDigits_, testing::ValuesIn(Cases), TestSupport::CaseName);
//
// and `using TestSupport::PrintTo;` in the namespace that declares the rows
// makes GoogleTest print a row as its Name too. Without it a row is printed as
// its raw bytes, pointers included, in every listing and failure message, and
// the listing changes from run to run.

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace TestSupport {

template <class TRow>
concept NamedRow = requires(const TRow& row)
{
    {
        row.Name
        } -> std::convertible_to<std::string_view>;
};

// Names are written in the table as they are to read (`TwelveDigits`).
// A name written as words ("leading space") is joined into one
// (`LeadingSpace`): GoogleTest takes only letters, digits and '_'. GoogleTest
// itself refuses a name left empty or given twice, naming the file and line of
// the table, before any test runs.
inline std::string ValidCaseName(std::string_view name)
{
    const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto isKept = [&](char c) {
        return isLower(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    std::string valid;
    bool wordStart = false;
    for (const char c : name) {
        if (!isKept(c)) {
            wordStart = true;
            continue;
        }
        valid += wordStart && isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
        wordStart = false;
    }
    return valid;
}

inline constexpr auto CaseName = []<NamedRow TRow>(const testing::TestParamInfo<TRow>& info) {
    return ValidCaseName(info.param.Name);
};

template <NamedRow TRow>
void PrintTo(const TRow& row, std::ostream* os)
{
    *os << ValidCaseName(row.Name);
}

} // namespace TestSupport
