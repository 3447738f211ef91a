// What assistive technology reads of the window, through Qt's accessibility
// interfaces as a screen reader's bridge does, and the keyboard without a
// mouse: Space, Return or the keypad's Enter on the focused button presses
// it, Return in a field does nothing.

#include "tests/qt/AppTest.h"
#include "tests/support/InitialDrawing.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/surface/CanvasWindow.h"
#include "tests/support/CaseName.h"
#include "tests/support/LaidOutControls.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TestSupport::PrintTo; // a table row prints as its name

QString NameOf(const QAccessibleInterface* item) { return item->text(QAccessible::Name); }

struct TAccessibleControl {
    std::string Component;
    std::string Name;
    QAccessible::Role Role;
    std::string Description;
};

// What a screen reader must find of each control of the layout, read from it.
std::vector<TAccessibleControl> AccessibleControlsOf(const std::string& layout)
{
    std::vector<TAccessibleControl> controls;
    for (const TestSupport::TLaidOutControl& control : TestSupport::LaidOutControls(layout))
        controls.push_back({control.Name, control.SpokenName(),
                            control.IsEdit() ? QAccessible::EditableText : QAccessible::Button,
                            control.AccessibleDescription});
    return controls;
}

const std::vector<TAccessibleControl>& AccessibleControls()
{
    static const std::vector<TAccessibleControl> controls = AccessibleControlsOf(RealLayout());
    return controls;
}

// The window's accessible children, as a bridge walks them.
std::vector<QAccessibleInterface*> AccessibleChildren(QWidget* window)
{
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    std::vector<QAccessibleInterface*> children;
    if (!root)
        return children;
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* child = root->child(i))
            children.push_back(child);
    return children;
}

TEST_F(TForm1Test, EachControlIsFoundByItsAccessibleNameAmongTheWindowsChildren)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Vcl::WidgetOf(*Form));
    ASSERT_NE(window, nullptr) << "Qt answers with no assistive technology bridge running";
    EXPECT_EQ(NameOf(window), "Form1") << "a window is announced by its caption";

    const std::vector<QAccessibleInterface*> children = AccessibleChildren(Vcl::WidgetOf(*Form));
    EXPECT_EQ(children.size(), AccessibleControls().size()) << "nothing else in the window is announced";
    for (const TAccessibleControl& expected : AccessibleControls()) {
        SCOPED_TRACE(expected.Component);
        std::vector<QAccessibleInterface*> found;
        for (QAccessibleInterface* child : children)
            if (NameOf(child) == QString::fromStdString(expected.Name))
                found.push_back(child);
        ASSERT_EQ(found.size(), 1u) << "one control of that name";
        const auto* control = dynamic_cast<Vcl::TWinControl*>(Form->FindComponent(expected.Component));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(found[0]->object(), Vcl::WidgetOf(*control));
        EXPECT_EQ(found[0]->role(), expected.Role);
        EXPECT_EQ(found[0]->text(QAccessible::Description), QString::fromStdString(expected.Description));
        EXPECT_EQ(found[0]->parent()->object(), Vcl::WidgetOf(*Form));
    }
    EXPECT_EQ(Form->Edit1->AccessibleName(), "Width pattern");
    EXPECT_EQ(Form->Button1->AccessibleName(), "") << "a button's own name is unset: its caption speaks";
}

TEST_F(TForm1Test, AButtonsAccessibleNameFollowsItsCaptionUntilSet)
{
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Vcl::WidgetOf(*Form->Button2));
    ASSERT_NE(button, nullptr);
    Form->Button2->SetCaption(">>>>>");
    EXPECT_EQ(NameOf(button), ">>>>>");

    Form->Button2->SetAccessibleName("Scroll");
    EXPECT_EQ(NameOf(button), "Scroll");
    Form->Button2->SetCaption("<<<<<");
    EXPECT_EQ(NameOf(button), "Scroll") << "a name once set stays when the caption changes";
    EXPECT_EQ(Form->Button2->Caption(), "<<<<<");

    Form->Button2->SetAccessibleName("");
    EXPECT_EQ(NameOf(button), "<<<<<") << "an emptied name gives way to the caption again";
}

// What is found at a point of the screen, as point-to-inspect and a screen
// reader's mouse review ask for it: the window's child at the point, then
// that child's, until there is none deeper.
QAccessibleInterface* FoundAt(QWidget* window, QPoint global)
{
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(window);
    while (found)
        if (QAccessibleInterface* deeper = found->childAt(global.x(), global.y()))
            found = deeper;
        else
            break;
    return found;
}

