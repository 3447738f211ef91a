/*
 * Turns the text form of a component tree, nested object ... end blocks holding Name = value
 * lines, into a TFormObject, and stops with an error at the first thing it cannot accept. The
 * lexer cuts the text into tokens that carry their line number; the parser pulls them one at a
 * time, with one token of lookahead, and checks grammar, size limits and layout. Lines matter:
 * nothing may follow a finished item on its line, so the parser remembers where the last item
 * ended. The helpers at the top validate UTF-8 and shorten quoted input for the error messages.
 */
#include "FormStream.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

namespace Vcl {

EFormError::EFormError(int line, std::string name, const std::string& message)
    : Exception("line " + std::to_string(line) + ": " + message), Line_(line), Name_(std::move(name))
{
}

namespace {

constexpr char32_t MaxCodePoint = 0x10FFFF;
// A #nnn code from this range, both ends included, is refused, because UTF-8 has no valid encoding
// for surrogates.
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastSurrogate = 0xDFFF;

// How much of a hostile token an error message quotes.
constexpr std::size_t MaxShownBytes = 40;

// Plain ASCII comparisons keep these tests independent of the locale. Bytes from 0x80 up are not
// letters here, so a name stops in front of an accented character.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '.'; }
// Where char is signed, a byte such as 0xC3 is negative, and range tests like `lead < 0x80` would
// take it for ASCII without this conversion.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Expects a character that IsHexDigit accepts, since whatever falls through is treated as an
// upper-case letter: 'F' gives 70 - 65 + 10 = 15. Decimal character codes use it as well, through
// the first branch.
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
    // pos must be inside the text; the byte is read without a check.
    const unsigned char lead = Byte(text[pos]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // low and high bound the next continuation byte. Some lead bytes narrow them for the first
    // one, which is how overlong forms and bad code points are caught without decoding the value.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0, a second byte below 0xA0 would encode something under U+0800, which fits in
        // two bytes. After 0xED, one above 0x9F would land in the surrogates.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0, a second byte below 0x90 would mean a value under U+10000; after 0xF4, one
        // above 0x8F would pass U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Comes before the loop so that a sequence cut off by the end of the text is not read past it.
    // The subtraction cannot wrap, as pos is less than the size.
    if (text.size() - pos < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = Byte(text[pos + i]);
        if (next < low || next > high)
            return 0;
        // The narrowed range applies to the second byte alone; later ones may be anything from
        // 0x80 to 0xBF.
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

// The lead byte takes the top bits and each following byte six more. For 233 (0xE9) that is 0xC0 |
// 3 = 0xC3, then 0x80 | 0x29 = 0xA9. The code is not checked here: DecodeCharacterCode refuses
// surrogates and values above MaxCodePoint before calling.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Text for a message: cut short, and with anything that is not printable
// UTF-8 replaced, so a hostile token cannot garble the message.
std::string Shown(std::string_view text)
{
    std::string shown;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = Utf8SequenceLength(text, pos);
        // Tested before anything is added, so a multi-byte character is kept whole or dropped
        // whole. Forty ASCII bytes appear in full; with 41, the first 40 are followed by "...".
        if (shown.size() + std::max<std::size_t>(length, 1) > MaxShownBytes) {
            shown += "...";
            break;
        }
        // One '?' stands for one bad byte, and the scan resumes at the very next byte, so valid
        // characters after it still show.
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

// Folds only A to Z and compares other bytes exactly, so "OBJECT" matches "object" whatever the
// locale.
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

// Text is a view into the input, which must therefore outlive the token. Line is where the token
// starts and also where it ends, since even a string stops at a line break. The end of the text
// has an empty Text, so its first character must not be read.
struct TToken {
    TTokenKind Kind = TTokenKind::EndOfText;
    int Line = 1;
    std::string_view Text;
};

// Constructs of the full format that our layouts never use, by their opening
// character, so that meeting one says what it is rather than "unexpected".
struct TUnsupportedOpener {
    // Matched by ReadValue against the first character of a token it has no other use for. What
    // carries its own verb because " not supported in property ..." is appended to it.
    char Opener;
    const char* What;
};
constexpr std::array<TUnsupportedOpener, 4> UnsupportedOpeners{{
    {'{', "binary data ({...}) is"},
    {'(', "lists ((...)) are"},
    {'<', "collections (<...>) are"},
    {'$', "hexadecimal numbers are"},
}};

// Strings are shown without extra quotes because their text already includes the ones written.
// Control characters and stray bytes are given by number, as printing them would say nothing.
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
        // Reading the first byte is fine here: an Other token holds at least one, because Scan
        // steps over one or more.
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
        // A byte order mark is skipped only at the very start. Left in, it would come back as an
        // Other token and the parser would reject the text for not starting with 'object'.
        constexpr std::string_view bom = "\xEF\xBB\xBF";
        if (Text_.substr(0, bom.size()) == bom)
            Pos_ = bom.size();
    }

    // Scans at most once until Next takes the token. The reference points into Peeked_, so it must
    // not be used after a call to Next.
    const TToken& Peek()
    {
        if (!Peeked_)
            Peeked_ = Scan();
        return *Peeked_;
    }

    TToken Next()
    {
        // Copied before the reset, which destroys the token that Peek refers to.
        const TToken token = Peek();
        Peeked_.reset();
        return token;
    }

private:
    bool At(char c) const { return Pos_ < Text_.size() && Text_[Pos_] == c; }

    void SkipSpace()
    {
        while (Pos_ < Text_.size()) {
            const char c = Text_[Pos_];
            // A CR followed by LF is not counted, because the LF counts for the pair; a CR alone
            // is a line break of its own. CR LF CR LF thus moves on two lines, not four.
            if (c == '\n' || (c == '\r' && !(Pos_ + 1 < Text_.size() && Text_[Pos_ + 1] == '\n')))
                ++Line_;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++Pos_;
        }
    }

    void SkipWhile(bool (*accept)(char))
    {
        while (Pos_ < Text_.size() && accept(Text_[Pos_]))
            ++Pos_;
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
        // LastLine_ stays at the latest token while Line_ runs on over blank lines, and the end of
        // the text is reported there.
        token.Line = LastLine_ = Line_;
        const std::size_t start = Pos_;
        const char c = Text_[Pos_];
        if (IsLetter(c)) {
            token.Kind = TTokenKind::Name;
            SkipWhile(IsNameChar);
        } else if (IsDigit(c) || c == '-') {
            token.Kind = TTokenKind::Number;
            // Steps over the first character unconditionally because IsNameChar does not accept
            // '-'. A '-' further on ends the token, so 3-4 gives 3 and then -4.
            ++Pos_;
            SkipWhile(IsNameChar);
        } else if (c == '\'' || c == '#') {
            token.Kind = ScanString();
        } else {
            token.Kind = PunctuationKind(c);
            // The minimum of 1 keeps the lexer moving over a byte that is not UTF-8, whose
            // sequence length is 0. Without it the same token would be returned forever.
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
                    SkipWhile(IsHexDigit);
                } else {
                    // A '#' with no digits still counts as part of a string here;
                    // DecodeCharacterCode reports it.
                    SkipWhile(IsDigit);
                }
                continue;
            }
            ++Pos_;
            for (;;) {
                // Checked for every character, so a missing quote costs the rest of one line and
                // not the rest of the text. The line break itself stays unread for SkipSpace to
                // count.
                if (Pos_ == Text_.size() || At('\r') || At('\n'))
                    return TTokenKind::UnterminatedString;
                // A quote followed by another is a quote inside the string: the first is passed
                // here and the second by the step at the loop's end. In 'it''s' only the last
                // quote closes.
                if (At('\'')) {
                    ++Pos_;
                    if (!At('\''))
                        break;
                }
                ++Pos_;
            }
        }
        return TTokenKind::String;
    }

