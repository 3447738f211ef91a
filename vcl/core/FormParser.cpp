// The parser of the text form format: one function per construct, the tree
// built as it is read. Every object is read by ReadObject from its header to
// its 'end', children by recursion; MostFormNesting bounds the recursion.

#include "vcl/core/FormLexer.h"
#include "vcl/core/FormText.h"
#include "vcl/core/Utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <utility>

namespace Vcl {

EFormError::EFormError(int line, std::string name, const std::string& message)
    : Exception("line " + std::to_string(line) + ": " + message), Line_(line), Name_(std::move(name))
{
}

namespace {

// Joins the parts of a message in one allocation.
std::string Cat(std::initializer_list<std::string_view> parts)
{
    std::size_t size = 0;
    for (const std::string_view part : parts)
        size += part.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts)
        text.append(part);
    return text;
}

// Every error leaves through here. The message is given as something that
// makes it, so that no text is put together on the way through a layout that
// turns out to be fine; kept out of line and marked cold so that the reading
// itself stays small.
template <typename TMessage>
[[noreturn, gnu::cold, gnu::noinline]] void Fail(int line, std::string_view name, const TMessage& message)
{
    if constexpr (std::is_invocable_v<const TMessage&>)
        throw EParserError(line, std::string(name), message());
    else
        throw EParserError(line, std::string(name), std::string(message));
}

std::string LimitText() { return std::to_string(MostFormValueBytes) + " bytes"; }

// `what` is "the value" or "the set".
[[noreturn]] void FailTooLong(int line, std::string_view property, std::string_view what)
{
    Fail(line, property, [&] { return Cat({what, " of property '", property, "' is longer than ", LimitText()}); });
}

// ", found X" when the token stands on the line the error is about; anything
// on a later line has nothing to do with it.
std::string Found(const TFormToken& token, int line)
{
    if (token.Kind == TTokenKind::EndOfText || token.Line != line)
        return "";
    return ", found " + Describe(token);
}

// Blocks that change components of an ancestor form: the tree has no way to
// say so, and reading them as new components would be wrong.
void RejectUnsupportedBlock(const TFormToken& token)
{
    if (token.Keyword == TKeyword::Inherited || token.Keyword == TKeyword::Inline)
        Fail(token.Line, token.Text, [&] { return Quoted(token.Text) + " blocks are not supported; write 'object'"; });
}

// A name that is neither a keyword nor dotted, on the given line. `about` is
// whom the error names when the name is missing altogether; `what` makes the
// text for what was expected.
template <typename TWhat>
std::string_view PlainName(const TFormToken& token, int line, std::string_view about, const TWhat& what)
{
    if (token.Kind != TTokenKind::Name || token.Line != line || token.Keyword != TKeyword::None)
        Fail(line, about, [&] { return "expected " + what() + Found(token, line); });
    if (token.Dotted)
        Fail(line, token.Text, [&] { return "expected " + what() + ", found dotted name " + Quoted(token.Text); });
    return token.Text;
}

// A name token starts with a letter, so only a dotted one can be malformed:
// an empty part, or a part that starts with a digit.
bool IsWellFormedDottedName(std::string_view name)
{
    bool partStart = true;
    for (const char c : name) {
        if (c == '.') {
            if (partStart)
                return false;
            partStart = true;
        } else {
            if (partStart && !IsLetter(c))
                return false;
            partStart = false;
        }
    }
    return !partStart;
}

// Constructs of the full format that our layouts never use, by their opening
// character, so that meeting one says what it is rather than "unexpected".
struct TUnsupportedOpener {
    char Opener;
    const char* What;
};
constexpr std::array<TUnsupportedOpener, 4> UnsupportedOpeners{{
    {'{', "binary data ({...}) is"},
    {'(', "lists ((...)) are"},
    {'<', "collections (<...>) are"},
    {'$', "hexadecimal numbers are"},
}};

std::int64_t ParseNumber(const TFormToken& token, std::string_view property)
{
    std::string_view digits = token.Text;
    const bool negative = digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    const auto bad = [&](std::string_view why) {
        Fail(token.Line, property, [&] {
            return Cat({why, " ", Quoted(token.Text), " in property '", property, "'"});
        });
    };
    for (const char c : digits) {
        if (!IsDigit(c)) {
            if (c == '.' || c == 'e' || c == 'E')
                bad("floating-point numbers are not supported:");
            bad("bad number");
        }
    }
    if (digits.empty())
        bad("bad number");
    // Magnitudes are gathered unsigned so that the most negative value, whose
    // magnitude has no positive int64, is read like any other.
    constexpr std::uint64_t mostPositive = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t most = negative ? mostPositive + 1 : mostPositive;
    std::uint64_t magnitude = 0;
    for (const char c : digits) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (magnitude > (most - digit) / 10)
            bad("number out of the 64-bit range:");
        magnitude = magnitude * 10 + digit;
    }
    if (!negative)
        return static_cast<std::int64_t>(magnitude);
    if (magnitude == most)
        return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(magnitude);
}

