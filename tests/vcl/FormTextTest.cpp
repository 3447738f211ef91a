/*
 * Checks the parser that turns layout text into a tree of objects, properties and values, or into
 * an error with a line and a name. Accepted sample text goes through ParseFormText() and Dump(),
 * which prints names, values and line numbers as one string to compare. Rejected text sits mostly
 * in tables of broken layouts, grouped by the part of the grammar at fault, which one
 * parameterised test runs. The last tests build text of a computed size to check the limits on
 * nesting and on the bytes of a value, on both sides of each limit.
 */
#include "vcl/core/FormText.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

using Vcl::EParserError;
using Vcl::MostFormNesting;
using Vcl::MostFormValueBytes;
using Vcl::ParseFormText;
using Vcl::TFormObject;
using Vcl::TFormValue;

namespace {

using TestSupport::PrintTo; // a table row prints as its name

// Bytes outside printable ASCII are written as \xNN so that expected trees
// show exactly which bytes a string decodes to.
std::string StringText(const std::string& text)
{
    std::string out = "'";
    for (const char c : text) {
        // Where char is signed, the byte 0xC3 would be negative: it would pass as below 0x20 and
        // print as FFFFFFC3. The cast keeps it at 195.
        const auto byte = static_cast<unsigned char>(c);
        // The quote and the backslash are escaped too, so a decoded quote cannot be taken for the
        // end of the string, nor a decoded backslash for an escape: it's comes out as 'it\x27s'.
        if (byte < 0x20 || byte >= 0x7F || c == '\'' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "'";
}

// Gives each kind of value its own look, so that a number, the string '96' and a name cannot be
// confused in a dumped tree.
std::string ValueText(const TFormValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return StringText(v);
            } else if constexpr (std::is_same_v<T, Vcl::TFormIdent>) {
                return "ident " + v.Name;
            } else {
                // What remains is the set. It is reached without a type test, so a further kind of
                // value would have to have Items too or this would not compile.
                std::string out = "[";
                // A length above 1 means that something follows the opening bracket, so the comma
                // goes before each item but the first; an empty set gives [].
                for (const std::string& item : v.Items)
                    out += (out.size() > 1 ? ", " : "") + item;
                return out + "]";
            }
        },
        value.Value);
}

// One line per object and property, "@line" after each; a value that starts
// on a later line than its property shows that line after a '/'.
void Dump(const TFormObject& object, const std::string& indent, std::string& out)
{
    out += indent + object.Name + ": " + object.ClassName + " @" + std::to_string(object.Line) + "\n";
    for (const Vcl::TFormProperty& property : object.Properties) {
        out += indent + "  " + property.Name + " = " + ValueText(property.Value) + " @" + std::to_string(property.Line);
        if (property.Value.Line != property.Line)
            out += "/" + std::to_string(property.Value.Line);
        out += "\n";
    }
    for (const TFormObject& child : object.Children)
        Dump(child, indent + "  ", out);
}

std::string Dump(const TFormObject& object)
{
    std::string out;
    Dump(object, "", out);
    return out;
}

// Resembles the program's main window: fonts, a set, negative numbers,
// strings with '' and #nnn, a string continued over lines, nesting.
const std::string SampleLayout = R"(object Form1: TForm1
  Left = 351
  Top = 204
  Width = 1045
  Height = 644
  Caption = 'Form1'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Edit1: TEdit
    Left = 16
    Top = -8
    TabOrder = 0
    Text = '1112323234124124'
  end
  object Label1: TLabel
    Caption = 'It''s '#39'quoted'#39', caf'#233' '#8364#$1F600
    Hint =
      'spans ' +
      'two lines'
    Font.Style = [fsBold, fsItalic]
  end
  object Panel1: TPanel
    Align = alBottom
    object Button1: TButton
      Caption = 'Go'
      OnClick = Button1Click
    end
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 30
    OnTimer = Timer1Timer
  end
end
)";