// The window shown with the bars drawn, on whatever platform the test runs:
// on X11 the drawing has a native window of its own, which covers the whole
// client area but for the controls.
class TPointingTest : public TForm1Test {
protected:
    void SetUp() override
    {
        TForm1Test::SetUp();
        Form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Vcl::WidgetOf(*Form)));
        Form->Button1Click(Form.get());
        QCoreApplication::processEvents();
    }

    QWidget* Window() const { return Vcl::WidgetOf(*Form); }
    QPoint OnWindow(int x, int y) const { return Window()->mapToGlobal(QPoint(x, y)); }
};

TEST_F(TPointingTest, AtEachControlsCentreIsThatControl)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Window());
    ASSERT_NE(window, nullptr);
    for (const TAccessibleControl& expected : AccessibleControls()) {
        SCOPED_TRACE(expected.Component);
        const auto* control = dynamic_cast<Vcl::TWinControl*>(Form->FindComponent(expected.Component));
        ASSERT_NE(control, nullptr);
        QWidget* widget = Vcl::WidgetOf(*control);
        const QPoint centre = widget->mapToGlobal(widget->rect().center());
        QAccessibleInterface* child = window->childAt(centre.x(), centre.y());
        ASSERT_NE(child, nullptr) << "nothing at the control's centre";
        EXPECT_EQ(child->object(), widget) << "found " << child->text(QAccessible::Name).toStdString();
        QAccessibleInterface* deepest = FoundAt(Window(), centre);
        ASSERT_NE(deepest, nullptr);
        EXPECT_EQ(deepest->object(), widget) << "found " << deepest->text(QAccessible::Name).toStdString();
        EXPECT_EQ(deepest->text(QAccessible::Name), QString::fromStdString(expected.Name));
        EXPECT_EQ(deepest->role(), expected.Role);
    }
}

// Beside the controls, on the drawn bars and on the empty client area, is the
// drawing: its own window's canvas where it has one, named for what it shows
// and with nothing inside it, or else the window itself.
TEST_F(TPointingTest, BesideTheControlsIsThePicture)
{
    bool ownWindow = false;
    for (QObject* child : Window()->children())
        if (const auto* canvas = dynamic_cast<Vcl::TCanvasWindow*>(child))
            ownWindow = ownWindow || canvas->isVisible();
    EXPECT_EQ(ownWindow, QGuiApplication::platformName() == "xcb" && Window()->screen()->depth() >= 24);
    for (const QPoint& point : {QPoint(300, 300), QPoint(900, 600), QPoint(5, 5)}) {
        SCOPED_TRACE(point.x());
        QAccessibleInterface* found = FoundAt(Window(), OnWindow(point.x(), point.y()));
        ASSERT_NE(found, nullptr);
        if (ownWindow) {
            EXPECT_NE(dynamic_cast<Vcl::TCanvasWindow*>(found->object()), nullptr);
            EXPECT_EQ(found->role(), QAccessible::Canvas);
            EXPECT_EQ(found->text(QAccessible::Name), "Picture");
            EXPECT_EQ(found->parent()->object(), Window());
        } else {
            EXPECT_EQ(found->object(), Window());
        }
    }
}

// The window shown and active, keyboard focus moved by Tab from the first
// control in the tab order, keys typed into the window as the window system
// delivers them.
class TKeyboardTest : public TActiveFormTest {
protected:
    QWindow* Window() const { return Vcl::WidgetOf(*Form)->windowHandle(); }

    void TabTo(const Vcl::TWinControl* control)
    {
        for (int presses = 0; presses < 5 && QApplication::focusWidget() != Vcl::WidgetOf(*control); ++presses)
            QTest::keyClick(Window(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Vcl::WidgetOf(*control)) << control->Name() << " not reached by Tab";
    }
};

// The keys that press a focused button: each holds the button down while it
// is, and clicks it once when it is let go; the repeats a held key sends
// press nothing more.
struct TPressKey {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
};

const TPressKey PressKeys[] = {
    {"Space", Qt::Key_Space, Qt::NoModifier},
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
};

class TPressKeyTest : public TKeyboardTest, public ::testing::WithParamInterface<TPressKey> {
protected:
    // Counts the clicks of `button` and goes on to run what it ran.
    void CountClicks(Vcl::TButton* button)
    {
        button->SetOnClick([this, handler = button->OnClick()](Vcl::TObject* sender) {
            ++Clicks;
            handler(sender);
        });
    }