    std::string_view Text_;
    std::size_t Pos_ = 0;
    int Line_ = 1;
    int LastLine_ = 1;
    std::optional<TToken> Peeked_;
};

// Builds the tree with a loop and a stack of open objects. Read uses up the lexer, so a parser
// serves for one text and one call.
class TFormParser {
public:
    explicit TFormParser(std::string_view text) : Lexer_(text) {}

    TFormObject Read()
    {
        const TToken first = Lexer_.Next();
        if (first.Kind == TTokenKind::EndOfText)
            Fail(first.Line, "", "the text is empty; expected 'object'");
        if (!IsKeyword(first, "object")) {
            // Runs before the general error so that a text starting with 'inherited' gets the
            // specific message.
            RejectUnsupportedBlock(first);
            Fail(first.Line, std::string(first.Text), "expected 'object', found " + Describe(first));
        }
        // The root is opened before the loop, whose condition is that some object is still open.
        OpenObject(first);

        TFormObject root;
        while (!Open_.empty()) {
            const TToken token = Lexer_.Next();
            if (token.Kind == TTokenKind::EndOfText) {
                const TFormObject& open = Open_.back();
                Fail(token.Line, open.Name,
                     "the text ends before the 'end' of object '" + open.Name + "' (line " +
                         std::to_string(open.Line) + ")");
            }
            // Enforces one item per line, before the token is looked at any further. With "Left =
            // 1 Top = 2" the value ends on the line where Top stands, so Top is refused.
            if (token.Line == ItemEndLine_)
                Fail(token.Line, std::string(token.Text), "unexpected " + Describe(token) + " " + ItemEndText());
            if (IsKeyword(token, "end")) {
                // Moved out and popped first, so that Open_.back() is then the parent. Children
                // are attached when they end, which keeps siblings in text order.
                TFormObject done = std::move(Open_.back());
                Open_.pop_back();
                // Must come before done is moved away, since it copies the name.
                SetItemEnd(token.Line, TItemEnd::ObjectEnd, done.Name);
                if (Open_.empty())
                    root = std::move(done);
                else
                    Open_.back().Children.push_back(std::move(done));
            } else if (IsKeyword(token, "object")) {
                OpenObject(token);
            } else if (token.Kind == TTokenKind::Name) {
                // 'inherited' and 'inline' are lexed as ordinary names, so without this they would
                // be read as properties lacking an '='.
                RejectUnsupportedBlock(token);
                ReadProperty(token);
            } else {
                Fail(token.Line, std::string(token.Text),
                     "unexpected " + Describe(token) + " in object '" + Open_.back().Name + "'");
            }
        }

        const TToken after = Lexer_.Next();
        if (after.Kind != TTokenKind::EndOfText) {
            const std::string what = IsKeyword(after, "end") ? "stray 'end'" : "unexpected " + Describe(after);
            Fail(after.Line, std::string(after.Text),
                 what + " after the end of the root object '" + root.Name + "' (line " +
                     std::to_string(root.Line) + ")");
        }
        return root;
    }

private:
    // What the last item on a line was, for the error when something else
    // follows it there.
    enum class TItemEnd { Header, Value, ObjectEnd };

