// What a user can throw at the window: a mebibyte pasted into a field,
// characters from other scripts and controls in among the digits, and a storm
// of clicks while the bars scroll. Each must leave exactly the field texts and
// the pixels that the same actions give on ordinary input.

#include "tests/qt/AppTest.h"
#include "vcl/qt/Peers.h"
#include "tests/support/CaseName.h"
#include "barcode/Encoder.h"
#include "vcl/qt/QtBridge.h"
#include "barcode/Renderer.h"
#include "barcode/Scrolling.h"
#include "tests/support/PixelRuns.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TestSupport::PrintTo; // a table row prints as its name

constexpr Vcl::TColor White = 0xFFFFFF;
constexpr Vcl::TColor Black = 0x000000;
// Left alone by a fresh draw; never a colour the program paints.
constexpr Vcl::TColor Unpainted = 0xFE00FE00;
constexpr int BandRows[] = {Barcode::BandTop, 300, Barcode::BandBottom - 1};

std::string PseudoRandomText(std::size_t size, std::string_view alphabet, std::uint32_t seed)
{
    std::minstd_rand random(seed);
    std::string text(size, ' ');
    for (char& c : text)
        c = alphabet[random() % alphabet.size()];
    return text;
}

// Replaces the field's text by pasting `text` from the clipboard, as Ctrl+A
// Ctrl+V does.
void Paste(const Vcl::TEdit& edit, const std::string& text)
{
    QGuiApplication::clipboard()->setText(Vcl::ToQString(text));
    QWidget* field = Vcl::WidgetOf(edit);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Row y of the window surface where `expected` was painted; Unpainted
// elsewhere, so what earlier frames left there is not compared.
std::vector<TRun> SurfaceRunsWhere(const Vcl::TWindowSurface& surface, int y, const std::vector<TRun>& expected)
{
    std::vector<TRun> runs;
    for (const TRun& run : expected) {
        if (run.Color == Unpainted) {
            runs.push_back(run);
            continue;
        }
        std::vector<TRun> actual = SurfaceRuns(surface, y, run.End);
        for (TRun& part : actual) {
            if (part.End <= run.Begin)
                continue;
            part.Begin = std::max(part.Begin, run.Begin);
            if (!runs.empty() && runs.back().Color == part.Color && runs.back().End == part.Begin)
                runs.back().End = part.End;
            else
                runs.push_back(part);
        }
    }
    return runs;
}

TEST_F(TForm1Test, MebibytePastedIntoThePatternFieldIsKeptAndDrawsItsFirst95Characters)
{
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Vcl::WidgetOf(*Form)));
    const std::string pattern = PseudoRandomText(std::size_t{1} << 20, "1234", 1);
    Paste(*Form->Edit1, pattern);
    const std::string kept = Form->Edit1->Text();
    ASSERT_EQ(kept.size(), pattern.size());
    EXPECT_TRUE(kept == pattern) << "the pasted text is kept whole";

    QTest::mouseClick(Vcl::WidgetOf(*Form->Button1), Qt::LeftButton);
    const int width = Form->Width();
    Vcl::TBitmapDevice fresh(width, Barcode::BandBottom, Undrawn);
    Vcl::TCanvas canvas(fresh);
    Barcode::DrawPattern(std::string_view(pattern).substr(0, Barcode::MostElements), 0, canvas);
    for (const int y : BandRows)
        EXPECT_EQ(Row(y, width), TestSupport::RowRuns(fresh, y, 0, width)) << "row " << y;
    EXPECT_TRUE(Form->Edit1->Text() == pattern) << "drawing leaves the text as it was";
}

struct TPastedDigits {
    const char* Name;
    std::string Leading; // followed by pseudo-random digits up to a mebibyte
    std::string Encoded;
};

class TPastedDigitsTest : public TForm1Test, public ::testing::WithParamInterface<TPastedDigits> {};

TEST_P(TPastedDigitsTest, MebibytePastedIntoTheDigitsFieldIsKeptAndEncodesItsLeadingDigits)
{
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Vcl::WidgetOf(*Form)));
    const TPastedDigits& pasted = GetParam();
    const std::size_t size = std::size_t{1} << 20;
    const std::string digits = pasted.Leading + PseudoRandomText(size - pasted.Leading.size(), "0123456789", 2);
    Paste(*Form->Edit2, digits);
    const std::string kept = Form->Edit2->Text();
    ASSERT_EQ(kept.size(), size);
    EXPECT_TRUE(kept == digits) << "the pasted text is kept whole";

    QTest::mouseClick(Vcl::WidgetOf(*Form->Button3), Qt::LeftButton);
    EXPECT_EQ(Form->Edit1->Text(), pasted.Encoded);
    EXPECT_TRUE(Form->Edit2->Text() == digits);
}

const TPastedDigits PastedDigits[] = {
    {"ThirteenDigitsAndMore", "0123456789012", "111321122212122141111321231111111114131212133112321122212122"},
    {"SevenDigitsThenASign", "0123456-", "111321122212122141111321231111111114"},
    {"LetterFirst", "x", "111"},
};