void Append(std::string& text, std::string_view bytes, const TFormToken& token, std::string_view property)
{
    if (bytes.size() > MostFormValueBytes - text.size())
        FailTooLong(token.Line, property, "the value");
    text.append(bytes);
}

int HexDigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// Reads #nnn or #$hh at raw[pos] and returns the position after it.
std::size_t DecodeCharacterCode(const TFormToken& token, std::size_t pos, std::string_view property, std::string& text)
{
    const std::string_view raw = token.Text;
    const std::size_t start = pos++;
    const bool hex = pos < raw.size() && raw[pos] == '$';
    if (hex)
        ++pos;
    const std::size_t digitsStart = pos;
    char32_t code = 0;
    bool tooLarge = false;
    while (pos < raw.size() && (hex ? IsHexDigit(raw[pos]) : IsDigit(raw[pos]))) {
        // Stops gathering once past the last code point, so no number of
        // digits can overflow.
        if (!tooLarge) {
            code = code * (hex ? 16 : 10) + static_cast<char32_t>(HexDigitValue(raw[pos]));
            tooLarge = code > MostCodePoint;
        }
        ++pos;
    }
    const auto bad = [&](std::string_view why) {
        Fail(token.Line, property, [&] {
            return Cat(
                {"character code ", Quoted(raw.substr(start, pos - start)), " in property '", property, "' ", why});
        });
    };
    if (pos == digitsStart)
        Fail(token.Line, property, [&] { return Cat({"'#' without a character code in property '", property, "'"}); });
    if (tooLarge)
        bad("is above U+10FFFF");
    if (code >= FirstSurrogate && code <= LastSurrogate)
        bad("is a UTF-16 surrogate");
    char encoded[4];
    Append(text, std::string_view(encoded, EncodeUtf8(code, encoded)), token, property);
    return pos;
}

// Decodes one string token, its quoted parts and codes, onto text. Each run of
// plain text between quotes and codes is copied in one piece.
void DecodeString(const TFormToken& token, std::string_view property, std::string& text)
{
    const std::string_view raw = token.Text;
    std::size_t pos = 0;
    while (pos < raw.size()) {
        if (raw[pos] == '#') {
            pos = DecodeCharacterCode(token, pos, property, text);
            continue;
        }
        // A quoted part; the lexer has made sure it is closed on this line.
        std::size_t run = ++pos;
        for (;;) {
            if (raw[pos] == '\'') {
                ++pos;
                if (pos == raw.size() || raw[pos] != '\'') {
                    Append(text, raw.substr(run, pos - 1 - run), token, property);
                    break;
                }
                // '' stands for one quote: the run keeps the first.
                Append(text, raw.substr(run, pos - run), token, property);
                run = ++pos;
                continue;
            }
            if (static_cast<unsigned char>(raw[pos]) < 0x80) {
                ++pos;
                continue;
            }
            const std::size_t length = Utf8SequenceLength(raw, pos);
            if (length == 0) {
                // What comes before the bad byte may already be too long, and
                // that is the first thing wrong with the string.
                Append(text, raw.substr(run, pos - run), token, property);
                Fail(token.Line, property, [&] {
                    return Cat({"the string in property '", property, "' is not valid UTF-8"});
                });
            }
            pos += length;
        }
    }
}

// The last item read on a line; nothing else may follow it there.
struct TItemEnd {
    enum TKind { Header, Value, ObjectEnd };
    int Line;
    TKind Kind;
    std::string_view Name; // of the object or property, as the text has it

    std::string Text() const
    {
        switch (Kind) {
        case Header: return Cat({"after the header of object '", Name, "'"});
        case Value: return Cat({"after the value of property '", Name, "'"});
        case ObjectEnd: break;
        }
        return Cat({"after the 'end' of object '", Name, "'"});
    }
};