    // Being noreturn, it lets callers go on as if the condition they tested holds, with no return
    // after the call.
    [[noreturn]] static void Fail(int line, std::string name, const std::string& message)
    {
        throw EParserError(line, std::move(name), message);
    }

    static bool IsKeyword(const TToken& token, std::string_view keyword)
    {
        // The kind is compared too, so a quoted 'end' is a string and not a keyword. A dotted name
        // such as end.x does not match either.
        return token.Kind == TTokenKind::Name && SameTextAscii(token.Text, keyword);
    }

    static bool IsAnyKeyword(const TToken& token)
    {
        // These words cannot serve as object names, class names, values or set items. That way a
        // forgotten value in front of 'end' is reported where it is missing.
        return IsKeyword(token, "object") || IsKeyword(token, "end") || IsKeyword(token, "inherited") ||
               IsKeyword(token, "inline");
    }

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
        if (IsKeyword(token, "inherited") || IsKeyword(token, "inline"))
            Fail(token.Line, std::string(token.Text),
                 Quoted(token.Text) + " blocks are not supported; write 'object'");
    }

    // `about` is whom the error names when the name is missing altogether.
    static std::string PlainName(const TToken& token, int line, const std::string& what, const std::string& about)
    {
        // A name on a later line counts as missing, because it belongs to the next item.
        if (token.Kind != TTokenKind::Name || token.Line != line || IsAnyKeyword(token))
            Fail(line, about, "expected " + what + Found(token, line));
        if (token.Text.find('.') != std::string_view::npos)
            Fail(line, std::string(token.Text), "expected " + what + ", found dotted name " + Quoted(token.Text));
        return std::string(token.Text);
    }

    void SetItemEnd(int line, TItemEnd kind, const std::string& name)
    {
        ItemEndLine_ = line;
        ItemEndKind_ = kind;
        ItemEndName_ = name;
    }

