#include "FormStream.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>

namespace Vcl {

EFormError::EFormError(int line, std::string name, const std::string& message)
    : Exception("line " + std::to_string(line) + ": " + message), Line_(line), Name_(std::move(name))
{
}

namespace {

constexpr char32_t MaxCodePoint = 0x10FFFF;
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastSurrogate = 0xDFFF;

// How much of a hostile token an error message quotes.
constexpr std::size_t MaxShownBytes = 40;

// What each byte can be, looked up once per byte while the text is scanned.
enum TCharClass : std::uint8_t {
    ccLetter = 1,      // A-Z a-z _
    ccDigit = 2,
    ccHexLetter = 4,   // A-F a-f
    ccDot = 8,
};

constexpr std::array<std::uint8_t, 256> CharClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[static_cast<std::size_t>(c)] = ccLetter;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[static_cast<std::size_t>(c)] = ccLetter;
    for (int c = 'A'; c <= 'F'; ++c) {
        classes[static_cast<std::size_t>(c)] |= ccHexLetter;
        classes[static_cast<std::size_t>(c - 'A' + 'a')] |= ccHexLetter;
    }
    classes['_'] = ccLetter;
    for (int c = '0'; c <= '9'; ++c)
        classes[static_cast<std::size_t>(c)] = ccDigit;
    classes['.'] = ccDot;
    return classes;
}();

bool HasClass(char c, std::uint8_t mask) { return (CharClasses[static_cast<unsigned char>(c)] & mask) != 0; }
bool IsLetter(char c) { return HasClass(c, ccLetter); }
bool IsDigit(char c) { return HasClass(c, ccDigit); }
bool IsHexDigit(char c) { return HasClass(c, ccDigit | ccHexLetter); }
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

int HexDigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// Length of the well-formed UTF-8 sequence starting at text[pos], or 0 when
// the bytes there are not one (overlong forms, surrogates and code points
// above U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos)
{
    const unsigned char lead = Byte(text[pos]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - pos < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = Byte(text[pos + i]);
        if (next < low || next > high)
            return 0;
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

// Writes code as UTF-8 to out (room for 4 bytes) and returns how many bytes.
std::size_t EncodeUtf8(char32_t code, char* out)
{
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

// Text for a message: cut short, and with anything that is not printable
// UTF-8 replaced, so a hostile token cannot garble the message.
std::string Shown(std::string_view text)
{
    std::string shown;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = Utf8SequenceLength(text, pos);
        if (shown.size() + std::max<std::size_t>(length, 1) > MaxShownBytes) {
            shown += "...";
            break;
        }
        if (length == 0 || (length == 1 && (Byte(text[pos]) < 0x20 || text[pos] == 0x7F))) {
            shown += '?';
            ++pos;
        } else {
            shown.append(text.substr(pos, length));
            pos += length;
        }
    }
    return shown;
}

std::string Quoted(std::string_view text)
{
    std::string quoted(1, '\'');
    quoted += Shown(text);
    quoted += '\'';
    return quoted;
}

std::string LimitText() { return std::to_string(MaxFormValueBytes) + " bytes"; }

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

bool SameTextAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

enum class TTokenKind {
    EndOfText,
    Name,               // Form1, Font.Height, clBtnFace: letters, digits, '_' and '.'
    Number,             // -11 and anything glued to it, checked by the parser
    String,             // 'abc'#39'def' as written, quotes included
    UnterminatedString,
    Equals,
    Colon,
    Plus,
    Comma,
    OpenSet,
    CloseSet,
    Other,              // one character (or UTF-8 sequence) the format has no use for
};

// The words of the format, in any case. A name token is told apart once, when
// it is scanned, since the parser asks about most names more than once.
enum class TKeyword : std::uint8_t { None, Object, End, Inherited, Inline };

struct TToken {
    TTokenKind Kind = TTokenKind::EndOfText;
    TKeyword Keyword = TKeyword::None;
    bool Dotted = false;   // a name with a '.' in it
    int Line = 1;
    std::string_view Text;
};

TKeyword KeywordOf(std::string_view name)
{
    switch (name.size()) {
    case 3:
        return SameTextAscii(name, "end") ? TKeyword::End : TKeyword::None;
    case 6:
        if (SameTextAscii(name, "object"))
            return TKeyword::Object;
        return SameTextAscii(name, "inline") ? TKeyword::Inline : TKeyword::None;
    case 9:
        return SameTextAscii(name, "inherited") ? TKeyword::Inherited : TKeyword::None;
    default:
        return TKeyword::None;
    }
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

std::string Describe(const TToken& token)
{
    switch (token.Kind) {
    case TTokenKind::EndOfText:
        return "the end of the text";
    case TTokenKind::String:
        return "string " + Shown(token.Text);
    case TTokenKind::UnterminatedString:
        return "unterminated string";
    case TTokenKind::Other: {
        const unsigned char c = Byte(token.Text[0]);
        if (c < 0x20 || c == 0x7F)
            return "character #" + std::to_string(c);
        if (c >= 0x80 && Utf8SequenceLength(token.Text, 0) == 0)
            return "byte #" + std::to_string(c) + " (not UTF-8)";
        return Quoted(token.Text);
    }
    default:
        return Quoted(token.Text);
    }
}

// Splits the text into tokens. It never throws: a malformed token comes back
// as a token of its own so that the parser, which knows what was being read,
// can say where it belongs.
class TFormLexer {
public:
    explicit TFormLexer(std::string_view text) : Text_(text)
    {
        constexpr std::string_view bom = "\xEF\xBB\xBF";
        if (Text_.substr(0, bom.size()) == bom)
            Pos_ = bom.size();
    }

    const TToken& Peek()
    {
        if (!HasPeeked_) {
            Peeked_ = Scan();
            HasPeeked_ = true;
        }
        return Peeked_;
    }

    TToken Next()
    {
        if (HasPeeked_) {
            HasPeeked_ = false;
            return Peeked_;
        }
        return Scan();
    }

private:
    bool At(char c) const { return Pos_ < Text_.size() && Text_[Pos_] == c; }

    // The loops over the text work on locals: the members they would
    // otherwise go through are read and written once per token.
    void SkipSpace()
    {
        const char* const text = Text_.data();
        const std::size_t size = Text_.size();
        std::size_t pos = Pos_;
        int line = Line_;
        for (; pos < size; ++pos) {
            const char c = text[pos];
            if (c == ' ' || c == '\t')
                continue;
            if (c == '\n' || (c == '\r' && !(pos + 1 < size && text[pos + 1] == '\n')))
                ++line;
            else if (c != '\r')
                break;
        }
        Pos_ = pos;
        Line_ = line;
    }

    // Returns the classes of all the bytes skipped, or'ed together.
    std::uint8_t SkipWhile(std::uint8_t classes)
    {
        const char* const text = Text_.data();
        const std::size_t size = Text_.size();
        std::size_t pos = Pos_;
        std::uint8_t seen = 0;
        for (; pos < size; ++pos) {
            const std::uint8_t here = CharClasses[Byte(text[pos])];
            if ((here & classes) == 0)
                break;
            seen |= here;
        }
        Pos_ = pos;
        return seen;
    }

    TToken Scan()
    {
        SkipSpace();
        TToken token;
        if (Pos_ == Text_.size()) {
            // Points at the last thing read, which is where a user looks for
            // what is missing.
            token.Line = LastLine_;
            return token;
        }
        token.Line = LastLine_ = Line_;
        const std::size_t start = Pos_;
        const char c = Text_[Pos_];
        if (IsLetter(c)) {
            token.Kind = TTokenKind::Name;
            token.Dotted = (SkipWhile(ccLetter | ccDigit | ccDot) & ccDot) != 0;
            token.Text = Text_.substr(start, Pos_ - start);
            if (!token.Dotted)
                token.Keyword = KeywordOf(token.Text);
            return token;
        }
        if (IsDigit(c) || c == '-') {
            token.Kind = TTokenKind::Number;
            ++Pos_;
            SkipWhile(ccLetter | ccDigit | ccDot);
        } else if (c == '\'' || c == '#') {
            token.Kind = ScanString();
        } else {
            token.Kind = PunctuationKind(c);
            Pos_ += token.Kind == TTokenKind::Other ? std::max<std::size_t>(Utf8SequenceLength(Text_, Pos_), 1) : 1;
        }
        token.Text = Text_.substr(start, Pos_ - start);
        return token;
    }

    static TTokenKind PunctuationKind(char c)
    {
        switch (c) {
        case '=': return TTokenKind::Equals;
        case ':': return TTokenKind::Colon;
        case '+': return TTokenKind::Plus;
        case ',': return TTokenKind::Comma;
        case '[': return TTokenKind::OpenSet;
        case ']': return TTokenKind::CloseSet;
        default: return TTokenKind::Other;
        }
    }

    // Finds the end of quoted parts and #nnn codes written back to back;
    // decoding them is left to the parser.
    TTokenKind ScanString()
    {
        while (At('\'') || At('#')) {
            if (At('#')) {
                ++Pos_;
                if (At('$')) {
                    ++Pos_;
                    SkipWhile(ccDigit | ccHexLetter);
                } else {
                    SkipWhile(ccDigit);
                }
                continue;
            }
            if (!SkipQuoted())
                return TTokenKind::UnterminatedString;
        }
        return TTokenKind::String;
    }

    // Moves past the quoted part at Pos_ and says whether it is closed on
    // its line.
    bool SkipQuoted()
    {
        const char* const text = Text_.data();
        const std::size_t size = Text_.size();
        std::size_t pos = Pos_ + 1;
        for (;;) {
            if (pos == size || text[pos] == '\r' || text[pos] == '\n') {
                Pos_ = pos;
                return false;
            }
            if (text[pos] == '\'') {
                ++pos;
                if (pos == size || text[pos] != '\'')
                    break;
            }
            ++pos;
        }
        Pos_ = pos;
        return true;
    }

    std::string_view Text_;
    std::size_t Pos_ = 0;
    int Line_ = 1;
    int LastLine_ = 1;
    TToken Peeked_;
    bool HasPeeked_ = false;
};

// Names and values of the tree are copied out of the text once, when they
// are stored; everything the parser holds on the way (the property being read,
// the last item of a line) is a view into the text.
class TFormParser {
public:
    explicit TFormParser(std::string_view text) : Lexer_(text) {}

    TFormObject Read()
    {
        const TToken first = Lexer_.Next();
        if (first.Kind == TTokenKind::EndOfText)
            Fail(first.Line, "", "the text is empty; expected 'object'");
        if (first.Keyword != TKeyword::Object) {
            RejectUnsupportedBlock(first);
            Fail(first.Line, first.Text, [&] { return "expected 'object', found " + Describe(first); });
        }
        OpenObject(first);

        TFormObject root;
        while (!Open_.empty()) {
            const TToken token = Lexer_.Next();
            if (token.Kind == TTokenKind::EndOfText) {
                const TFormObject& open = Open_.back();
                Fail(token.Line, open.Name, [&] {
                    return Cat({"the text ends before the 'end' of object '", open.Name, "' (line ",
                                std::to_string(open.Line), ")"});
                });
            }
            if (token.Line == ItemEndLine_)
                Fail(token.Line, token.Text,
                     [&] { return Cat({"unexpected ", Describe(token), " ", ItemEndText()}); });
            if (token.Keyword == TKeyword::End) {
                CloseObject(token.Line, root);
            } else if (token.Keyword == TKeyword::Object) {
                OpenObject(token);
            } else if (token.Kind == TTokenKind::Name) {
                RejectUnsupportedBlock(token);
                ReadProperty(token);
            } else {
                Fail(token.Line, token.Text, [&] {
                    return Cat({"unexpected ", Describe(token), " in object '", Open_.back().Name, "'"});
                });
            }
        }

        const TToken after = Lexer_.Next();
        if (after.Kind != TTokenKind::EndOfText) {
            Fail(after.Line, after.Text, [&] {
                return Cat({after.Keyword == TKeyword::End ? "stray 'end'" : "unexpected " + Describe(after),
                            " after the end of the root object '", root.Name, "' (line ",
                            std::to_string(root.Line), ")"});
            });
        }
        return root;
    }

private:
    // What the last item on a line was, for the error when something else
    // follows it there.
    enum class TItemEnd { Header, Value, ObjectEnd };

    // ", found X" when the token stands on the line the error is about;
    // anything on a later line has nothing to do with it.
    static std::string Found(const TToken& token, int line)
    {
        if (token.Kind == TTokenKind::EndOfText || token.Line != line)
            return "";
        return ", found " + Describe(token);
    }

    // Blocks that change components of an ancestor form: the tree has no way
    // to say so, and reading them as new components would be wrong.
    static void RejectUnsupportedBlock(const TToken& token)
    {
        if (token.Keyword == TKeyword::Inherited || token.Keyword == TKeyword::Inline)
            Fail(token.Line, token.Text,
                 [&] { return Quoted(token.Text) + " blocks are not supported; write 'object'"; });
    }

    // `about` is whom the error names when the name is missing altogether;
    // `what` makes the text for what was expected.
    template <typename TWhat>
    static std::string_view PlainName(const TToken& token, int line, std::string_view about, const TWhat& what)
    {
        if (token.Kind != TTokenKind::Name || token.Line != line || token.Keyword != TKeyword::None)
            Fail(line, about, [&] { return "expected " + what() + Found(token, line); });
        if (token.Dotted)
            Fail(line, token.Text,
                 [&] { return "expected " + what() + ", found dotted name " + Quoted(token.Text); });
        return token.Text;
    }

    void SetItemEnd(int line, TItemEnd kind, std::string_view name)
    {
        ItemEndLine_ = line;
        ItemEndKind_ = kind;
        ItemEndName_ = name;
    }

    std::string ItemEndText() const
    {
        switch (ItemEndKind_) {
        case TItemEnd::Header: return Cat({"after the header of object '", ItemEndName_, "'"});
        case TItemEnd::Value: return Cat({"after the value of property '", ItemEndName_, "'"});
        case TItemEnd::ObjectEnd: break;
        }
        return Cat({"after the 'end' of object '", ItemEndName_, "'"});
    }

    // The properties read so far belong to the innermost open object; they
    // move into it, in one allocation of the right size, once it is complete
    // or its first child begins (properties come before children).
    void StoreProperties()
    {
        if (Properties_.empty())
            return;
        Open_.back().Properties.assign(std::make_move_iterator(Properties_.begin()),
                                       std::make_move_iterator(Properties_.end()));
        Properties_.clear();
    }

    void OpenObject(const TToken& keyword)
    {
        const int line = keyword.Line;
        const std::string_view name =
            PlainName(Lexer_.Next(), line, "", [] { return std::string("an object name after 'object'"); });
        const TToken colon = Lexer_.Next();
        if (colon.Kind != TTokenKind::Colon || colon.Line != line)
            Fail(line, name,
                 [&] { return Cat({"expected ':' after object name '", name, "'", Found(colon, line)}); });
        const std::string_view className =
            PlainName(Lexer_.Next(), line, name, [&] { return Cat({"a class name for object '", name, "'"}); });
        if (Open_.size() >= static_cast<std::size_t>(MaxFormNesting))
            Fail(line, name, [&] {
                return Cat({"object '", name, "' is nested deeper than ", std::to_string(MaxFormNesting),
                            " objects"});
            });
        SetItemEnd(line, TItemEnd::Header, name);
        if (!Open_.empty())
            StoreProperties();
        TFormObject& object = Open_.emplace_back();
        object.Name = name;
        object.ClassName = className;
        object.Line = line;
        if (Levels_.size() < Open_.size())
            Levels_.emplace_back();
        Levels_[Open_.size() - 1].Name = name;
    }

    void CloseObject(int line, TFormObject& root)
    {
        const std::size_t depth = Open_.size() - 1;
        StoreProperties();
        TFormObject done = std::move(Open_.back());
        Open_.pop_back();
        TLevel& level = Levels_[depth];
        std::vector<TFormObject>& children = level.Children;
        if (!children.empty()) {
            done.Children.assign(std::make_move_iterator(children.begin()), std::make_move_iterator(children.end()));
            children.clear();
        }
        // The name as the text has it: `done` and its name move on below.
        SetItemEnd(line, TItemEnd::ObjectEnd, level.Name);
        if (Open_.empty())
            root = std::move(done);
        else
            Levels_[depth - 1].Children.push_back(std::move(done));
    }

    // A name token starts with a letter, so only a dotted one can be
    // malformed: an empty part, or a part that starts with a digit.
    static bool IsWellFormedDottedName(std::string_view name)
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

    void ReadProperty(const TToken& nameToken)
    {
        const std::string_view name = nameToken.Text;
        const int line = nameToken.Line;
        if (nameToken.Dotted && !IsWellFormedDottedName(name))
            Fail(line, name, [&] { return "malformed property name " + Quoted(name); });
        if (!Levels_[Open_.size() - 1].Children.empty())
            Fail(line, name, [&] {
                return Cat({"property '", name, "' of object '", Open_.back().Name,
                            "' must come before its child objects"});
            });
        const TToken equals = Lexer_.Next();
        if (equals.Kind != TTokenKind::Equals || equals.Line != line)
            Fail(line, name, [&] { return Cat({"missing '=' after property '", name, "'", Found(equals, line)}); });
        TFormProperty& property = Properties_.emplace_back();
        property.Name = name;
        property.Line = line;
        ReadValue(property.Value, name, equals.Line);
        SetItemEnd(ValueEndLine_, TItemEnd::Value, name);
    }

    void ReadValue(TFormValue& value, std::string_view property, int equalsLine)
    {
        const TToken& next = Lexer_.Peek();
        const bool isString = next.Kind == TTokenKind::String || next.Kind == TTokenKind::UnterminatedString;
        // Only a long string may start on the line below its '='; anything
        // else there is the next item, and the value was left out.
        if (next.Kind == TTokenKind::EndOfText || (next.Line != equalsLine && !isString) ||
            next.Keyword != TKeyword::None)
            Fail(equalsLine, property,
                 [&] { return Cat({"missing value for property '", property, "'", Found(next, equalsLine)}); });

        const TToken token = Lexer_.Next();
        value.Line = ValueEndLine_ = token.Line;
        switch (token.Kind) {
        case TTokenKind::Number:
            value.Value = ParseNumber(token, property);
            break;
        case TTokenKind::String:
        case TTokenKind::UnterminatedString:
            ReadString(token, property, value.Value.emplace<std::string>());
            break;
        case TTokenKind::Name: {
            const std::string_view ident = PlainName(
                token, token.Line, property, [&] { return Cat({"a value for property '", property, "'"}); });
            if (ident.size() > MaxFormValueBytes)
                FailTooLong(token.Line, property, "the value");
            value.Value.emplace<TFormIdent>().Name = ident;
            break;
        }
        case TTokenKind::OpenSet:
            ReadSet(token, property, value.Value.emplace<TFormSet>());
            break;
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

    // `what` is "the value" or "the set".
    [[noreturn]] static void FailTooLong(int line, std::string_view property, std::string_view what)
    {
        Fail(line, property,
             [&] { return Cat({what, " of property '", property, "' is longer than ", LimitText()}); });
    }

    static std::int64_t ParseNumber(const TToken& token, std::string_view property)
    {
        std::string_view digits = token.Text;
        const bool negative = digits.front() == '-';
        if (negative)
            digits.remove_prefix(1);
        const auto bad = [&](std::string_view why) {
            Fail(token.Line, property,
                 [&] { return Cat({why, " ", Quoted(token.Text), " in property '", property, "'"}); });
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
        // Magnitudes are gathered unsigned so that the most negative value,
        // whose magnitude has no positive int64, is read like any other.
        constexpr std::uint64_t maxPositive = std::numeric_limits<std::int64_t>::max();
        const std::uint64_t limit = negative ? maxPositive + 1 : maxPositive;
        std::uint64_t magnitude = 0;
        for (const char c : digits) {
            const auto digit = static_cast<std::uint64_t>(c - '0');
            if (magnitude > (limit - digit) / 10)
                bad("number out of the 64-bit range:");
            magnitude = magnitude * 10 + digit;
        }
        if (!negative)
            return static_cast<std::int64_t>(magnitude);
        if (magnitude == limit)
            return std::numeric_limits<std::int64_t>::min();
        return -static_cast<std::int64_t>(magnitude);
    }

    void ReadString(TToken token, std::string_view property, std::string& text)
    {
        // A string decodes to no more bytes than it is written with.
        text.reserve(std::min(token.Text.size(), MaxFormValueBytes));
        for (;;) {
            if (token.Kind == TTokenKind::UnterminatedString)
                Fail(token.Line, property, [&] { return Cat({"unterminated string in property '", property, "'"}); });
            DecodeString(token, property, text);
            ValueEndLine_ = token.Line;
            const TToken& plus = Lexer_.Peek();
            if (plus.Kind != TTokenKind::Plus || plus.Line != token.Line)
                return;
            Lexer_.Next();
            token = Lexer_.Next();
            if (token.Kind != TTokenKind::String && token.Kind != TTokenKind::UnterminatedString)
                Fail(token.Line, property, [&] {
                    return Cat({"expected a string after '+' in property '", property, "', found ", Describe(token)});
                });
        }
    }

    static void Append(std::string& text, std::string_view bytes, const TToken& token, std::string_view property)
    {
        if (bytes.size() > MaxFormValueBytes - text.size())
            FailTooLong(token.Line, property, "the value");
        text.append(bytes);
    }

    // Copies each run of plain text between quotes and codes in one piece.
    static void DecodeString(const TToken& token, std::string_view property, std::string& text)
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
                if (Byte(raw[pos]) < 0x80) {
                    ++pos;
                    continue;
                }
                const std::size_t length = Utf8SequenceLength(raw, pos);
                if (length == 0) {
                    // What comes before the bad byte may already be too long,
                    // and that is the first thing wrong with the string.
                    Append(text, raw.substr(run, pos - run), token, property);
                    Fail(token.Line, property,
                         [&] { return Cat({"the string in property '", property, "' is not valid UTF-8"}); });
                }
                pos += length;
            }
        }
    }

    // Reads #nnn or #$hh at raw[pos] and returns the position after it.
    static std::size_t DecodeCharacterCode(const TToken& token, std::size_t pos, std::string_view property,
                                           std::string& text)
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
                tooLarge = code > MaxCodePoint;
            }
            ++pos;
        }
        const auto bad = [&](std::string_view why) {
            Fail(token.Line, property, [&] {
                return Cat({"character code ", Quoted(raw.substr(start, pos - start)), " in property '", property,
                            "' ", why});
            });
        };
        if (pos == digitsStart)
            Fail(token.Line, property,
                 [&] { return Cat({"'#' without a character code in property '", property, "'"}); });
        if (tooLarge)
            bad("is above U+10FFFF");
        if (code >= FirstSurrogate && code <= LastSurrogate)
            bad("is a UTF-16 surrogate");
        char encoded[4];
        Append(text, std::string_view(encoded, EncodeUtf8(code, encoded)), token, property);
        return pos;
    }

    void ReadSet(const TToken& open, std::string_view property, TFormSet& set)
    {
        std::size_t bytes = 0;
        TToken token = Lexer_.Next();
        const auto expected = [&](std::string_view what) {
            if (token.Kind == TTokenKind::EndOfText)
                Fail(open.Line, property, [&] { return Cat({"unterminated set in property '", property, "'"}); });
            Fail(token.Line, property, [&] {
                return Cat({"expected ", what, " in the set of property '", property, "', found ", Describe(token)});
            });
        };
        if (token.Kind != TTokenKind::CloseSet) {
            for (;;) {
                if (token.Kind != TTokenKind::Name || token.Keyword != TKeyword::None)
                    expected("a name");
                if (token.Dotted)
                    Fail(token.Line, property, [&] {
                        return Cat({"expected a name in the set of property '", property, "', found dotted name ",
                                    Quoted(token.Text)});
                    });
                if (token.Text.size() > MaxFormValueBytes - bytes)
                    FailTooLong(token.Line, property, "the set");
                bytes += token.Text.size();
                set.Items.emplace_back(token.Text);
                token = Lexer_.Next();
                if (token.Kind == TTokenKind::CloseSet)
                    break;
                if (token.Kind != TTokenKind::Comma)
                    expected("',' or ']'");
                token = Lexer_.Next();
            }
        }
        ValueEndLine_ = token.Line;
    }

    TFormLexer Lexer_;
    // The objects whose 'end' is still to come, outermost first: an explicit
    // stack keeps deep nesting off the call stack.
    std::vector<TFormObject> Open_;
    // Gathered apart from the objects they go into, each vector reused from
    // one object to the next, so that a tree is not grown one reallocation at
    // a time: the properties of the innermost open object, and for each open
    // object (by depth) its completed children.
    struct TLevel {
        std::string_view Name;
        std::vector<TFormObject> Children;
    };
    std::vector<TFormProperty> Properties_;
    std::vector<TLevel> Levels_;
    int ItemEndLine_ = 0;
    TItemEnd ItemEndKind_ = TItemEnd::Header;
    std::string_view ItemEndName_;
    int ValueEndLine_ = 0;
};

} // namespace

TFormObject ReadFormStream(std::string_view text)
{
    return TFormParser(text).Read();
}

} // namespace Vcl
