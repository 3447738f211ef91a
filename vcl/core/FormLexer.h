#pragma once
// The tokens of the text form format (FormText.h), and how a token reads in
// an error message. The lexer never throws: a malformed token comes back as a
// token of its own so that the parser, which knows what was being read, can
// say where it belongs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vcl {

// What each byte can be, looked up once per byte while the text is scanned.
enum TCharClass : std::uint8_t {
    ccLetter = 1, // A-Z a-z _
    ccDigit = 2,
    ccHexLetter = 4, // A-F a-f
    ccDot = 8,
};

inline constexpr std::array<std::uint8_t, 256> CharClasses = [] {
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

inline bool HasClass(char c, std::uint8_t mask) { return (CharClasses[static_cast<unsigned char>(c)] & mask) != 0; }
inline bool IsLetter(char c) { return HasClass(c, ccLetter); }
inline bool IsDigit(char c) { return HasClass(c, ccDigit); }
inline bool IsHexDigit(char c) { return HasClass(c, ccDigit | ccHexLetter); }

enum class TTokenKind {
    EndOfText,
    Name, // Form1, Font.Height, clBtnFace: letters, digits, '_' and '.'
    Number, // -11 and anything glued to it, checked by the parser
    String, // 'abc'#39'def' as written, quotes included
    UnterminatedString,
    Equals,
    Colon,
    Plus,
    Comma,
    OpenSet,
    CloseSet,
    Other, // one character (or UTF-8 sequence) the format has no use for
};

// The words of the format, in any case. A name token is told apart once, when
// it is scanned, since the parser asks about most names more than once.
enum class TKeyword : std::uint8_t { None, Object, End, Inherited, Inline };

struct TFormToken {
    TTokenKind Kind = TTokenKind::EndOfText;
    TKeyword Keyword = TKeyword::None;
    bool Dotted = false; // a name with a '.' in it
    int Line = 1;
    std::string_view Text;
};

// How much of a hostile token an error message quotes.
constexpr std::size_t MostShownBytes = 40;

// Text for a message: cut short, and with anything that is not printable
// UTF-8 replaced, so a hostile token cannot garble the message.
std::string Shown(std::string_view text);
std::string Quoted(std::string_view text); // Shown, in single quotes

// "the end of the text", "string 'abc'", "'Left'", "character #1" ...
std::string Describe(const TFormToken& token);

class TFormLexer {
public:
    explicit TFormLexer(std::string_view text);

    const TFormToken& Peek()
    {
        if (!HasPeeked_) {
            Peeked_ = Scan();
            HasPeeked_ = true;
        }
        return Peeked_;
    }

    TFormToken Next()
    {
        if (HasPeeked_) {
            HasPeeked_ = false;
            return Peeked_;
        }
        return Scan();
    }

private:
    TFormToken Scan();
    void SkipSpace();
    std::uint8_t SkipWhile(std::uint8_t classes);
    TTokenKind ScanString();
    bool SkipQuoted();
    bool At(char c) const { return Pos_ < Text_.size() && Text_[Pos_] == c; }

    std::string_view Text_;
    std::size_t Pos_ = 0;
    int Line_ = 1;
    int LastLine_ = 1;
    TFormToken Peeked_;
    bool HasPeeked_ = false;
};

} // namespace Vcl