    // Completes the "unexpected ..." message in Read, using what SetItemEnd last stored.
    std::string ItemEndText() const
    {
        switch (ItemEndKind_) {
        case TItemEnd::Header: return "after the header of object '" + ItemEndName_ + "'";
        case TItemEnd::Value: return "after the value of property '" + ItemEndName_ + "'";
        case TItemEnd::ObjectEnd: break;
        }
        return "after the 'end' of object '" + ItemEndName_ + "'";
    }

    void OpenObject(const TToken& keyword)
    {
        const int line = keyword.Line;
        TFormObject object;
        object.Line = line;
        object.Name = PlainName(Lexer_.Next(), line, "an object name after 'object'", "");
        const TToken colon = Lexer_.Next();
        // The whole header has to stand on the line of its 'object' keyword, so name, colon and
        // class are each compared with that line.
        if (colon.Kind != TTokenKind::Colon || colon.Line != line)
            Fail(line, object.Name, "expected ':' after object name '" + object.Name + "'" + Found(colon, line));
        object.ClassName = PlainName(Lexer_.Next(), line, "a class name for object '" + object.Name + "'", object.Name);
        // Checked before the push, so Open_ never holds more than MaxFormNesting objects, the root
        // included.
        if (Open_.size() >= static_cast<std::size_t>(MaxFormNesting))
            Fail(line, object.Name,
                 "object '" + object.Name + "' is nested deeper than " + std::to_string(MaxFormNesting) +
                     " objects");
        // Copies the name, so it has to precede the move into Open_.
        SetItemEnd(line, TItemEnd::Header, object.Name);
        Open_.push_back(std::move(object));
    }

    static bool IsWellFormedPropertyName(std::string_view name)
    {
        // True at the start and after each dot, where a letter must follow. Font.Height passes;
        // Font..Height, Font.1 and Font. fail, the last because the flag is still set at the end.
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
        TFormProperty property;
        property.Name = std::string(nameToken.Text);
        property.Line = nameToken.Line;
        // The reference stays valid to the end of the method because reading a value does not
        // touch Open_.
        TFormObject& owner = Open_.back();
        if (!IsWellFormedPropertyName(nameToken.Text))
            Fail(property.Line, property.Name, "malformed property name " + Quoted(property.Name));
        // Children is filled only when a child's 'end' is read, so a non-empty list means this
        // property comes after one.
        if (!owner.Children.empty())
            Fail(property.Line, property.Name,
                 "property '" + property.Name + "' of object '" + owner.Name +
                     "' must come before its child objects");
        const TToken equals = Lexer_.Next();
        if (equals.Kind != TTokenKind::Equals || equals.Line != property.Line)
            Fail(property.Line, property.Name,
                 "missing '=' after property '" + property.Name + "'" + Found(equals, property.Line));
        property.Value = ReadValue(property.Name, equals.Line);
        // Uses the line where the value ended, not where it began: a long string or a set may run
        // over several lines.
        SetItemEnd(ValueEndLine_, TItemEnd::Value, property.Name);
        owner.Properties.push_back(std::move(property));
    }

    TFormValue ReadValue(const std::string& property, int equalsLine)
    {
        // Only peeked at, so that a missing value is reported on the line of the '=' before the
        // token is consumed. The reference is dead after Next below.
        const TToken& next = Lexer_.Peek();
        const bool isString = next.Kind == TTokenKind::String || next.Kind == TTokenKind::UnterminatedString;
        // Only a long string may start on the line below its '='; anything
        // else there is the next item, and the value was left out.
        if (next.Kind == TTokenKind::EndOfText || (next.Line != equalsLine && !isString) || IsAnyKeyword(next))
            Fail(equalsLine, property, "missing value for property '" + property + "'" + Found(next, equalsLine));

        const TToken token = Lexer_.Next();
        TFormValue value;
        // ValueEndLine_ starts as the value's first line; ReadString and ReadSet move it on when
        // the value continues further down.
        value.Line = ValueEndLine_ = token.Line;
        switch (token.Kind) {
        case TTokenKind::Number:
            value.Value = ParseNumber(token, property);
            break;
        case TTokenKind::String:
        case TTokenKind::UnterminatedString:
            value.Value = ReadString(token, property);
            break;
        case TTokenKind::Name:
            // PlainName is given the token's own line, so of its checks only the one for dots can
            // still fail here.
            value.Value = TFormIdent{PlainName(token, token.Line, "a value for property '" + property + "'", property)};
            if (token.Text.size() > MaxFormValueBytes)
                Fail(token.Line, property, "the value of property '" + property + "' is longer than " + LimitText());
            break;
        case TTokenKind::OpenSet:
            value.Value = ReadSet(token, property);
            break;
        default:
            for (const TUnsupportedOpener& unsupported : UnsupportedOpeners)
                if (token.Text[0] == unsupported.Opener)
                    Fail(token.Line, property,
                         std::string(unsupported.What) + " not supported in property '" + property + "'");
            Fail(token.Line, property,
                 "expected a value for property '" + property + "', found " + Describe(token));
        }
        return value;
    }

