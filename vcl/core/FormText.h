#pragma once
// The component library's text form format, as the program's layouts are
// written in it:
//
//   object Form1: TForm1
//     Left = 351
//     Caption = 'Form1'
//     Font.Height = -11
//     object Edit1: TEdit
//       Text = '1112323234124124'
//     end
//   end
//
// Parsing only turns text into a tree; it knows nothing of components.
// Streaming the tree into components is the reader's job (FormReader.h).
// Inside: FormLexer splits the text into tokens, FormParser builds the tree.

#include "vcl/core/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Vcl {

// A layout that cannot be used. Line is 1-based; Name is the name the error is
// about (a property, class or token), possibly empty.
class EFormError : public Exception {
public:
    EFormError(int line, std::string name, const std::string& message);
    int Line() const { return Line_; }
    const std::string& Name() const { return Name_; }

private:
    int Line_;
    std::string Name_;
};

// The text is not a well-formed layout.
class EParserError : public EFormError {
public:
    using EFormError::EFormError;
};

// The text is well formed but names something the program does not have.
class EReadError : public EFormError {
public:
    using EFormError::EFormError;
};

struct TFormIdent { // clBtnFace, True, DEFAULT_CHARSET
    std::string Name;
    friend bool operator==(const TFormIdent&, const TFormIdent&) = default;
};
struct TFormSet { // [fsBold, fsItalic]
    std::vector<std::string> Items;
    friend bool operator==(const TFormSet&, const TFormSet&) = default;
};

struct TFormValue {
    // std::string holds a quoted string with '' and #nnn already decoded
    // (#nnn above 127 is stored as its UTF-8 bytes).
    std::variant<std::int64_t, std::string, TFormIdent, TFormSet> Value;
    int Line = 0;
};

struct TFormProperty {
    std::string Name; // dotted names stay whole: "Font.Height"
    TFormValue Value;
    int Line = 0;
};

struct TFormObject {
    std::string Name; // "Form1"
    std::string ClassName; // "TForm1"
    int Line = 0;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;
};

// Limits that keep hostile input from exhausting the stack or memory.
// MostFormNesting counts the root object. A value's size is the bytes of a
// decoded string (all its '+' parts), of an identifier, or of a set's item
// names together; exactly MostFormValueBytes is still read.
constexpr int MostFormNesting = 32;
constexpr std::size_t MostFormValueBytes = 64 * 1024;

// Throws EParserError naming the line for every malformed input. Besides the
// malformed, it rejects what our layouts never use: floats, binary data {...},
// lists (...), collections <...>, $hex numbers, 'inherited' and 'inline'
// blocks, and text inside quotes that is not UTF-8. A string may start on the
// line below its '=' and continue on later lines after a trailing '+';
// everything else about a property, and an object's header, stays on one line.
TFormObject ParseFormText(std::string_view text);

} // namespace Vcl
