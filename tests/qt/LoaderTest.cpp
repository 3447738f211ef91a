// The program's layout, edited or as it is, loaded into the window on the Qt
// platform part: the fonts its widgets show, the font changes Qt tells them
// of, where the fields' views start and the focus chain. What the layout's
// values make of the components is tested once, in tests/app/LoaderTest.cpp.

#include "tests/qt/AppTest.h"
#include "tests/support/LaidOutControls.h"
#include "vcl/qt/Peers.h"

#include "vcl/components/ClassRegistry.h"
#include "vcl/core/FormReader.h"
#include "tests/support/LayoutText.h"
#include "tests/support/CaseName.h"
#include "tests/support/FontOrders.h"

#include <QApplication>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using TestSupport::PrintTo; // a table row prints as its name

using TestSupport::TLayoutText;

void Load(TForm1& form, const TLayoutText& layout)
{
    Vcl::ReadComponent(form, layout.Text(), Vcl::RegisteredClasses());
}

class TFontOrderTest : public TForm1Test, public ::testing::WithParamInterface<TestSupport::TFontOrder> {};

TEST_P(TFontOrderTest, FieldShowsTheFontTheLayoutEndsWith)
{
    const TestSupport::TFontOrder& order = GetParam();
    TForm1 fresh(nullptr);
    Load(fresh, TestSupport::FontOrderLayout(RealLayout(), order));
    const QFont shown = Vcl::WidgetOf(*fresh.Edit2)->font();
    EXPECT_EQ(shown.pixelSize(), order.PixelSize);
    EXPECT_EQ(shown.bold(), order.Bold);
    EXPECT_EQ(shown.styleHint(), QFont::SansSerif);
    EXPECT_EQ(Vcl::WidgetOf(*fresh.Edit1)->font().pixelSize(), 32) << "the other fields keep their own";
    EXPECT_EQ(Vcl::WidgetOf(fresh)->font().pixelSize(), TestSupport::FontOrderFormPixels);
}

INSTANTIATE_TEST_SUITE_P(Orders, TFontOrderTest, ::testing::ValuesIn(TestSupport::FontOrders), TestSupport::CaseName);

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

// A control's font is finished while its layout streams in and given to its
// widget once, rather than a Font.* line at a time: every font a widget is
// given, Qt resolves against its parent's and sends down to its children
// again.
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
    EXPECT_EQ(Form->Edit1->Text(), TestSupport::LaidOutText(RealLayout(), "Edit1"));
    for (const Vcl::TEdit* field : {Form->Edit1, Form->Edit2}) {
        EXPECT_EQ(EditWidget(*field).CursorPosition(), 0) << field->Name();
        EXPECT_EQ(EditWidget(*field).ViewStart(), 0) << field->Name();
    }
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
    const std::vector<Vcl::TWinControl*> expected{Form->Edit1,   Form->Button1, Form->Edit2,
                                                  Form->Button3, Form->Button2, Form->Edit1};
    for (std::size_t i = 1; i < expected.size(); ++i)
        EXPECT_EQ(NextTabStop(Vcl::WidgetOf(*expected[i - 1])), Vcl::WidgetOf(*expected[i]))
            << "after " << expected[i - 1]->Name();
}

} // namespace
