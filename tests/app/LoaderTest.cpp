// The program's layout with one property edited, loaded into TForm1: what
// the window's own classes publish, and how their values reach the
// components and the windows. The reader's handling of unknown names and
// wrong kinds in general is tested without a form in
// tests/vcl/FormReaderTest.cpp.

#include "tests/app/AppTest.h"
#include "tests/support/CaseName.h"
#include "tests/support/FontOrders.h"
#include "tests/support/LayoutText.h"

#include "vcl/components/ClassRegistry.h"
#include "vcl/core/FormReader.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using TestSupport::PrintTo; // a table row prints as its name

using TestSupport::TLayoutText;

void Load(TForm1& form, const TLayoutText& layout)
{
    Vcl::ReadComponent(form, layout.Text(), Vcl::RegisteredClasses());
}

// A value the real class's table does not take for that property.
struct TBrokenProperty {
    const char* Name;
    std::string Object;
    std::string Property;
    std::string Value; // as the layout writes it
};

const TBrokenProperty BrokenProperties[] = {
    {"NegativeInterval", "Timer1", "Interval", "-30"},
    {"IntegerForEnabled", "Timer1", "Enabled", "0"},
    {"EventNamedByString", "Timer1", "OnTimer", "'Timer1Timer'"},
    {"UnknownParentFont", "Edit1", "ParentFont", "Maybe"},
    {"UnknownFormColour", "Form1", "Color", "clBtnFaces"},
    {"UnknownCharset", "Edit1", "Font.Charset", "NO_CHARSET"},
    {"UnknownFontStyle", "Button1", "Font.Style", "[fsBold, fsWobbly]"},
    {"FontHeightNotANumber", "Form1", "Font.Height", "Small"},
    {"TextNotAString", "Edit2", "Text", "1234567890"},
    {"CaptionNotAString", "Button3", "Caption", "Go"},
    {"AccessibleNameNotAString", "Edit2", "AccessibleName", "Digits"},
    {"TabOrderOutOfRange", "Button3", "TabOrder", "40000"},
};

class TLoaderTest : public TForm1Test, public ::testing::WithParamInterface<TBrokenProperty> {};

TEST_P(TLoaderTest, RaisesReadErrorWithLineAndName)
{
    const TBrokenProperty& broken = GetParam();
    TLayoutText layout(ProgramLayout());
    const int line = layout.Set(broken.Object, broken.Property, broken.Value);
    TForm1 fresh(nullptr);
    try {
        Load(fresh, layout);
        FAIL() << "the layout loaded";
    } catch (const Vcl::EReadError& error) {
        EXPECT_EQ(error.Line(), line) << error.Message();
        EXPECT_EQ(error.Name(), broken.Property) << error.Message();
        EXPECT_NE(error.Message().find(broken.Property), std::string::npos) << error.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(Broken, TLoaderTest, ::testing::ValuesIn(BrokenProperties), TestSupport::CaseName);

TEST_F(TForm1Test, LayoutValuesReachTheComponents)
{
    // The real layout, with values changed, shows that each comes from the data.
    TLayoutText layout(ProgramLayout());
    layout.Set("Timer1", "Interval", "45");
    layout.Set("Button1", "Caption", "'Crtaj '#268");
    layout.Set("Edit2", "AccessibleName", "'Cifre '#268");
    layout.Remove("Button1", "AccessibleDescription");
    layout.Set("Button1", "AccessibleName", "'Crtaj'");
    layout.Set("Edit2", "Font.Style", "[fsBold]");
    TForm1 fresh(nullptr);
    Load(fresh, layout);
    EXPECT_EQ(fresh.Timer1->Interval(), 45);
    EXPECT_EQ(fresh.Button1->Caption(), "Crtaj \xC4\x8C");
    EXPECT_EQ(fresh.Edit2->Font().Style(), Vcl::fsBold);
    EXPECT_NE(fresh.Edit1->Font().Style(), Vcl::fsBold);
    EXPECT_EQ(fresh.Edit2->AccessibleName(), "Cifre \xC4\x8C");
    EXPECT_EQ(fresh.Button1->AccessibleName(), "Crtaj");
    EXPECT_EQ(fresh.Button1->AccessibleDescription(), "") << "the description comes from the layout alone";
    EXPECT_EQ(fresh.Button2->AccessibleDescription(), "Starts or stops moving the bars to the left");
}

class TFontOrderTest : public TForm1Test, public ::testing::WithParamInterface<TestSupport::TFontOrder> {};

// The field's window is given its own finished font once, or none at all
// where it takes its parent's.
TEST_P(TFontOrderTest, FieldEndsWithTheFontTheLayoutEndsWith)
{
    const TestSupport::TFontOrder& order = GetParam();
    TForm1 fresh(nullptr);
    Platform().Take();
    Load(fresh, TestSupport::FontOrderLayout(ProgramLayout(), order));
    EXPECT_EQ(fresh.Edit2->ParentFont(), order.ParentFont);
    EXPECT_EQ(fresh.Edit2->Font().Height(), -order.PixelSize);
    EXPECT_EQ(fresh.Edit2->Font().Style() == Vcl::fsBold, order.Bold);
    EXPECT_EQ(fresh.Edit1->Font().Height(), -32) << "the other fields keep their own";
    EXPECT_EQ(fresh.Font().Height(), -TestSupport::FontOrderFormPixels);

    // The fixture's form made Edit1 and Edit2; this one's Edit2 is the fourth.
    std::vector<std::string> fonts;
    for (const std::string& call : Platform().Take())
        if (call.rfind("Edit4 SetFont", 0) == 0)
            fonts.push_back(call);
    if (order.ParentFont)
        EXPECT_EQ(fonts, std::vector<std::string>{}) << "a new window takes its parent's font by itself";
    else
        EXPECT_EQ(fonts, std::vector<std::string>{"Edit4 SetFont MS Sans Serif " + std::to_string(-order.PixelSize)});
}

INSTANTIATE_TEST_SUITE_P(Orders, TFontOrderTest, ::testing::ValuesIn(TestSupport::FontOrders), TestSupport::CaseName);

// A timer the layout enables starts once the whole layout is in, with the
// handler the layout binds to it.
TEST_F(TForm1Test, TimerEnabledInTheLayoutRunsAfterLoading)
{
    TLayoutText layout(ProgramLayout());
    layout.Set("Timer1", "Enabled", "True");
    TForm1 fresh(nullptr);
    Platform().Take();
    Load(fresh, layout);
    EXPECT_TRUE(fresh.Timer1->Running());
    EXPECT_FALSE(Form->Timer1->Running());
    const std::vector<std::string> calls = Platform().Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Timer2 Start 30"), 1) << "started once";
}

// Outside loading a new tab order takes effect at once.
TEST_F(TForm1Test, TabOrderSetByTheProgramReordersTheWindowsFocusOrder)
{
    Platform().Take();
    Form->Button2->SetTabOrder(10);
    const std::string order = "Form1 SetTabOrder " + PeerOf(*Form->Edit1).Name + " " + PeerOf(*Form->Button1).Name +
                              " " + PeerOf(*Form->Edit2).Name + " " + PeerOf(*Form->Button3).Name + " " +
                              PeerOf(*Form->Button2).Name;
    EXPECT_EQ(CallsOf("Form1"), std::vector<std::string>{order});
}

} // namespace