// Names and values of the tree are copied out of the text once, when they are
// stored; everything the parser holds on the way is a view into the text.
class TFormParser {
public:
    explicit TFormParser(std::string_view text) : Lexer_(text) {}

    TFormObject ReadRoot()
    {
        const TFormToken first = Lexer_.Next();
        if (first.Kind == TTokenKind::EndOfText)
            Fail(first.Line, "", "the text is empty; expected 'object'");
        if (first.Keyword != TKeyword::Object) {
            RejectUnsupportedBlock(first);
            Fail(first.Line, first.Text, [&] { return "expected 'object', found " + Describe(first); });
        }
        TFormObject root;
        ReadObject(root, first, 1);

        const TFormToken after = Lexer_.Next();
        if (after.Kind != TTokenKind::EndOfText) {
            Fail(after.Line, after.Text, [&] {
                return Cat({after.Keyword == TKeyword::End ? "stray 'end'" : "unexpected " + Describe(after),
                            " after the end of the root object '", root.Name, "' (line ", std::to_string(root.Line),
                            ")"});
            });
        }
        return root;
    }

private:
    // Reads the object whose 'object' keyword is given, from its header to its
    // 'end': its properties, then its child objects. depth counts the object
    // itself, the root being 1.
    TItemEnd ReadObject(TFormObject& object, const TFormToken& keyword, int depth)
    {
        const std::string_view name = ReadHeader(object, keyword);
        if (depth > MostFormNesting)
            Fail(object.Line, name, [&] {
                return Cat({"object '", name, "' is nested deeper than ", std::to_string(MostFormNesting), " objects"});
            });

        TItemEnd last{object.Line, TItemEnd::Header, name};
        for (;;) {
            const TFormToken token = Lexer_.Next();
            if (token.Kind == TTokenKind::EndOfText)
                Fail(token.Line, name, [&] {
                    return Cat({"the text ends before the 'end' of object '", name, "' (line ",
                                std::to_string(object.Line), ")"});
                });
            if (token.Line == last.Line)
                Fail(token.Line, token.Text, [&] { return Cat({"unexpected ", Describe(token), " ", last.Text()}); });

            if (token.Keyword == TKeyword::End)
                return {token.Line, TItemEnd::ObjectEnd, name};
            if (token.Keyword == TKeyword::Object) {
                last = ReadObject(object.Children.emplace_back(), token, depth + 1);
            } else if (token.Kind == TTokenKind::Name) {
                RejectUnsupportedBlock(token);
                last = ReadProperty(object, token);
            } else {
                Fail(token.Line, token.Text, [&] {
                    return Cat({"unexpected ", Describe(token), " in object '", name, "'"});
                });
            }
        }
    }

    // "Name: ClassName", all on the line of 'object'. Returns the name.
    std::string_view ReadHeader(TFormObject& object, const TFormToken& keyword)
    {
        const int line = keyword.Line;
        const std::string_view name =
            PlainName(Lexer_.Next(), line, "", [] { return std::string("an object name after 'object'"); });
        const TFormToken colon = Lexer_.Next();
        if (colon.Kind != TTokenKind::Colon || colon.Line != line)
            Fail(line, name, [&] { return Cat({"expected ':' after object name '", name, "'", Found(colon, line)}); });
        const std::string_view className = PlainName(Lexer_.Next(), line, name, [&] {
            return Cat({"a class name for object '", name, "'"});
        });
        object.Name = name;
        object.ClassName = className;
        object.Line = line;
        return name;
    }

    TItemEnd ReadProperty(TFormObject& object, const TFormToken& nameToken)
    {
        const std::string_view name = nameToken.Text;
        const int line = nameToken.Line;
        if (nameToken.Dotted && !IsWellFormedDottedName(name))
            Fail(line, name, [&] { return "malformed property name " + Quoted(name); });
        if (!object.Children.empty())
            Fail(line, name, [&] {
                return Cat({"property '", name, "' of object '", object.Name, "' must come before its child objects"});
            });
        const TFormToken equals = Lexer_.Next();
        if (equals.Kind != TTokenKind::Equals || equals.Line != line)
            Fail(line, name, [&] { return Cat({"missing '=' after property '", name, "'", Found(equals, line)}); });
        TFormProperty& property = object.Properties.emplace_back();
        property.Name = name;
        property.Line = line;
        return {ReadValue(property.Value, name, line), TItemEnd::Value, name};
    }