INSTANTIATE_TEST_SUITE_P(Pasted, TPastedDigitsTest, ::testing::ValuesIn(PastedDigits), TestSupport::CaseName);

// How a character gets into a field.
enum class TEntry {
    Set, // SetText, as the program itself writes a field
    Pasted, // typed digits around it, the character pasted at the cursor
    Typed, // typed digits around it, the character typed as one key
};

struct TForeignCharacter {
    const char* Name;
    std::string_view Utf8;
    bool Typeable; // a key can type it: Qt takes key text only when it is printable
};

struct TForeignEntry {
    std::string Name; // the character's, then how it is entered: ArabicIndicThreeTyped
    TForeignCharacter Character;
    TEntry Entry;
};

const TForeignCharacter ForeignCharacters[] = {
    {"ArabicIndicThree", "\u0663", true},
    {"ExtendedArabicIndicThree", "\u06F3", true},
    {"FullWidthThree", "\uFF13", true},
    {"DevanagariThree", "\u0969", true},
    {"SuperscriptTwo", "\u00B2", true},
    {"Emoji", "\U0001F600", true},
    {"Tab", "\t", false},
    {"StartOfHeading", "\x01", false},
    {"Delete", "\x7F", false},
    {"Nul", std::string_view("\0", 1), false},
    {"RightToLeftMark", "\u200F", false},
    {"RightToLeftOverride", "\u202E", false},
    {"ByteOrderMark", "\uFEFF", false},
    {"CombiningAcute", "\u0301", true},
    {"CombiningKeycap", "\u20E3", true},
};

std::vector<TForeignEntry> ForeignEntries()
{
    std::vector<TForeignEntry> entries;
    static constexpr const char* EntryNames[] = {"Set", "Pasted", "Typed"};
    for (const TForeignCharacter& character : ForeignCharacters)
        for (const TEntry entry : {TEntry::Set, TEntry::Pasted, TEntry::Typed})
            if (entry != TEntry::Typed || character.Typeable)
                entries.push_back(
                    {std::string(character.Name) + EntryNames[static_cast<int>(entry)], character, entry});
    return entries;
}

class TForeignCharacterTest : public TForm1Test, public ::testing::WithParamInterface<TForeignEntry> {
protected:
    // Puts before + the character + after into the field; returns that text.
    std::string Enter(Vcl::TEdit& edit, const std::string& before, const std::string& after)
    {
        const TForeignEntry& param = GetParam();
        const std::string character(param.Character.Utf8);
        const std::string whole = before + character + after;
        QWidget* field = Vcl::WidgetOf(edit);
        switch (param.Entry) {
        case TEntry::Set: edit.SetText(whole); return whole;
        case TEntry::Pasted:
            edit.SetText("");
            QTest::keyClicks(field, QString::fromStdString(before));
            QGuiApplication::clipboard()->setText(Vcl::ToQString(character));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            break;
        case TEntry::Typed:
            edit.SetText("");
            QTest::keyClicks(field, QString::fromStdString(before));
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, Vcl::ToQString(character), Qt::NoModifier);
            break;
        }
        QTest::keyClicks(field, QString::fromStdString(after));
        return whole;
    }
};

TEST_P(TForeignCharacterTest, EndsTheEncodingOfTheDigitsField)
{
    const std::string text = Enter(*Form->Edit2, "01234", "56789");
    ASSERT_EQ(Form->Edit2->Text(), text) << "the field holds the character";
    QTest::mouseClick(Vcl::WidgetOf(*Form->Button3), Qt::LeftButton);
    EXPECT_EQ(Form->Edit1->Text(), "11132112221212214111132") << "five digits, no centre guard";
}