// Must follow SampleLayout line by line: Label1 is on 21 because the end of Edit1 takes 20, and
// Font.Style on 26 because Hint covers 23 to 25. In the caption, '' and #39 both become the byte
// 27, #233 becomes C3 A9, #8364 becomes E2 82 AC and #$1F600 becomes F0 9F 98 80, which are their
// UTF-8 forms.
const std::string SampleTree = R"(Form1: TForm1 @1
  Left = 351 @2
  Top = 204 @3
  Width = 1045 @4
  Height = 644 @5
  Caption = 'Form1' @6
  Color = ident clBtnFace @7
  Font.Charset = ident DEFAULT_CHARSET @8
  Font.Color = ident clWindowText @9
  Font.Height = -11 @10
  Font.Name = 'MS Sans Serif' @11
  Font.Style = [] @12
  PixelsPerInch = 96 @13
  TextHeight = 13 @14
  Edit1: TEdit @15
    Left = 16 @16
    Top = -8 @17
    TabOrder = 0 @18
    Text = '1112323234124124' @19
  Label1: TLabel @21
    Caption = 'It\x27s \x27quoted\x27, caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80' @22
    Hint = 'spans two lines' @23/24
    Font.Style = [fsBold, fsItalic] @26
  Panel1: TPanel @28
    Align = ident alBottom @29
    Button1: TButton @30
      Caption = 'Go' @31
      OnClick = ident Button1Click @32
  Timer1: TTimer @35
    Enabled = ident False @36
    Interval = 30 @37
    OnTimer = ident Timer1Timer @38
)";

TEST(FormText, ReadsALayoutIntoItsTree) { EXPECT_EQ(Dump(ParseFormText(SampleLayout)), SampleTree); }

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on after the inserted text. Turning a line feed into a carriage return and
    // line feed would otherwise find the new line feed again and again.
    for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
    return text;
}

TEST(FormText, LineEndingsTabsAndByteOrderMarkKeepTheSameLines)
{
    const std::string windows = ReplaceAll(SampleLayout, "\n", "\r\n");
    EXPECT_EQ(Dump(ParseFormText(windows)), SampleTree);
    EXPECT_EQ(Dump(ParseFormText(ReplaceAll(SampleLayout, "\n", "\r"))), SampleTree);
    // Two spaces in a row occur in SampleLayout just as indentation, so the exchange leaves its
    // strings as they were.
    EXPECT_EQ(Dump(ParseFormText(ReplaceAll(SampleLayout, "  ", "\t"))), SampleTree);
    // The three bytes are the UTF-8 byte order mark, which must be skipped and must not hide the
    // first object keyword.
    EXPECT_EQ(Dump(ParseFormText("\xEF\xBB\xBF" + windows)), SampleTree);
}

TEST(FormText, KeywordsIgnoreCase)
{
    const TFormObject form = ParseFormText("OBJECT Form1: TForm1\n  Object Edit1: TEdit\n  End\nEND");
    EXPECT_EQ(Dump(form), "Form1: TForm1 @1\n  Edit1: TEdit @2\n");
}

// Wraps the written value as property P of a small object and gives back a copy of the parsed
// value, which outlives the tree it came from. A value that spills into a second property fails
// the size check.
TFormValue ReadValue(const std::string& written)
{
    const TFormObject form = ParseFormText("object A: TA\n  P = " + written + "\nend\n");
    EXPECT_EQ(form.Properties.size(), 1u);
    return form.Properties.at(0).Value;
}