    // Returns the line the value ends on.
    int ReadValue(TFormValue& value, std::string_view property, int equalsLine)
    {
        const TFormToken& next = Lexer_.Peek();
        const bool isString = next.Kind == TTokenKind::String || next.Kind == TTokenKind::UnterminatedString;
        // Only a long string may start on the line below its '='; anything
        // else there is the next item, and the value was left out.
        if (next.Kind == TTokenKind::EndOfText || (next.Line != equalsLine && !isString) ||
            next.Keyword != TKeyword::None)
            Fail(equalsLine, property, [&] {
                return Cat({"missing value for property '", property, "'", Found(next, equalsLine)});
            });

        const TFormToken token = Lexer_.Next();
        value.Line = token.Line;
        switch (token.Kind) {
        case TTokenKind::Number: value.Value = ParseNumber(token, property); return token.Line;
        case TTokenKind::String:
        case TTokenKind::UnterminatedString: return ReadString(token, property, value.Value.emplace<std::string>());
        case TTokenKind::Name: {
            const std::string_view ident = PlainName(token, token.Line, property, [&] {
                return Cat({"a value for property '", property, "'"});
            });
            if (ident.size() > MostFormValueBytes)
                FailTooLong(token.Line, property, "the value");
            value.Value.emplace<TFormIdent>().Name = ident;
            return token.Line;
        }
        case TTokenKind::OpenSet: return ReadSet(token, property, value.Value.emplace<TFormSet>());
        default:
            for (const TUnsupportedOpener& unsupported : UnsupportedOpeners)
                if (token.Text[0] == unsupported.Opener)
                    Fail(token.Line, property, [&] {
                        return Cat({unsupported.What, " not supported in property '", property, "'"});
                    });
            Fail(token.Line, property, [&] {
                return Cat({"expected a value for property '", property, "', found ", Describe(token)});
            });
        }
    }

    // 'part' + 'part' + ...: each '+' on the line of the part before it.
    // Returns the line of the last part.
    int ReadString(TFormToken token, std::string_view property, std::string& text)
    {
        // A string decodes to no more bytes than it is written with.
        text.reserve(std::min(token.Text.size(), MostFormValueBytes));
        for (;;) {
            if (token.Kind == TTokenKind::UnterminatedString)
                Fail(token.Line, property, [&] { return Cat({"unterminated string in property '", property, "'"}); });
            DecodeString(token, property, text);
            const TFormToken& plus = Lexer_.Peek();
            if (plus.Kind != TTokenKind::Plus || plus.Line != token.Line)
                return token.Line;
            Lexer_.Next();
            token = Lexer_.Next();
            if (token.Kind != TTokenKind::String && token.Kind != TTokenKind::UnterminatedString)
                Fail(token.Line, property, [&] {
                    return Cat({"expected a string after '+' in property '", property, "', found ", Describe(token)});
                });
        }
    }

    // [name, name, ...], which may run over lines. Returns the line of ']'.
    int ReadSet(const TFormToken& open, std::string_view property, TFormSet& set)
    {
        std::size_t bytes = 0;
        TFormToken token = Lexer_.Next();
        const auto expected = [&](std::string_view what) {
            if (token.Kind == TTokenKind::EndOfText)
                Fail(open.Line, property, [&] { return Cat({"unterminated set in property '", property, "'"}); });
            Fail(token.Line, property, [&] {
                return Cat({"expected ", what, " in the set of property '", property, "', found ", Describe(token)});
            });
        };
        if (token.Kind == TTokenKind::CloseSet)
            return token.Line;
        for (;;) {
            if (token.Kind != TTokenKind::Name || token.Keyword != TKeyword::None)
                expected("a name");
            if (token.Dotted)
                Fail(token.Line, property, [&] {
                    return Cat({"expected a name in the set of property '", property, "', found dotted name ",
                                Quoted(token.Text)});
                });
            if (token.Text.size() > MostFormValueBytes - bytes)
                FailTooLong(token.Line, property, "the set");
            bytes += token.Text.size();
            set.Items.emplace_back(token.Text);
            token = Lexer_.Next();
            if (token.Kind == TTokenKind::CloseSet)
                return token.Line;
            if (token.Kind != TTokenKind::Comma)
                expected("',' or ']'");
            token = Lexer_.Next();
        }
    }

    TFormLexer Lexer_;
};

} // namespace

TFormObject ParseFormText(std::string_view text) { return TFormParser(text).ReadRoot(); }

} // namespace Vcl