TEST_P(TForeignCharacterTest, EndsThePatternOfThePatternField)
{
    const std::string text = Enter(*Form->Edit1, "1112", "3234");
    ASSERT_EQ(Form->Edit1->Text(), text) << "the field holds the character";
    QTest::mouseClick(Vcl::WidgetOf(*Form->Button1), Qt::LeftButton);
    const std::vector<TRun> fourElements{{0, 40, White},  {40, 44, Black}, {44, 48, White},
                                         {48, 52, Black}, {52, 60, White}, {60, 600, Undrawn}};
    for (const int y : BandRows)
        EXPECT_EQ(Row(y), fourElements) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(Foreign, TForeignCharacterTest, ::testing::ValuesIn(ForeignEntries()), TestSupport::CaseName);

// A byte order mark at the very start is a character like any other: the
// fields keep it, and it ends the encoding and the pattern at once.
TEST_F(TForm1Test, TextsBeginningWithAByteOrderMarkAreKeptWhole)
{
    const std::string digits = "\uFEFF0123";
    const std::string pattern = "\uFEFF1112";
    Form->Edit2->SetText(digits);
    Form->Edit1->SetText(pattern);
    EXPECT_EQ(Form->Edit2->Text(), digits);
    EXPECT_EQ(Form->Edit1->Text(), pattern);

    Form->Button1->Click();
    EXPECT_EQ(Row(300), (std::vector<TRun>{{0, 40, White}, {40, 600, Undrawn}}));
    Form->Button3->Click();
    EXPECT_EQ(Form->Edit1->Text(), "111");
}

// What the clicks so far should have left: the running state, StartX, the
// field texts, and what the last paints put on the band.
struct TModel {
    struct TDraw {
        std::string Pattern;
        std::int32_t StartX;
    };

    bool Running = false;
    std::int32_t StartX = 0;
    std::string Edit1;
    std::string Edit2;
    std::optional<TDraw> LastDraw;
    bool StartBlockAfterDraw = false;
    int TicksWhileStopped = 0;

    void Draw()
    {
        LastDraw = TDraw{Edit1, StartX};
        StartBlockAfterDraw = false;
    }
    void Toggle()
    {
        Running = !Running;
        StartX = Running ? Barcode::ScrollStartX : Barcode::ScrollStopX;
        if (Running)
            StartBlockAfterDraw = true;
    }
    void Tick()
    {
        if (!Running) {
            ++TicksWhileStopped;
            return;
        }
        --StartX;
        Draw();
    }

    // Row y of the band as a fresh draw of the last frame (and the start
    // block, if it came later) leaves it; Unpainted where neither reaches.
    std::vector<TRun> Band(int y, int width) const
    {
        Vcl::TBitmapDevice fresh(width, Barcode::BandBottom, Unpainted);
        Vcl::TCanvas canvas(fresh);
        if (LastDraw)
            Barcode::DrawPattern(LastDraw->Pattern, LastDraw->StartX, canvas);
        if (StartBlockAfterDraw) {
            // Painting the block also moves StartX, which belongs to the
            // window under test.
            const std::int32_t startX = Barcode::StartX;
            Barcode::BeginScrolling(canvas);
            Barcode::StartX = startX;
        }
        return TestSupport::RowRuns(fresh, y, 0, width);
    }
};

TEST_F(TForm1Test, ClickStormWhileScrollingLeavesWhatTheClicksMake)
{
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Vcl::WidgetOf(*Form)));

    TModel model;
    model.Edit1 = Form->Edit1->Text();
    model.Edit2 = Form->Edit2->Text();
    int presses = 0;
    // The real timer ticks in between as well; the model follows every tick.
    const Vcl::TNotifyEvent step = Form->Timer1->OnTimer();
    Form->Timer1->SetOnTimer([&](Vcl::TObject* sender) {
        model.Tick();
        step(sender);
    });

    const auto check = [&](int event) {
        SCOPED_TRACE("after event " + std::to_string(event));
        EXPECT_EQ(Form->Timer1->Enabled(), presses % 2 == 1) << presses << " presses of <<<<<";
        EXPECT_EQ(Form->Timer1->Running(), Form->Timer1->Enabled());
        EXPECT_EQ(Barcode::StartX, model.StartX);
        EXPECT_EQ(model.TicksWhileStopped, 0);
        EXPECT_EQ(Form->Edit1->Text(), model.Edit1);
        EXPECT_EQ(Form->Edit2->Text(), model.Edit2);
        for (const int y : BandRows) {
            const std::vector<TRun> expected = model.Band(y, Form->Width());
            if (expected != std::vector<TRun>{{0, Form->Width(), Unpainted}}) {
                EXPECT_EQ(SurfaceRunsWhere(Surface(), y, expected), expected) << "row " << y;
            }
        }
    };

    std::minstd_rand random(20240611);
    constexpr int Events = 4000;
    for (int event = 1; event <= Events; ++event) {
        switch (random() % 16) {
        case 0:
        case 1:
        case 2:
        case 3:
            QTest::mouseClick(Vcl::WidgetOf(*Form->Button1), Qt::LeftButton);
            model.Draw();
            break;
        case 4:
        case 5:
            QTest::mouseClick(Vcl::WidgetOf(*Form->Button2), Qt::LeftButton);
            ++presses;
            model.Toggle();
            break;
        case 6:
        case 7:
            QTest::mouseClick(Vcl::WidgetOf(*Form->Button3), Qt::LeftButton);
            model.Edit1 = Barcode::EncodeDigits(model.Edit2);
            break;
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
            // A tick as the event loop delivers it, when the timer is on.
            if (Form->Timer1->Running())
                Form->Timer1->Timer();
            break;
        case 13: {
            QWidget* field = Vcl::WidgetOf(*Form->Edit2);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Backspace);
            model.Edit2 = PseudoRandomText(random() % 16, "0123456789x", static_cast<std::uint32_t>(random()));
            QTest::keyClicks(field, QString::fromStdString(model.Edit2));
            break;
        }
        case 14:
            model.Edit1 = PseudoRandomText(random() % 40, "123450", static_cast<std::uint32_t>(random()));
            Form->Edit1->SetText(model.Edit1);
            break;
        default: QCoreApplication::processEvents(); break;
        }
        if (event % 250 == 0 || event == Events) {
            QCoreApplication::processEvents();
            check(event);
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(presses, 100);
}

} // namespace