TEST(FormText, IntegersCoverTheWholeInt64Range)
{
    EXPECT_EQ(std::get<std::int64_t>(ReadValue("9223372036854775807").Value), std::numeric_limits<std::int64_t>::max());
    // The digits alone, 9223372036854775808, are one more than the highest positive value, so the
    // sign has to be taken into account before the range is judged.
    EXPECT_EQ(std::get<std::int64_t>(ReadValue("-9223372036854775808").Value),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(std::get<std::int64_t>(ReadValue("-0").Value), 0);
    EXPECT_EQ(std::get<std::int64_t>(ReadValue("007").Value), 7);
}

struct TStringCase {
    const char* Name;
    std::string Written;
    // The bytes expected, in UTF-8. A std::string holds the zero byte that #0 decodes to, which a
    // plain C string could not.
    std::string Decoded;
};

class StringValue : public testing::TestWithParam<TStringCase> {};

TEST_P(StringValue, DecodesToTheseBytes)
{
    // Both sides go through StringText(), so a failure prints the differing bytes as escapes.
    // std::get throws if the value was read as some other kind.
    EXPECT_EQ(StringText(std::get<std::string>(ReadValue(GetParam().Written).Value)), StringText(GetParam().Decoded))
        << GetParam().Written;
}

// The codes come in pairs on either side of a change in UTF-8 length: 127 and 128, 2047 and 2048,
// 65535 and 65536. 55295 and 57344 are the neighbours of the surrogate range, and 1114111 is
// U+10FFFF, the highest code. Within quotes two quotes stand for one, so '''' is an opening quote,
// one quote character and a closing quote.
INSTANTIATE_TEST_SUITE_P(
    FormText, StringValue,
    testing::Values(TStringCase{"Empty", "''", ""}, TStringCase{"DoubledQuote", "''''", "'"},
                    TStringCase{"DoubledQuotesInside", "'a''b'''", "a'b'"}, TStringCase{"DecimalCode", "#39", "'"},
                    TStringCase{"HexadecimalCodes", "#$41#$62", "Ab"},
                    TStringCase{"CodeZero", "#0", std::string(1, '\0')},
                    TStringCase{"OneAndTwoByteCodes", "#127#128", "\x7F\xC2\x80"},
                    TStringCase{"TwoAndThreeByteCodes", "#2047#2048", "\xDF\xBF\xE0\xA0\x80"},
                    TStringCase{"CodesAroundTheSurrogates", "#55295#57344", "\xED\x9F\xBF\xEE\x80\x80"},
                    TStringCase{"ThreeAndFourByteCodes", "#65535#65536", "\xEF\xBF\xBF\xF0\x90\x80\x80"},
                    TStringCase{"HighestCode", "#1114111", "\xF4\x8F\xBF\xBF"},
                    TStringCase{"LeadingZeros", "#0000065", "A"},
                    TStringCase{"Utf8Quoted", "'caf\xC3\xA9'", "caf\xC3\xA9"},
                    TStringCase{"QuotesAndCodesMixed", "'\xC3\xA9''\xE2\x82\xAC'''#33''''", "\xC3\xA9'\xE2\x82\xAC'!'"},
                    TStringCase{"ControlCodesBetweenQuotes", "'ab'#13#10'cd'#9''", "ab\r\ncd\t"},
                    TStringCase{"TabInsideQuotes", "'tab\there'", "tab\there"},
                    TStringCase{"Concatenation", "'a' + 'b' + #33", "ab!"},
                    TStringCase{"ConcatenationOverLines", "'a' +\n\n   'b' +\r\n'c'", "abc"}),
    TestSupport::CaseName);

struct TBrokenCase {
    const char* Name;
    std::string Text;
    int Line;
    // Empty where no name can be blamed, as for an empty text; otherwise the object, property or
    // piece of text at fault.
    std::string ErrorName;
    std::string Message; // the part after "line N: " must contain this
};

class BrokenLayout : public testing::TestWithParam<TBrokenCase> {};

TEST_P(BrokenLayout, IsAParserErrorNamingTheLine)
{
    const TBrokenCase& broken = GetParam();
    try {
        ParseFormText(broken.Text);
        FAIL() << "read without an error";
    } catch (const EParserError& error) {
        EXPECT_EQ(error.Line(), broken.Line) << error.what();
        EXPECT_EQ(error.Name(), broken.ErrorName) << error.what();
        const std::string prefix = "line " + std::to_string(broken.Line) + ": ";
        const std::string message = error.what();
        EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
        // The search starts behind the prefix, so an expected part cannot be found in the line
        // number.
        EXPECT_NE(message.find(broken.Message, prefix.size()), std::string::npos) << message;
    }
}

// Wraps lines into the body of one object on line 1, so they start on line 2.
std::string InObject(const std::string& body) { return "object A: TA\n" + body + "\nend\n"; }

// A text that ends too early is blamed on the last line with something on it: MissingEnd gives 2
// although a blank line follows. In MissingInnerEnd the single end closes Edit1, so the object
// left open is Form1. A header must stay on one line, and an end must have its line to itself.
// NulByte passes the length 3, because the literal would otherwise be cut at its zero byte.
INSTANTIATE_TEST_SUITE_P(
    Structure, BrokenLayout,
    testing::Values(
        TBrokenCase{"Empty", "", 1, "", "the text is empty; expected 'object'"},
        TBrokenCase{"OnlyWhiteSpace", " \t\r\n\n", 1, "", "the text is empty"},
        TBrokenCase{"PropertyFirst", "Left = 1\n", 1, "Left", "expected 'object', found 'Left'"},
        TBrokenCase{"EndFirst", "\n\nend\n", 3, "end", "expected 'object', found 'end'"},
        TBrokenCase{"InheritedRoot", "inherited Form1: TForm1\nend\n", 1, "inherited",
                    "'inherited' blocks are not supported"},
        TBrokenCase{"InlineChild", InObject("  inline Frame1: TFrame1\n  end"), 2, "inline",
                    "'inline' blocks are not supported"},
        TBrokenCase{"NoObjectName", "object : TForm1\nend\n", 1, "",
                    "expected an object name after 'object', found ':'"},
        TBrokenCase{"KeywordAsObjectName", "object end: TForm1\nend\n", 1, "",
                    "expected an object name after 'object', found 'end'"},
        TBrokenCase{"NoColon", "object Form1 TForm1\nend\n", 1, "Form1",
                    "expected ':' after object name 'Form1', found 'TForm1'"},
        TBrokenCase{"HeaderOverTwoLines", "object Form1\n  : TForm1\nend\n", 1, "Form1",
                    "expected ':' after object name 'Form1'"},
        TBrokenCase{"NoClassName", "object Form1:\n  Left = 1\nend\n", 1, "Form1",
                    "expected a class name for object 'Form1'"},
        TBrokenCase{"DottedClassName", "object Form1: Unit1.TForm1\nend\n", 1, "Unit1.TForm1",
                    "found dotted name 'Unit1.TForm1'"},
        TBrokenCase{"IndexAfterHeader", "object Form1: TForm1 [0]\nend\n", 1, "[",
                    "unexpected '[' after the header of object 'Form1'"},
        TBrokenCase{"MissingEnd", "object Form1: TForm1\n  Left = 1\n\n", 2, "Form1",
                    "the text ends before the 'end' of object 'Form1' (line 1)"},
        TBrokenCase{"MissingInnerEnd", "object Form1: TForm1\n  object Edit1: TEdit\n    Text = 'x'\nend\n", 4, "Form1",
                    "the text ends before the 'end' of object 'Form1'"},
        TBrokenCase{"StrayEnd", "object Form1: TForm1\nend\nend\n", 3, "end",
                    "stray 'end' after the end of the root object 'Form1' (line 1)"},
        TBrokenCase{"SecondRoot", "object A: TA\nend\nobject B: TB\nend\n", 3, "object",
                    "unexpected 'object' after the end of the root object 'A'"},
        TBrokenCase{"GarbageAfterRoot", "object A: TA\nend\n\n  xyz\n", 4, "xyz", "unexpected 'xyz'"},
        TBrokenCase{"TwoEndsOnALine", InObject("  object B: TB\n  end end"), 3, "end",
                    "unexpected 'end' after the 'end' of object 'B'"},
        TBrokenCase{"PropertyAfterChildren", InObject("  object B: TB\n  end\n  Left = 1"), 4, "Left",
                    "property 'Left' of object 'A' must come before its child objects"},
        TBrokenCase{"UnknownCharacter", InObject("  @Left = 1"), 2, "@", "unexpected '@' in object 'A'"},
        TBrokenCase{"LineComment", InObject("  // note"), 2, "/", "unexpected '/' in object 'A'"},
        TBrokenCase{"ControlCharacter", InObject("  \x01"), 2, "\x01", "unexpected character #1 in object 'A'"},
        TBrokenCase{"NulByte", InObject(std::string("  \0", 3)), 2, std::string(1, '\0'), "unexpected character #0"},
        TBrokenCase{"ByteThatIsNotUtf8", InObject("  \xFF"), 2, "\xFF", "unexpected byte #255 (not UTF-8)"},
        TBrokenCase{"StringInPlaceOfAProperty", InObject("  'Left' = 1"), 2, "'Left'",
                    "unexpected string 'Left' in object 'A'"}),
    TestSupport::CaseName);

// Left and its equals sign must share a line, while the value may start on a later one, as Hint
// does in SampleLayout. Even so, Left = followed by Top = 2 is a missing value and not the name
// Top. The error carries the property's name, except where another piece of text is at fault: the
// second property on a line, a stray end or a dotted name.
INSTANTIATE_TEST_SUITE_P(
    Properties, BrokenLayout,
    testing::Values(
        TBrokenCase{"MissingEquals", InObject("  Left 1"), 2, "Left", "missing '=' after property 'Left', found '1'"},
        TBrokenCase{"EqualsOnTheNextLine", InObject("  Left\n  = 1"), 2, "Left", "missing '=' after property 'Left'"},
        TBrokenCase{"PascalAssignment", InObject("  Left := 1"), 2, "Left", "found ':'"},
        TBrokenCase{"DoubledDot", InObject("  Font..Height = 1"), 2, "Font..Height",
                    "malformed property name 'Font..Height'"},
        TBrokenCase{"TrailingDot", InObject("  Font. = 1"), 2, "Font.", "malformed property name 'Font.'"},
        TBrokenCase{"PartStartingWithADigit", InObject("  Font.1 = 1"), 2, "Font.1", "malformed property name"},
        TBrokenCase{"MissingValue", InObject("  Left =\n  Top = 2"), 2, "Left", "missing value for property 'Left'"},
        TBrokenCase{"MissingValueAtTheEnd", "object A: TA\n  Left =", 2, "Left", "missing value for property 'Left'"},
        TBrokenCase{"KeywordAsValue", "object A: TA\n  Left = end\n", 2, "Left",
                    "missing value for property 'Left', found 'end'"},
        TBrokenCase{"TwoPropertiesOnALine", InObject("  Left = 1 Top = 2"), 2, "Top",
                    "unexpected 'Top' after the value of property 'Left'"},
        TBrokenCase{"EndOnAValuesLine", "object A: TA\n  Left = 1 end\n", 2, "end",
                    "unexpected 'end' after the value of property 'Left'"},
        TBrokenCase{"DottedIdentifier", InObject("  ActiveControl = Form1.Edit1"), 2, "Form1.Edit1",
                    "expected a value for property 'ActiveControl', found dotted name 'Form1.Edit1'"},
        TBrokenCase{"TypographicQuotes", InObject("  Caption = \xE2\x80\x9CHi\xE2\x80\x9D"), 2, "Caption",
                    "expected a value for property 'Caption', found '\xE2\x80\x9C'"},
        TBrokenCase{"HexadecimalNumber", InObject("  Color = $FF00"), 2, "Color",
                    "hexadecimal numbers are not supported in property 'Color'"},
        TBrokenCase{"BinaryData", InObject("  Picture.Data = {\n    0A0B}"), 2, "Picture.Data",
                    "binary data ({...}) is not supported in property 'Picture.Data'"},
        TBrokenCase{"List", InObject("  Lines.Strings = (\n    'a')"), 2, "Lines.Strings",
                    "lists ((...)) are not supported"},
        TBrokenCase{"Collection", InObject("  Items = <\n    item\n    end>"), 2, "Items",
                    "collections (<...>) are not supported"}),
    TestSupport::CaseName);

// Two rows miss the range by one: 9223372036854775808 is above the highest value and
// -9223372036854775809 below the lowest. The minus must touch its digits and a plus is not
// accepted. For 5000 nines the message must quote a shortened number, so its length does not grow
// with the input.
INSTANTIATE_TEST_SUITE_P(
    Numbers, BrokenLayout,
    testing::Values(
        TBrokenCase{"LettersAfterDigits", InObject("  Left = 12px"), 2, "Left", "bad number '12px' in property 'Left'"},
        TBrokenCase{"LoneMinus", InObject("  Left = -"), 2, "Left", "bad number '-'"},
        TBrokenCase{"MinusApartFromDigits", InObject("  Left = - 5"), 2, "Left", "bad number '-'"},
        TBrokenCase{"PlusSign", InObject("  Left = +5"), 2, "Left", "expected a value for property 'Left', found '+'"},
        TBrokenCase{"Float", InObject("  Left = 1.5"), 2, "Left", "floating-point numbers are not supported: '1.5'"},
        TBrokenCase{"Exponent", InObject("  Left = 1e5"), 2, "Left", "floating-point numbers are not supported"},
        TBrokenCase{"JustAboveInt64", InObject("  Left = 9223372036854775808"), 2, "Left",
                    "number out of the 64-bit range: '9223372036854775808' in property 'Left'"},
        TBrokenCase{"JustBelowInt64", InObject("  Left = -9223372036854775809"), 2, "Left",
                    "number out of the 64-bit range"},
        TBrokenCase{"FarOutOfRange", InObject("  Left = " + std::string(5000, '9')), 2, "Left",
                    "number out of the 64-bit range: '9999999999999999999999999999999999999999...'"}),
    TestSupport::CaseName);

INSTANTIATE_TEST_SUITE_P(
    Strings, BrokenLayout,
    testing::Values(
        TBrokenCase{"Unterminated", "object A: TA\n  Caption = 'abc\nend\n", 2, "Caption",
                    "unterminated string in property 'Caption'"},
        TBrokenCase{"UnterminatedAtTheEndOfTheText", "object A: TA\n  Caption = 'abc", 2, "Caption",
                    "unterminated string in property 'Caption'"},
        TBrokenCase{"UnterminatedAfterACode", InObject("  Caption = #39'abc"), 2, "Caption", "unterminated string"},
        TBrokenCase{"DoubledQuoteAtTheEnd", InObject("  Caption = 'abc''"), 2, "Caption", "unterminated string"},
        TBrokenCase{"UnterminatedContinuation", InObject("  Caption = 'a' +\n    'b"), 3, "Caption",
                    "unterminated string in property 'Caption'"},
        TBrokenCase{"PlusBeforeEnd", InObject("  Caption = 'a' +"), 3, "Caption",
                    "expected a string after '+' in property 'Caption', found 'end'"},
        TBrokenCase{"PlusAtTheEndOfTheText", "object A: TA\n  Caption = 'a' +", 2, "Caption",
                    "found the end of the text"},
        TBrokenCase{"PlusAndANumber", InObject("  Caption = 'a' + 5"), 2, "Caption", "found '5'"},
        TBrokenCase{"PlusOnTheNextLine", InObject("  Caption = 'a'\n    + 'b'"), 3, "+",
                    "unexpected '+' in object 'A'"},
        TBrokenCase{"TwoStringsWithoutPlus", InObject("  Caption = 'a' 'b'"), 2, "'b'",
                    "unexpected string 'b' after the value of property 'Caption'"},
        TBrokenCase{"HashWithoutACode", InObject("  Caption = 'a'#"), 2, "Caption",
                    "'#' without a character code in property 'Caption'"},
        TBrokenCase{"HashDollarWithoutACode", InObject("  Caption = #$"), 2, "Caption", "'#' without a character code"},
        TBrokenCase{"CodeAboveU10FFFF", InObject("  Caption = #1114112"), 2, "Caption",
                    "character code '#1114112' in property 'Caption' is above U+10FFFF"},
        TBrokenCase{"HexCodeAboveU10FFFF", InObject("  Caption = #$110000"), 2, "Caption", "above U+10FFFF"},
        TBrokenCase{"CodeWithManyDigits", InObject("  Caption = #" + std::string(1000, '9')), 2, "Caption",
                    "above U+10FFFF"},
        TBrokenCase{"FirstSurrogate", InObject("  Caption = #55296"), 2, "Caption",
                    "character code '#55296' in property 'Caption' is a UTF-16 surrogate"},
        TBrokenCase{"LastSurrogate", InObject("  Caption = 'a'#$DFFF"), 2, "Caption", "surrogate"},
        TBrokenCase{"TruncatedUtf8", InObject("  Caption = '\xC3('"), 2, "Caption",
                    "the string in property 'Caption' is not valid UTF-8"},
        TBrokenCase{"OverlongUtf8", InObject("  Caption = '\xC0\xAF'"), 2, "Caption", "not valid UTF-8"},
        TBrokenCase{"Utf8Surrogate", InObject("  Caption = '\xED\xA0\x80'"), 2, "Caption", "not valid UTF-8"},
        TBrokenCase{"Utf8AboveU10FFFF", InObject("  Caption = '\xF4\x90\x80\x80'"), 2, "Caption", "not valid UTF-8"}),
    TestSupport::CaseName);

INSTANTIATE_TEST_SUITE_P(
    Sets, BrokenLayout,
    testing::Values(
        TBrokenCase{"Unterminated", "object A: TA\n  Font.Style = [fsBold,\n", 2, "Font.Style",
                    "unterminated set in property 'Font.Style'"},
        TBrokenCase{"RunningIntoTheNextProperty", InObject("  Font.Style = [fsBold,\n    fsItalic\n  Top = 1"), 4,
                    "Font.Style", "expected ',' or ']' in the set of property 'Font.Style', found 'Top'"},
        TBrokenCase{"TrailingComma", InObject("  Font.Style = [fsBold,]"), 2, "Font.Style",
                    "expected a name in the set of property 'Font.Style', found ']'"},
        TBrokenCase{"MissingComma", InObject("  Font.Style = [fsBold fsItalic]"), 2, "Font.Style",
                    "expected ',' or ']' in the set of property 'Font.Style', found 'fsItalic'"},
        TBrokenCase{"NumberItem", InObject("  Font.Style = [1]"), 2, "Font.Style", "expected a name"},
        TBrokenCase{"DottedItem", InObject("  Font.Style = [a.b]"), 2, "Font.Style", "found dotted name 'a.b'"},
        TBrokenCase{"StrayClosingBracket", InObject("  Font.Style = ]"), 2, "Font.Style",
                    "expected a value for property 'Font.Style', found ']'"}),
    TestSupport::CaseName);

// Every cut through the sample before its last 'end' is complete leaves a
// layout that must be rejected, never read in part or crash.
TEST(FormText, EveryTruncatedLayoutIsAParserError)
{
    const std::size_t complete = SampleLayout.rfind("end") + 3;
    // Length 0 is the empty text, and the highest length leaves the last end as en. Cuts also fall
    // inside names, strings, codes, numbers and a set, and whatever the cut, the end of the root
    // is missing.
    for (std::size_t length = 0; length < complete; ++length)
        EXPECT_THROW(ParseFormText(SampleLayout.substr(0, length)), EParserError) << "length " << length;
    EXPECT_EQ(Dump(ParseFormText(SampleLayout.substr(0, complete))), SampleTree);
}

std::string Nested(int depth)
{
    std::string text;
    for (int i = 1; i <= depth; ++i)
        text += "object O" + std::to_string(i) + ": TPanel\n";
    for (int i = 1; i <= depth; ++i)
        text += "end\n";
    return text;
}

TEST(FormTextLimits, NestingUpToTheLimitIsRead)
{
    const TFormObject root = ParseFormText(Nested(MostFormNesting));
    const TFormObject* object = &root;
    int depth = 1;
    while (!object->Children.empty()) {
        // The loop condition has ruled out an empty list, so this catches an object that was put
        // beside another instead of inside it.
        ASSERT_EQ(object->Children.size(), 1u);
        object = &object->Children.front();
        ++depth;
    }
    EXPECT_EQ(depth, MostFormNesting);
    EXPECT_EQ(object->Name, "O" + std::to_string(MostFormNesting));
}

TEST(FormTextLimits, NestingBeyondTheLimitFailsAtTheObjectTooDeep)
{
    // Both depths must give the same error, so the parser has to give up at the first object past
    // the limit instead of following the chain to its end.
    for (const int depth : {MostFormNesting + 1, 100000}) {
        try {
            ParseFormText(Nested(depth));
            ADD_FAILURE() << "depth " << depth << " was read";
        } catch (const EParserError& error) {
            EXPECT_EQ(error.Line(), MostFormNesting + 1);
            EXPECT_EQ(error.Name(), "O" + std::to_string(MostFormNesting + 1));
            EXPECT_NE(
                std::string(error.what()).find("nested deeper than " + std::to_string(MostFormNesting) + " objects"),
                std::string::npos)
                << error.what();
        }
    }
}

// The layout "object A: TA / P = <value> / end" with the value on line 2.
std::string WithValue(const std::string& written) { return "object A: TA\n  P = " + written + "\nend\n"; }

// Expects the value of property P to be rejected for its length, so the text must use that name.
// The line is the one where the value goes over the limit.
void ExpectTooLong(const std::string& text, int line)
{
    try {
        ParseFormText(text);
        ADD_FAILURE() << "a value over the limit was read";
    } catch (const EParserError& error) {
        EXPECT_EQ(error.Line(), line);
        EXPECT_EQ(error.Name(), "P");
        EXPECT_NE(std::string(error.what()).find("is longer than " + std::to_string(MostFormValueBytes) + " bytes"),
                  std::string::npos)
            << error.what();
    }
}

std::string DecodedString(const std::string& text)
{
    return std::get<std::string>(ParseFormText(text).Properties.at(0).Value.Value);
}

TEST(FormTextLimits, StringUpToTheLimitIsReadAndOneByteMoreIsNot)
{
    const std::string full(MostFormValueBytes, 'x');
    EXPECT_EQ(DecodedString(WithValue("'" + full + "'")), full);
    ExpectTooLong(WithValue("'" + full + "x'"), 2);
}

TEST(FormTextLimits, TheLimitCountsDecodedBytes)
{
    // Doubled quotes shrink when decoded, #nnn codes grow.
    const std::string quotes(2 * MostFormValueBytes, '\'');
    // The text between the outer quotes is twice as long as the limit, but each pair decodes to
    // one quote, so the result fits exactly.
    EXPECT_EQ(DecodedString(WithValue("'" + quotes + "'")), std::string(MostFormValueBytes, '\''));

    std::string twoByteCodes;
    // #233 decodes to the two bytes C3 A9, so half as many codes as the limit has bytes fill it
    // exactly. This needs an even limit.
    for (std::size_t i = 0; i < MostFormValueBytes / 2; ++i)
        twoByteCodes += "#233";
    EXPECT_EQ(DecodedString(WithValue(twoByteCodes)).size(), MostFormValueBytes);
    ExpectTooLong(WithValue(twoByteCodes + "'x'"), 2);
}

// Whichever fault comes first in the string is the one reported.
TEST(FormTextLimits, ABadByteIsReportedOnlyWhenTheBytesBeforeItFit)
{
    const std::string full(MostFormValueBytes, 'x');
    // The x goes over the limit before the bad byte FF is met.
    ExpectTooLong(WithValue("'" + full + "x\xFF'"), 2);
    try {
        // Without the x the bytes before FF fit exactly, so the bad byte is the first fault.
        ParseFormText(WithValue("'" + full + "\xFF'"));
        ADD_FAILURE() << "a bad byte was read";
    } catch (const EParserError& error) {
        EXPECT_NE(std::string(error.what()).find("is not valid UTF-8"), std::string::npos) << error.what();
    }
}

TEST(FormTextLimits, TheLimitCountsAllPartsOfAContinuedString)
{
    // Four of these make up the limit exactly, provided it divides by four.
    const std::string quarter = "'" + std::string(MostFormValueBytes / 4, 'x') + "'";
    const std::string head =
        "object A: TA\n  P =\n    " + quarter + " +\n    " + quarter + " +\n    " + quarter + " +\n    " + quarter;
    EXPECT_EQ(DecodedString(head + "\nend\n").size(), MostFormValueBytes);
    ExpectTooLong(head + " +\n    'y'\nend\n", 7);
}

TEST(FormTextLimits, SetUpToTheLimitIsReadAndOneByteMoreIsNot)
{
    // The limit must be a multiple of this for the items to fill it exactly.
    constexpr std::size_t itemBytes = 1024;
    std::string items;
    // The names are all the same, so the count checked below also shows that repeated items are
    // kept.
    for (std::size_t i = 0; i < MostFormValueBytes / itemBytes; ++i)
        items += (items.empty() ? "" : ", ") + std::string(itemBytes, 'f');
    const Vcl::TFormSet set =
        std::get<Vcl::TFormSet>(ParseFormText(WithValue("[" + items + "]")).Properties.at(0).Value.Value);
    EXPECT_EQ(set.Items.size(), MostFormValueBytes / itemBytes);
    // The names already fill the limit, so the separators do not count towards it, and one more
    // name of one letter is too long.
    ExpectTooLong(WithValue("[" + items + ", g]"), 2);
}

TEST(FormTextLimits, IdentifierUpToTheLimitIsReadAndOneByteMoreIsNot)
{
    const std::string full(MostFormValueBytes, 'c');
    EXPECT_EQ(std::get<Vcl::TFormIdent>(ParseFormText(WithValue(full)).Properties.at(0).Value.Value).Name, full);
    ExpectTooLong(WithValue(full + "c"), 2);
}

} // namespace