    static std::int64_t ParseNumber(const TToken& token, const std::string& property)
    {
        std::string_view digits = token.Text;
        const bool negative = digits.front() == '-';
        if (negative)
            digits.remove_prefix(1);
        // Ends in Fail and so does not return, which is why the checks below need no else.
        const auto bad = [&](const std::string& why) {
            Fail(token.Line, property, why + " " + Quoted(token.Text) + " in property '" + property + "'");
        };
        for (const char c : digits) {
            if (!IsDigit(c)) {
                if (c == '.' || c == 'e' || c == 'E')
                    bad("floating-point numbers are not supported:");
                bad("bad number");
            }
        }
        // Reached with no digits only for a lone '-', as any other number token starts with a
        // digit.
        if (digits.empty())
            bad("bad number");
        // Magnitudes are gathered unsigned so that the most negative value,
        // whose magnitude has no positive int64, is read like any other.
        constexpr std::uint64_t maxPositive = std::numeric_limits<std::int64_t>::max();
        // One more is allowed on the negative side: 9223372036854775808 against
        // 9223372036854775807.
        const std::uint64_t limit = negative ? maxPositive + 1 : maxPositive;
        std::uint64_t magnitude = 0;
        for (const char c : digits) {
            const auto digit = static_cast<std::uint64_t>(c - '0');
            // Tests before multiplying, so magnitude cannot overflow. With 922337203685477580
            // gathered and an 8 to come, the positive bound is (limit - 8) / 10 =
            // 922337203685477579 and the number is refused; the negative bound is
            // 922337203685477580 and it is accepted.
            if (magnitude > (limit - digit) / 10)
                bad("number out of the 64-bit range:");
            magnitude = magnitude * 10 + digit;
        }
        if (!negative)
            return static_cast<std::int64_t>(magnitude);
        // Only a negative number gets here, and at the limit its magnitude does not fit in int64,
        // so negating it is not an option.
        if (magnitude == limit)
            return std::numeric_limits<std::int64_t>::min();
        return -static_cast<std::int64_t>(magnitude);
    }

    // Joins pieces linked by '+' into one text. The '+' must stand on the line of the piece before
    // it, while the next piece may be on a later line.
    std::string ReadString(TToken token, const std::string& property)
    {
        std::string text;
        for (;;) {
            if (token.Kind == TTokenKind::UnterminatedString)
                Fail(token.Line, property, "unterminated string in property '" + property + "'");
            DecodeString(token, property, text);
            // Updated for each piece, so the value ends on the line of the last one.
            ValueEndLine_ = token.Line;
            const TToken& plus = Lexer_.Peek();
            if (plus.Kind != TTokenKind::Plus || plus.Line != token.Line)
                return text;
            Lexer_.Next();
            token = Lexer_.Next();
            if (token.Kind != TTokenKind::String && token.Kind != TTokenKind::UnterminatedString)
                Fail(token.Line, property,
                     "expected a string after '+' in property '" + property + "', found " + Describe(token));
        }
    }

    static void Append(std::string& text, std::string_view bytes, const TToken& token, const std::string& property)
    {
        // text never exceeds the limit, as it grows only here, so the subtraction cannot wrap.
        // Pieces joined by '+' share one text and therefore one limit.
        if (bytes.size() > MaxFormValueBytes - text.size())
            Fail(token.Line, property, "the value of property '" + property + "' is longer than " + LimitText());
        text.append(bytes);
    }

