// Layouts the program cannot use: each is the real layout with one edit, and
// each must fail with EReadError naming the line of the edit and the name at
// fault — never load with something silently left out.

#include "AppTest.h"

#include "FormReader.h"

#include <QFile>
#include <QWidget>

#include <algorithm>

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

} // namespace