    void Press() { QTest::keyPress(Window(), GetParam().Key, GetParam().Modifiers); }
    void Release() { QTest::keyRelease(Window(), GetParam().Key, GetParam().Modifiers); }
    void Stroke() { QTest::keyClick(Window(), GetParam().Key, GetParam().Modifiers); }

    // What a key held down sends while it is: repeated presses and releases.
    void Repeat(int times)
    {
        for (int i = 0; i < times; ++i)
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent repeat(type, GetParam().Key, GetParam().Modifiers, QString(), true);
                QCoreApplication::sendEvent(QApplication::focusWidget(), &repeat);
            }
    }

    int Clicks = 0;
};

TEST_P(TPressKeyTest, GenerisiDrawsOnceWhenTheKeyIsLetGo)
{
    CountClicks(Form->Button1);
    TabTo(Form->Button1);
    Press();
    Repeat(3);
    EXPECT_EQ(Clicks, 0) << "a button is pressed when the key is let go";
    EXPECT_TRUE(Surface().Image().isNull());
    Release();
    EXPECT_EQ(Clicks, 1);
    const std::vector<TRun> row = Row(300, 60);
    ASSERT_GE(row.size(), 3u);
    EXPECT_EQ(row[0], (TRun{0, 40, 0xFFFFFF}));
    EXPECT_EQ(row[1], (TRun{40, 44, 0x000000}));
    EXPECT_EQ(Form->Edit1->Text(), TestSupport::LaidOutText(RealLayout(), "Edit1"));
    EXPECT_EQ(QApplication::focusWidget(), Vcl::WidgetOf(*Form->Button1)) << "the key moves no focus";
}

TEST_P(TPressKeyTest, TheScrollButtonStartsAndStopsTheTimer)
{
    CountClicks(Form->Button2);
    TabTo(Form->Button2);
    Stroke();
    EXPECT_TRUE(Form->Timer1->Enabled());
    EXPECT_EQ(Barcode::StartX, 500);
    Stroke();
    EXPECT_FALSE(Form->Timer1->Enabled());
    EXPECT_EQ(Barcode::StartX, 0);
    EXPECT_EQ(Clicks, 2);
}

TEST_P(TPressKeyTest, UpcEncodesTheDigits)
{
    CountClicks(Form->Button3);
    TabTo(Form->Button3);
    Stroke();
    EXPECT_EQ(Form->Edit1->Text(), TestSupport::EncodedInitialDigits);
    EXPECT_TRUE(Surface().Image().isNull());
    EXPECT_EQ(Clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, TPressKeyTest, ::testing::ValuesIn(PressKeys), TestSupport::CaseName);

// Enter with Shift or Ctrl held is not Enter alone; neither is Space.
TEST_F(TKeyboardTest, EnterWithAModifierPressesNoButton)
{
    TabTo(Form->Button3);
    for (const Qt::KeyboardModifiers modifiers : {Qt::ShiftModifier, Qt::ControlModifier}) {
        QTest::keyClick(Window(), Qt::Key_Return, modifiers);
        QTest::keyClick(Window(), Qt::Key_Enter, modifiers | Qt::KeypadModifier);
    }
    EXPECT_EQ(Form->Edit1->Text(), TestSupport::LaidOutText(RealLayout(), "Edit1"));
}

TEST_F(TKeyboardTest, ReturnInAFieldPressesNoButton)
{
    for (const Vcl::TEdit* field : {Form->Edit1, Form->Edit2}) {
        SCOPED_TRACE(field->Name());
        TabTo(field);
        QTest::keyClick(Window(), Qt::Key_Return);
        QTest::keyClick(Window(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(QApplication::focusWidget(), Vcl::WidgetOf(*field));
    }
    EXPECT_EQ(Form->Edit1->Text(), TestSupport::LaidOutText(RealLayout(), "Edit1"));
    EXPECT_EQ(Form->Edit2->Text(), TestSupport::LaidOutText(RealLayout(), "Edit2"));
    EXPECT_FALSE(Form->Timer1->Enabled());
    EXPECT_TRUE(Surface().Image().isNull());
}

} // namespace
