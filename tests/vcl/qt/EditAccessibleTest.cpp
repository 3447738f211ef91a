// What assistive technology reads of a field, held against Qt's own line
// edit holding the same text: the character at and around each offset.

#include "tests/support/CaseName.h"
#include "vcl/qt/edit/EditWidget.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

#include <sstream>
#include <string>

namespace {

using TestSupport::PrintTo; // a table row prints as its name

struct TTextCase {
    const char* Name;
    const char* Text;
};

const TTextCase TextCases[] = {
    {"AccentAfterItsLetter", "e\u0301x e\u0301\u0302"},
    {"EmojiWithModifiers", "a\U0001F44D\U0001F3FD\U0001F468\u200D\U0001F469 b"},
    {"SurrogatePairs", "\U0001F600\U0001F600x\U0001D400"},
    {"WordsAndSentences", "One two. Three, four! 3.14 x"},
    {"Digits", "1112323234124124"},
};

// The character at every offset, and before and after every character's
// start inside the text, as the interface gives them. (Qt's line edit answers
// -1 for nothing before the first or after the last, and never answers for a
// word at the text's end; words go by the editor's own rules.)
std::string Characters(QAccessibleTextInterface& text, const QString& value)
{
    std::ostringstream out;
    const auto answer = [&](const char* what, const QString& found, int start, int end) {
        out << ' ' << what << " [" << found.toStdString() << "] " << start << '-' << end;
    };
    for (int offset = 0; offset < value.size(); ++offset) {
        int start = -9;
        int end = -9;
        out << offset << ':';
        answer("at", text.textAtOffset(offset, QAccessible::CharBoundary, &start, &end), start, end);
        int first = -9;
        int last = -9;
        text.textAtOffset(offset, QAccessible::CharBoundary, &first, &last);
        if (first == offset && offset > 0 && last < value.size()) {
            answer("before", text.textBeforeOffset(offset, QAccessible::CharBoundary, &start, &end), start, end);
            answer("after", text.textAfterOffset(offset, QAccessible::CharBoundary, &start, &end), start, end);
        }
        out << '\n';
    }
    return out.str();
}

class TEditAccessibleTextTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(TEditAccessibleTextTest, ReadsWholeCharactersAsQtsLineEdit)
{
    const QString text = QString::fromUtf8(GetParam().Text);
    Vcl::TEditWidget field;
    QLineEdit line;
    field.SetText(text);
    line.setText(text);
    QAccessibleTextInterface* ours = QAccessible::queryAccessibleInterface(&field)->textInterface();
    QAccessibleTextInterface* qts = QAccessible::queryAccessibleInterface(&line)->textInterface();
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(qts, nullptr);
    EXPECT_EQ(Characters(*ours, text), Characters(*qts, text));
}

INSTANTIATE_TEST_SUITE_P(Text, TEditAccessibleTextTest, ::testing::ValuesIn(TextCases), TestSupport::CaseName);

} // namespace