    // Decodes in one pass and appends to what earlier pieces left in text. 'it''s'#33 becomes
    // it's! this way.
    static void DecodeString(const TToken& token, const std::string& property, std::string& text)
    {
        const std::string_view raw = token.Text;
        std::size_t pos = 0;
        while (pos < raw.size()) {
            if (raw[pos] == '#') {
                pos = DecodeCharacterCode(token, pos, property, text);
                continue;
            }
            // A quoted part; the lexer has made sure it is closed on this line.
            ++pos;
            for (;;) {
                // Mirrors ScanString: the first quote of a pair is skipped and the second is
                // copied as an ordinary character. Both methods must agree on this, or pos could
                // run past the token.
                if (raw[pos] == '\'') {
                    ++pos;
                    if (pos == raw.size() || raw[pos] != '\'')
                        break;
                }
                const std::size_t length = Utf8SequenceLength(raw, pos);
                if (length == 0)
                    Fail(token.Line, property, "the string in property '" + property + "' is not valid UTF-8");
                Append(text, raw.substr(pos, length), token, property);
                pos += length;
            }
        }
    }

    // Reads #nnn or #$hh at raw[pos] and returns the position after it.
    static std::size_t DecodeCharacterCode(const TToken& token, std::size_t pos, const std::string& property,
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
                // Before each step code is at most 0x10FFFF, and sixteen times that plus 15 still
                // fits in 32 bits.
                tooLarge = code > MaxCodePoint;
            }
            ++pos;
        }
        const std::string written = Quoted(raw.substr(start, pos - start));
        // Covers both a bare '#' and '#$' with no hex digits after it.
        if (pos == digitsStart)
            Fail(token.Line, property, "'#' without a character code in property '" + property + "'");
        if (tooLarge)
            Fail(token.Line, property,
                 "character code " + written + " in property '" + property + "' is above U+10FFFF");
        if (code >= FirstSurrogate && code <= LastSurrogate)
            Fail(token.Line, property,
                 "character code " + written + " in property '" + property + "' is a UTF-16 surrogate");
        std::string encoded;
        AppendUtf8(encoded, code);
        Append(text, encoded, token, property);
        return pos;
    }

    TFormSet ReadSet(const TToken& open, const std::string& property)
    {
        TFormSet set;
        std::size_t bytes = 0;
        TToken token = Lexer_.Next();
        // Captures token by reference, so it describes the one current at the time of the call. At
        // the end of the text it names the line of the '[' instead, where the set was opened.
        const auto expected = [&](const std::string& what) {
            if (token.Kind == TTokenKind::EndOfText)
                Fail(open.Line, property, "unterminated set in property '" + property + "'");
            Fail(token.Line, property,
                 "expected " + what + " in the set of property '" + property + "', found " + Describe(token));
        };
        // An empty set, [], skips the loop and gives no items. Inside the loop a name is required
        // after each comma, so [akLeft,] is an error.
        if (token.Kind != TTokenKind::CloseSet) {
            for (;;) {
                if (token.Kind != TTokenKind::Name || IsAnyKeyword(token))
                    expected("a name");
                if (token.Text.find('.') != std::string_view::npos)
                    Fail(token.Line, property,
                         "expected a name in the set of property '" + property + "', found dotted name " +
                             Quoted(token.Text));
                // The limit covers the names together, without commas or spaces: [akLeft, akTop]
                // counts 6 + 5 = 11 bytes. bytes never passes the limit, so the subtraction cannot
                // wrap.
                if (token.Text.size() > MaxFormValueBytes - bytes)
                    Fail(token.Line, property, "the set of property '" + property + "' is longer than " + LimitText());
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
        // A set may spread over several lines, so it ends on the line of its ']'.
        ValueEndLine_ = token.Line;
        return set;
    }

    TFormLexer Lexer_;
    // The objects whose 'end' is still to come, outermost first: an explicit
    // stack keeps deep nesting off the call stack.
    std::vector<TFormObject> Open_;
    // Zero matches no token, as lines count from 1, so nothing is refused before the first header
    // is complete.
    int ItemEndLine_ = 0;
    TItemEnd ItemEndKind_ = TItemEnd::Header;
    std::string ItemEndName_;
    int ValueEndLine_ = 0;
};

} // namespace

TFormObject ReadFormStream(std::string_view text)
{
    return TFormParser(text).Read();
}

} // namespace Vcl
