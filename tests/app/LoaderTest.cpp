// The real layout with one property edited, loaded into the real window:
// what the window's own classes publish, and how their values show. The
// reader's handling of unknown names and wrong kinds in general is tested
// without a window in tests/vcl/FormReaderTest.cpp.

#include "tests/app/AppTest.h"
#include "vcl/qt/Peers.h"

#include "vcl/components/ClassRegistry.h"
#include "vcl/core/FormReader.h"
#include "tests/support/LayoutText.h"
#include "tests/support/CaseName.h"

#include <QApplication>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using TestSupport::PrintTo;   // a table row prints as its name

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
    std::string Value;   // as the layout writes it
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

class TLoaderTest : public TForm1Test, public ::testing::WithParamInterface<TBrokenProperty> {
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
    const TBrokenProperty& broken = GetParam();
    TLayoutText layout(RealLayout());
    const int line = layout.Set(broken.Object, broken.Property, broken.Value);
    try {
        Load(*Fresh, layout);
        FAIL() << "the layout loaded";
    } catch (const Vcl::EReadError& error) {
        EXPECT_EQ(error.Line(), line) << error.Message();
        EXPECT_EQ(error.Name(), broken.Property) << error.Message();
        EXPECT_NE(error.Message().find(broken.Property), std::string::npos) << error.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(Broken, TLoaderTest, ::testing::ValuesIn(BrokenProperties),
                         TestSupport::CaseName);

TEST_F(TForm1Test, LayoutValuesReachTheComponents)
{
    // The real layout, with values changed, shows that each comes from the data.
    TLayoutText layout(RealLayout());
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
    EXPECT_TRUE(Vcl::WidgetOf(*fresh.Edit2)->font().bold());
    EXPECT_FALSE(Vcl::WidgetOf(*fresh.Edit1)->font().bold());
    EXPECT_EQ(fresh.Edit2->AccessibleName(), "Cifre \xC4\x8C");
    EXPECT_EQ(fresh.Button1->AccessibleName(), "Crtaj");
    EXPECT_EQ(fresh.Button1->AccessibleDescription(), "") << "the description comes from the layout alone";
    EXPECT_EQ(fresh.Button2->AccessibleDescription(), "Starts or stops moving the bars to the left");
}

// One change to a property of Edit2; without a value, the property is
// taken out (and setting it again puts it last).
struct TPropertyEdit {
    std::string Property;
    std::optional<std::string> Value;
};

struct TFontOrder {
    const char* Name;
    std::vector<TPropertyEdit> Edit2Edits;
    bool ParentFont;
    int PixelSize;
    bool Bold;
};

// Edit2's own font, which the real layout gives it in full.
const std::vector<TPropertyEdit> WithoutOwnFont{
    {"Font.Charset", {}}, {"Font.Color", {}}, {"Font.Height", {}}, {"Font.Name", {}}, {"Font.Style", {}}};

std::vector<TPropertyEdit> Then(std::vector<TPropertyEdit> edits, const std::vector<TPropertyEdit>& more)
{
    edits.insert(edits.end(), more.begin(), more.end());
    return edits;
}

// The form's font is 15 pixels here, so that what a field inherits differs
// from the default font and from the field's own 32 pixels.
const TFontOrder FontOrders[] = {
    {"OwnFontThenParentFontFalse", {}, false, 32, false},
    {"OwnFontThenParentFontTrue",
     {{"Font.Charset", {}}, {"Font.Color", {}}, {"Font.Name", {}}, {"Font.Style", {}}, {"ParentFont", "True"}}, true,
     15, false},
    // A font property after ParentFont = True changes the parent's font, not
    // the default one, and ends ParentFont.
    {"ParentFontTrueThenStyle", Then(WithoutOwnFont, {{"ParentFont", "True"}, {"Font.Style", "[fsBold]"}}), false, 15,
     true},
    {"NoFontAtAll", Then(WithoutOwnFont, {{"ParentFont", {}}}), true, 15, false},
};

class TFontOrderTest : public TForm1Test, public ::testing::WithParamInterface<TFontOrder> {};

TEST_P(TFontOrderTest, FieldShowsTheFontTheLayoutEndsWith)
{
    const TFontOrder& order = GetParam();
    TLayoutText layout(RealLayout());
    layout.Set("Form1", "Font.Height", "-15");
    for (const TPropertyEdit& edit : order.Edit2Edits) {
        if (edit.Value)
            layout.Set("Edit2", edit.Property, *edit.Value);
        else
            layout.Remove("Edit2", edit.Property);
    }

    TForm1 fresh(nullptr);
    Load(fresh, layout);
    EXPECT_EQ(fresh.Edit2->ParentFont(), order.ParentFont);
    EXPECT_EQ(fresh.Edit2->Font().Height(), -order.PixelSize);
    EXPECT_EQ(fresh.Edit2->Font().Style() == Vcl::fsBold, order.Bold);
    const QFont shown = Vcl::WidgetOf(*fresh.Edit2)->font();
    EXPECT_EQ(shown.pixelSize(), order.PixelSize);
    EXPECT_EQ(shown.bold(), order.Bold);
    EXPECT_EQ(shown.styleHint(), QFont::SansSerif);
    EXPECT_EQ(Vcl::WidgetOf(*fresh.Edit1)->font().pixelSize(), 32) << "the other fields keep their own";
    EXPECT_EQ(Vcl::WidgetOf(fresh)->font().pixelSize(), 15);
}

INSTANTIATE_TEST_SUITE_P(Orders, TFontOrderTest, ::testing::ValuesIn(FontOrders),
                         TestSupport::CaseName);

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
    Load(fresh, TLayoutText(RealLayout()));
    for (const Vcl::TWinControl* control :
         std::vector<Vcl::TWinControl*>{fresh.Edit1, fresh.Button1, fresh.Button2, fresh.Edit2, fresh.Button3}) {
        SCOPED_TRACE(control->Name());
        // One for taking the form's font on joining it, one for its own.
        EXPECT_LE(counter.Counts[Vcl::WidgetOf(*control)], 2);
        EXPECT_EQ(Vcl::WidgetOf(*control)->font().pixelSize(), 32);
    }
    EXPECT_EQ(counter.Counts[Vcl::WidgetOf(fresh)], 0) << "the form was created with the layout's font";
}

TEST_F(TForm1Test, LayoutFieldTextShowsFromItsBeginning)
{
    EXPECT_EQ(Form->Edit1->Text(), "1112323234124124");
    for (const Vcl::TEdit* field : {Form->Edit1, Form->Edit2}) {
        EXPECT_EQ(EditWidget(*field).CursorPosition(), 0) << field->Name();
        EXPECT_EQ(EditWidget(*field).ViewStart(), 0) << field->Name();
    }
}

// A timer the layout enables starts once the whole layout is in, with the
// handler the layout binds to it.
TEST_F(TForm1Test, TimerEnabledInTheLayoutRunsAfterLoading)
{
    TLayoutText layout(RealLayout());
    layout.Set("Timer1", "Enabled", "True");
    TForm1 fresh(nullptr);
    Load(fresh, layout);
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
        EXPECT_EQ(NextTabStop(Vcl::WidgetOf(*expected[i - 1])), Vcl::WidgetOf(*expected[i])) << "after " << expected[i - 1]->Name();
}

} // namespace
