// Layouts the program cannot use: each is the real layout with one edit, and
// each must fail with EReadError naming the line of the edit and the name at
// fault — never load with something silently left out.

#include "AppTest.h"

#include "ClassRegistry.h"
#include "FormReader.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <map>
#include <string>

namespace {

std::string RealLayout()
{
    QFile file(QStringLiteral(":/TFORM1"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

int LineOf(const std::string& text, std::size_t offset)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

struct TBrokenLayout {
    const char* Case;
    std::string Find;      // text of the real layout to replace
    std::string Replace;
    std::string Name;      // the name the error must give, on the line where it first stands
    friend std::ostream& operator<<(std::ostream& os, const TBrokenLayout& broken) { return os << broken.Case; }
};

const TBrokenLayout BrokenLayouts[] = {
    {"UnknownClass", "object Edit2: TEdit", "object Edit2: TMemo", "TMemo"},
    {"UnknownProperty", "Text = '01234567890'", "Txt = '01234567890'", "Txt"},
    {"UnknownFormProperty", "TextHeight = 13", "TextHight = 13", "TextHight"},
    {"StringForInteger", "Interval = 30", "Interval = '30'", "Interval"},
    {"NegativeInterval", "Interval = 30", "Interval = -30", "Interval"},
    {"IntegerForBoolean", "Enabled = False", "Enabled = 0", "Enabled"},
    {"UnknownBoolean", "ParentFont = False", "ParentFont = Maybe", "ParentFont"},
    {"UnknownColour", "Color = clBtnFace", "Color = clBtnFaces", "Color"},
    {"ColourOutOfRange", "Color = clBtnFace", "Color = 16777216", "Color"},
    {"UnknownCharset", "Font.Charset = DEFAULT_CHARSET\n  Font.Color", "Font.Charset = NO_CHARSET\n  Font.Color",
     "Font.Charset"},
    {"UnknownFontStyle", "Font.Style = []\n  Pixels", "Font.Style = [fsBold, fsWobbly]\n  Pixels", "Font.Style"},
    {"FontHeightNotANumber", "Font.Height = -11", "Font.Height = Small", "Font.Height"},
    {"TextNotAString", "Text = '01234567890'", "Text = 1234567890", "Text"},
    {"AccessibleNameNotAString", "AccessibleName = 'Digits'", "AccessibleName = Digits", "AccessibleName"},
    {"TabOrderOutOfRange", "TabOrder = 4", "TabOrder = 40000", "TabOrder"},
    {"EventNamingNoMethod", "OnClick = Button3Click", "OnClick = Button9Click", "Button9Click"},
    {"EventNamedByString", "OnTimer = Timer1Timer", "OnTimer = 'Timer1Timer'", "OnTimer"},
    {"ComponentWithNoField", "object Button3: TButton", "object Button4: TButton", "Button4"},
    {"FieldOfAnotherClass", "object Timer1: TTimer", "object Timer1: TButton", "Timer1"},
    {"SecondComponentOfOneName", "object Edit2: TEdit", "object Edit1: TEdit", "Edit1"},
    {"LayoutOfAnotherForm", "object Form1: TForm1", "object Form1: TForm2", "TForm2"},
    {"NestedComponent", "    Text = '01234567890'\n", "    object Edit9: TEdit\n    end\n", "Edit9"},
};

class TLoaderTest : public TForm1Test, public ::testing::WithParamInterface<TBrokenLayout> {
protected:
    void SetUp() override
    {
        TForm1Test::SetUp();
        Fresh = std::make_unique<TForm1>(nullptr);
    }
    std::unique_ptr<TForm1> Fresh;
};

TEST_P(TLoaderTest, RaisesReadErrorWithLineAndName)
{
    const TBrokenLayout& broken = GetParam();
    std::string layout = RealLayout();
    const std::size_t at = layout.find(broken.Find);
    ASSERT_NE(at, std::string::npos) << broken.Find;
    layout.replace(at, broken.Find.size(), broken.Replace);
    const std::size_t nameAt = layout.find(broken.Name, at);
    ASSERT_NE(nameAt, std::string::npos);
    const int line = LineOf(layout, nameAt);

    try {
        Vcl::ReadComponent(*Fresh, layout, Vcl::RegisteredClasses());
        FAIL() << "the layout loaded";
    } catch (const Vcl::EReadError& error) {
        EXPECT_EQ(error.Line(), line) << error.Message();
        EXPECT_EQ(error.Name(), broken.Name) << error.Message();
        EXPECT_NE(error.Message().find(broken.Name), std::string::npos) << error.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(Broken, TLoaderTest, ::testing::ValuesIn(BrokenLayouts),
                         [](const auto& info) { return std::string(info.param.Case); });

TEST_F(TForm1Test, FieldLeftEmptyIsAnErrorAtTheForm)
{
    std::string layout = RealLayout();
    const std::size_t begin = layout.find("  object Button3: TButton");
    const std::size_t end = layout.find("  object Timer1");
    ASSERT_NE(begin, std::string::npos);
    layout.erase(begin, end - begin);
    TForm1 fresh(nullptr);
    try {
        Vcl::ReadComponent(fresh, layout, Vcl::RegisteredClasses());
        FAIL() << "the layout loaded without Button3";
    } catch (const Vcl::EReadError& error) {
        EXPECT_EQ(error.Line(), 1);
        EXPECT_EQ(error.Name(), "Button3");
    }
}

TEST_F(TForm1Test, MalformedLayoutIsAParserError)
{
    std::string layout = RealLayout();
    layout.replace(layout.find("Left = 351"), 10, "Left = ");
    TForm1 fresh(nullptr);
    EXPECT_THROW(Vcl::ReadComponent(fresh, layout, Vcl::RegisteredClasses()), Vcl::EParserError);
}

TEST_F(TForm1Test, LayoutValuesReachTheComponents)
{
    // The real layout, with values changed, shows that each comes from the data.
    std::string layout = RealLayout();
    layout.replace(layout.find("Interval = 30"), 13, "Interval = 45");
    layout.replace(layout.find("Caption = 'Generisi'"), 20, "Caption = 'Crtaj '#268");
    layout.replace(layout.find("AccessibleName = 'Digits'"), 25, "AccessibleName = 'Cifre '#268");
    const std::string description = "AccessibleDescription = 'Draws the width pattern as bars'";
    layout.replace(layout.find(description), description.size(), "AccessibleName = 'Crtaj'");
    layout.replace(layout.find("Font.Style = []\n    ParentFont = False\n    TabOrder = 3"), 15,
                   "Font.Style = [fsBold]");
    TForm1 fresh(nullptr);
    Vcl::ReadComponent(fresh, layout, Vcl::RegisteredClasses());
    EXPECT_EQ(fresh.Timer1->Interval(), 45);
    EXPECT_EQ(fresh.Button1->Caption(), "Crtaj \xC4\x8C");
    EXPECT_TRUE(fresh.Edit2->Handle()->font().bold());
    EXPECT_FALSE(fresh.Edit1->Handle()->font().bold());
    EXPECT_EQ(fresh.Edit2->AccessibleName(), "Cifre \xC4\x8C");
    EXPECT_EQ(fresh.Button1->AccessibleName(), "Crtaj");
    EXPECT_EQ(fresh.Button1->AccessibleDescription(), "") << "the description comes from the layout alone";
    EXPECT_EQ(fresh.Button2->AccessibleDescription(), "Starts or stops moving the bars to the left");
}

// Edit2's font as the real layout gives it, for the cases below to rewrite.
const std::string Edit2Font = "    Font.Charset = DEFAULT_CHARSET\n    Font.Color = clWindowText\n"
                              "    Font.Height = -32\n    Font.Name = 'MS Sans Serif'\n    Font.Style = []\n"
                              "    ParentFont = False\n    TabOrder = 3";

struct TFontOrder {
    const char* Case;
    std::string Edit2Lines;   // in place of Edit2Font
    bool ParentFont;
    int PixelSize;
    bool Bold;
    friend std::ostream& operator<<(std::ostream& os, const TFontOrder& order) { return os << order.Case; }
};

// The form's font is 15 pixels here, so that what a field inherits differs
// from the default font and from the field's own 32 pixels.
const TFontOrder FontOrders[] = {
    {"OwnFontThenParentFontFalse", Edit2Font, false, 32, false},
    {"OwnFontThenParentFontTrue", "    Font.Height = -32\n    ParentFont = True\n    TabOrder = 3", true, 15, false},
    // A font property after ParentFont = True changes the parent's font, not
    // the default one, and ends ParentFont.
    {"ParentFontTrueThenStyle", "    ParentFont = True\n    Font.Style = [fsBold]\n    TabOrder = 3", false, 15, true},
    {"NoFontAtAll", "    TabOrder = 3", true, 15, false},
};

class TFontOrderTest : public TForm1Test, public ::testing::WithParamInterface<TFontOrder> {};

TEST_P(TFontOrderTest, FieldShowsTheFontTheLayoutEndsWith)
{
    const TFontOrder& order = GetParam();
    std::string layout = RealLayout();
    layout.replace(layout.find("Font.Height = -11"), 17, "Font.Height = -15");
    const std::size_t at = layout.find(Edit2Font);
    ASSERT_NE(at, std::string::npos);
    layout.replace(at, Edit2Font.size(), order.Edit2Lines);

    TForm1 fresh(nullptr);
    Vcl::ReadComponent(fresh, layout, Vcl::RegisteredClasses());
    EXPECT_EQ(fresh.Edit2->ParentFont(), order.ParentFont);
    EXPECT_EQ(fresh.Edit2->Font().Height(), -order.PixelSize);
    EXPECT_EQ(fresh.Edit2->Font().Style() == Vcl::fsBold, order.Bold);
    const QFont shown = fresh.Edit2->Handle()->font();
    EXPECT_EQ(shown.pixelSize(), order.PixelSize);
    EXPECT_EQ(shown.bold(), order.Bold);
    EXPECT_EQ(shown.styleHint(), QFont::SansSerif);
    EXPECT_EQ(fresh.Edit1->Handle()->font().pixelSize(), 32) << "the other fields keep their own";
    EXPECT_EQ(fresh.Handle()->font().pixelSize(), 15);
}

INSTANTIATE_TEST_SUITE_P(Orders, TFontOrderTest, ::testing::ValuesIn(FontOrders),
                         [](const auto& info) { return std::string(info.param.Case); });

// Counts the font changes each widget is told of.
class TFontChangeCounter : public QObject {
public:
    TFontChangeCounter() { QApplication::instance()->installEventFilter(this); }
    ~TFontChangeCounter() override { QApplication::instance()->removeEventFilter(this); }
    std::map<const QObject*, int> Counts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange)
            ++Counts[watched];
        return false;
    }
};

// Each Font.* line of a control used to give its window a font of its own,
// which Qt then resolved and sent down again; while loading, the window gets
// the finished font once.
TEST_F(TForm1Test, LoadingGivesEachWindowItsFontOnce)
{
    TForm1 fresh(nullptr);
    TFontChangeCounter counter;
    Vcl::ReadComponent(fresh, RealLayout(), Vcl::RegisteredClasses());
    for (const Vcl::TWinControl* control :
         std::vector<Vcl::TWinControl*>{fresh.Edit1, fresh.Button1, fresh.Button2, fresh.Edit2, fresh.Button3}) {
        SCOPED_TRACE(control->Name());
        // One for taking the form's font on joining it, one for its own.
        EXPECT_LE(counter.Counts[control->Handle()], 2);
        EXPECT_EQ(control->Handle()->font().pixelSize(), 32);
    }
    EXPECT_EQ(counter.Counts[fresh.Handle()], 0) << "the form was created with the layout's font";
}

TEST_F(TForm1Test, LayoutFieldTextShowsFromItsBeginning)
{
    EXPECT_EQ(Form->Edit1->Text(), "1112323234124124");
    EXPECT_EQ(static_cast<QLineEdit*>(Form->Edit1->Handle())->cursorPosition(), 0);
    EXPECT_EQ(static_cast<QLineEdit*>(Form->Edit2->Handle())->cursorPosition(), 0);
}

// A timer the layout enables starts once the whole layout is in, with the
// handler the layout binds to it.
TEST_F(TForm1Test, TimerEnabledInTheLayoutRunsAfterLoading)
{
    std::string layout = RealLayout();
    layout.replace(layout.find("Enabled = False"), 15, "Enabled = True");
    TForm1 fresh(nullptr);
    Vcl::ReadComponent(fresh, layout, Vcl::RegisteredClasses());
    EXPECT_TRUE(fresh.Timer1->Running());
    EXPECT_FALSE(Form->Timer1->Running());
}

// The next widget that Tab can reach; the form itself takes no focus.
QWidget* NextTabStop(QWidget* widget)
{
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    return next;
}

// Outside loading a new tab order takes effect at once.
TEST_F(TForm1Test, TabOrderSetByTheProgramReordersTheFocusChain)
{
    Form->Button2->SetTabOrder(10);
    const std::vector<Vcl::TWinControl*> expected{Form->Edit1, Form->Button1, Form->Edit2, Form->Button3,
                                                  Form->Button2, Form->Edit1};
    for (std::size_t i = 1; i < expected.size(); ++i)
        EXPECT_EQ(NextTabStop(expected[i - 1]->Handle()), expected[i]->Handle()) << "after " << expected[i - 1]->Name();
}

} // namespace
