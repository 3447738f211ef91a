// The text fields in the program's window: a digits field that stays left to
// right whatever its text begins with, and tabbing into a field. What a field
// does on its own is tried on a bare field (tests/vcl/qt).

#include "tests/qt/AppTest.h"
#include "tests/support/LaidOutControls.h"
#include "vcl/qt/Peers.h"
#include "tests/support/CaseName.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

using TestSupport::PrintTo; // a table row prints as its name

// The window shown and active, the pattern field focused.
using TEditTest = TActiveFormTest;

// How a right-to-left letter gets in first.
enum class TFirst { Set, Typed };

struct TRightToLeft {
    const char* Name;
    const char* Letter;
    TFirst Entry;
};

const TRightToLeft RightToLeftFirsts[] = {
    {"HebrewSet", "\u05D0", TFirst::Set},
    {"HebrewTyped", "\u05D0", TFirst::Typed},
    {"ArabicSet", "\u0628", TFirst::Set},
    {"ArabicTyped", "\u0628", TFirst::Typed},
};

class TRightToLeftTest : public TEditTest, public ::testing::WithParamInterface<TRightToLeft> {};

// Columns of the field's own picture, in widget pixels, that hold ink: text
// darker than the field's background between its frame lines.
std::vector<int> InkColumns(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const int top = static_cast<int>(widget->height() * 0.25 * ratio);
    const int bottom = static_cast<int>(widget->height() * 0.75 * ratio);
    std::vector<int> columns;
    for (int x = static_cast<int>(4 * ratio); x < image.width() - static_cast<int>(4 * ratio); ++x)
        for (int y = top; y < bottom; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                columns.push_back(static_cast<int>(x / ratio));
                break;
            }
    return columns;
}

TEST_P(TRightToLeftTest, DigitsFieldStartingWithTheLetterStaysLeftToRight)
{
    const std::string digits = "0123";
    Vcl::TEdit& edit = *Form->Edit2;
    Vcl::TEditWidget& field = EditWidget(edit);
    field.setFocus();
    if (GetParam().Entry == TFirst::Set) {
        edit.SetText(GetParam().Letter + digits);
    } else {
        edit.SetText("");
        QTest::sendKeyEvent(QTest::Click, Vcl::WidgetOf(edit), Qt::Key_unknown, QString::fromUtf8(GetParam().Letter),
                            Qt::NoModifier);
        QTest::keyClicks(Vcl::WidgetOf(edit), QString::fromStdString(digits));
    }
    ASSERT_EQ(edit.Text(), GetParam().Letter + digits);

    // Laid out right to left the text would stand at the field's right end.
    const std::vector<int> ink = InkColumns(Vcl::WidgetOf(edit));
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.front(), 12) << "ink starts at the left";
    EXPECT_LT(ink.back(), edit.Width() / 2) << "nothing is pushed to the right";
    for (int i = 2; i < 5; ++i)
        EXPECT_GE(field.CharacterRect(i).left(), field.CharacterRect(i - 1).right()) << "digit " << i;

    // A letter typed next is the paragraph's own direction: it follows the
    // right-to-left letter on its right, where right to left it would go left.
    QTest::keyClick(Vcl::WidgetOf(edit), Qt::Key_Home);
    QTest::keyClick(Vcl::WidgetOf(edit), Qt::Key_Right);
    QTest::keyClicks(Vcl::WidgetOf(edit), "x");
    ASSERT_EQ(edit.Text(), GetParam().Letter + ("x" + digits));
    EXPECT_GE(field.CharacterRect(1).left(), field.CharacterRect(0).right()) << "x right of the letter";
    EXPECT_LE(field.CharacterRect(0).left(), 8) << "the letter at the left";

    QTest::mouseClick(Vcl::WidgetOf(*Form->Button3), Qt::LeftButton);
    EXPECT_EQ(Form->Edit1->Text(), "111") << "the letter ends the encoding at once";
}

INSTANTIATE_TEST_SUITE_P(First, TRightToLeftTest, ::testing::ValuesIn(RightToLeftFirsts), TestSupport::CaseName);

TEST_F(TEditTest, TabbingIntoAFieldSelectsItsText)
{
    QTest::keyClick(Vcl::WidgetOf(*Form)->windowHandle(), Qt::Key_Tab);
    QTest::keyClick(Vcl::WidgetOf(*Form)->windowHandle(), Qt::Key_Tab);
    QTest::keyClick(Vcl::WidgetOf(*Form)->windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Vcl::WidgetOf(*Form->Edit2));
    EXPECT_EQ(EditWidget(*Form->Edit2).SelectedText().toStdString(), TestSupport::LaidOutText(RealLayout(), "Edit2"));
    QTest::keyClicks(Vcl::WidgetOf(*Form->Edit2), "7");
    EXPECT_EQ(Form->Edit2->Text(), "7") << "typing replaces it";
}

// What GetTextBuf copies is the start of Text, byte for byte, for every
// buffer size: cut inside a character of two, three or four bytes of UTF-8
// (the last a surrogate pair in the field's own text) too.
struct TTextStart {
    const char* Name;
    const char* Text;
};

const TTextStart TextStarts[] = {
    {"Digits", "1112323234124124"},
    {"TwoByteCharacters", "1\u00e92\u00e9"},
    {"ThreeByteCharacters", "1\u20ac2\u20ac"},
    {"SurrogatePairs", "1\U0001F600\U0001F6002"},
    {"Empty", ""},
};

class TTextStartTest : public TForm1Test, public ::testing::WithParamInterface<TTextStart> {};

TEST_P(TTextStartTest, GetTextBufCopiesTheStartOfTextAndEndsItWithAZero)
{
    Form->Edit1->SetText(GetParam().Text);
    const std::string text = Form->Edit1->Text();
    ASSERT_EQ(text, GetParam().Text);
    for (std::size_t size = 1; size <= text.size() + 2; ++size) {
        SCOPED_TRACE(size);
        std::vector<char> buffer(size + 1, 'x');
        const std::size_t copied = Form->Edit1->GetTextBuf(std::span(buffer).first(size));
        EXPECT_EQ(std::string(buffer.data(), copied), text.substr(0, size - 1));
        EXPECT_EQ(buffer[copied], '\0');
        EXPECT_EQ(buffer[size], 'x') << "written past the buffer";
    }
    char untouched = 'x';
    EXPECT_EQ(Form->Edit1->GetTextBuf(std::span(&untouched, 0)), 0u);
    EXPECT_EQ(untouched, 'x') << "an empty buffer written to";
}

INSTANTIATE_TEST_SUITE_P(Texts, TTextStartTest, ::testing::ValuesIn(TextStarts), TestSupport::CaseName);

} // namespace
