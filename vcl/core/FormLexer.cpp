/*
 * Splits the text of a form layout into tokens, one for each call of Scan(). A call skips white
 * space, chooses the kind of token by its first character and moves the position past its end.
 * Malformed input raises no error here: an open string or a stray character comes back as a kind
 * of its own. Shown(), Quoted() and Describe() put a token into words for messages.
 */
#include "vcl/core/FormLexer.h"

#include "vcl/core/Utf8.h"

#include <algorithm>

namespace Vcl {

namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Folds ASCII letters only, whatever the locale, so END matches end.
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

// The length picks the candidates, so a name of any other length is turned away without comparing
// a letter.
TKeyword KeywordOf(std::string_view name)
{
    switch (name.size()) {
    case 3: return SameTextAscii(name, "end") ? TKeyword::End : TKeyword::None;
    case 6:
        if (SameTextAscii(name, "object"))
            return TKeyword::Object;
        return SameTextAscii(name, "inline") ? TKeyword::Inline : TKeyword::None;
    case 9: return SameTextAscii(name, "inherited") ? TKeyword::Inherited : TKeyword::None;
    default: return TKeyword::None;
    }
}

TTokenKind PunctuationKind(char c)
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

} // namespace

std::string Shown(std::string_view text)
{
    std::string shown;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = Utf8SequenceLength(text, pos);
        // A byte that is not UTF-8 has length 0 but is shown as one '?', hence the count of at
        // least 1. The dots come on top of the limit.
        if (shown.size() + std::max<std::size_t>(length, 1) > MostShownBytes) {
            shown += "...";
            break;
        }
        // ASCII control characters and broken bytes become one '?' each, which keeps a message on
        // one line and valid as UTF-8.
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

std::string Describe(const TFormToken& token)
{
    switch (token.Kind) {
    case TTokenKind::EndOfText: return "the end of the text";
    case TTokenKind::String: return "string " + Shown(token.Text);
    case TTokenKind::UnterminatedString: return "unterminated string";
    case TTokenKind::Other: {
        // Text[0] exists because Scan() takes at least one byte for such a token.
        const unsigned char c = Byte(token.Text[0]);
        if (c < 0x20 || c == 0x7F)
            return "character #" + std::to_string(c);
        if (c >= 0x80 && Utf8SequenceLength(token.Text, 0) == 0)
            return "byte #" + std::to_string(c) + " (not UTF-8)";
        return Quoted(token.Text);
    }
    default: return Quoted(token.Text);
    }
}

TFormLexer::TFormLexer(std::string_view text) : Text_(text)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (Text_.substr(0, bom.size()) == bom)
        Pos_ = bom.size();
}

TFormToken TFormLexer::Scan()
{
    SkipSpace();
    TFormToken token;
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
        // One pass finds the end of the name and tells whether it holds a dot. A dotted name such
        // as Form1.end is not looked up as a keyword.
        token.Dotted = (SkipWhile(ccLetter | ccDigit | ccDot) & ccDot) != 0;
        token.Text = Text_.substr(start, Pos_ - start);
        if (!token.Dotted)
            token.Keyword = KeywordOf(token.Text);
        return token;
    }
    // Takes the whole run without checking it: -12, 1.5 and 12abc are one Number each, and so is a
    // minus on its own.
    if (IsDigit(c) || c == '-') {
        token.Kind = TTokenKind::Number;
        ++Pos_;
        SkipWhile(ccLetter | ccDigit | ccDot);
    } else if (c == '\'' || c == '#') {
        token.Kind = ScanString();
    } else {
        token.Kind = PunctuationKind(c);
        // A stray character is taken whole where it is UTF-8 and as a single byte where it is not,
        // so the position always moves on.
        Pos_ += token.Kind == TTokenKind::Other ? std::max<std::size_t>(Utf8SequenceLength(Text_, Pos_), 1) : 1;
    }
    token.Text = Text_.substr(start, Pos_ - start);
    return token;
}

// The loops over the text work on locals: the members they would otherwise go
// through are read and written once per token.
void TFormLexer::SkipSpace()
{
    const char* const text = Text_.data();
    const std::size_t size = Text_.size();
    std::size_t pos = Pos_;
    int line = Line_;
    for (; pos < size; ++pos) {
        const char c = text[pos];
        if (c == ' ' || c == '\t')
            continue;
        // LF, CRLF and a lone CR each end a line.
        if (c == '\n' || (c == '\r' && !(pos + 1 < size && text[pos + 1] == '\n')))
            ++line;
        else if (c != '\r')
            break;
    }
    Pos_ = pos;
    Line_ = line;
}

// Returns the classes of all the bytes skipped, or'ed together.
std::uint8_t TFormLexer::SkipWhile(std::uint8_t classes)
{
    const char* const text = Text_.data();
    const std::size_t size = Text_.size();
    std::size_t pos = Pos_;
    std::uint8_t seen = 0;
    for (; pos < size; ++pos) {
        // Byte() matters here: a plain char may be negative and would index before the table.
        const std::uint8_t here = CharClasses[Byte(text[pos])];
        if ((here & classes) == 0)
            break;
        seen |= here;
    }
    Pos_ = pos;
    return seen;
}

// Finds the end of quoted parts and #nnn codes written back to back; decoding
// them is left to the parser.
TTokenKind TFormLexer::ScanString()
{
    // 'ab'#13#10'cd' is a single token. Each turn passes at least the # or the opening quote, so
    // the loop ends.
    while (At('\'') || At('#')) {
        if (At('#')) {
            ++Pos_;
            // #$41 is read as hexadecimal and #65 as decimal; a # with no digits after it passes
            // here too.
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

// Moves past the quoted part at Pos_ and says whether it is closed on its line.
bool TFormLexer::SkipQuoted()
{
    const char* const text = Text_.data();
    const std::size_t size = Text_.size();
    std::size_t pos = Pos_ + 1;
    for (;;) {
        // Stops in front of the line break, so that SkipSpace() still counts the line.
        if (pos == size || text[pos] == '\r' || text[pos] == '\n') {
            Pos_ = pos;
            return false;
        }
        if (text[pos] == '\'') {
            ++pos;
            // Two quotes in a row stand for a quote inside the part, so 'it''s' is passed as a
            // whole; a single one closes it.
            if (pos == size || text[pos] != '\'')
                break;
        }
        ++pos;
    }
    Pos_ = pos;
    return true;
}

} // namespace Vcl
