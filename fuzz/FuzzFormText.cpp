// Any bytes through the text form parser: a tree or an EParserError naming a
// line of the text, nothing else. Hangs and runaway memory are left to the
// runner's -timeout and -rss_limit_mb.

#include "vcl/core/FormText.h"
#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string_view>
#include <type_traits>
#include <variant>

namespace {

using Fuzz::Check;

// LF, CRLF and a lone CR each end a line.
int CountLines(std::string_view text)
{
    // Starts at 1, so an empty text has one line and a final break opens one more: "a\n" counts 2.
    int lines = 1;
    // The CR of a CRLF is passed over and its LF counted, so "a\r\nb" and "a\rb" both give 2.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    return lines;
}

// Length of the text a value holds. A set gives the sum of its items with nothing added for
// separators, so items of 3 and 4 bytes give 7; the remaining kinds count as 0.
std::size_t ValueBytes(const Vcl::TFormValue& value)
{
    return std::visit(
        [](const auto& v) -> std::size_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v.size();
            else if constexpr (std::is_same_v<T, Vcl::TFormIdent>)
                return v.Name.size();
            else if constexpr (std::is_same_v<T, Vcl::TFormSet>) {
                std::size_t bytes = 0;
                for (const auto& item : v.Items)
                    bytes += item.size();
                return bytes;
            } else
                return 0;
        },
        value.Value);
}

void CheckObject(const Vcl::TFormObject& object, int depth, int firstLine, int lines)
{
    // Comes before the descent: Check aborts, so this recursion goes at most one level past the
    // limit.
    Check(depth <= Vcl::MostFormNesting, "no tree is nested deeper than MostFormNesting");
    Check(!object.ClassName.empty(), "every object has a class name");
    Check(object.Line >= firstLine && object.Line <= lines, "an object's line lies in the text, after its parent's");
    for (const auto& property : object.Properties) {
        Check(!property.Name.empty(), "every property has a name");
        Check(property.Line >= object.Line && property.Line <= lines, "a property's line lies in its object");
        Check(property.Value.Line >= property.Line && property.Value.Line <= lines, "a value's line lies in the text");
        Check(ValueBytes(property.Value) <= Vcl::MostFormValueBytes, "no value is longer than MostFormValueBytes");
    }
    for (const auto& child : object.Children)
        CheckObject(child, depth + 1, object.Line + 1, lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = CountLines(text);
    try {
        // The root is at depth 1. A rule broken in here ends in abort, not a throw, so no handler
        // below can swallow it.
        CheckObject(Vcl::ParseFormText(text), 1, 1, lines);
    } catch (const Vcl::EParserError& e) {
        Check(e.Line() >= 1 && e.Line() <= lines + 1, "an error names a line of the text (or the one after it)");
    } catch (const std::exception& e) {
        // Printed first, because the failing Check does not return.
        std::fprintf(stderr, "escaped: %s\n", e.what());
        Check(false, "the reader throws nothing but EParserError");
    } catch (...) {
        Check(false, "the reader throws nothing but EParserError");
    }
    return 0;
}
