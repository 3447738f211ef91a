// Controls on the recording platform: what loading records and what it puts
// into effect, fonts, tab order, and where a request for a context menu goes.

#include "tests/vcl/components/TestForm.h"

#include <utility>

namespace {

using Calls = std::vector<std::string>;

// While the layout streams in, a control only takes its parent and its text;
// bounds, font and showing wait for Loaded(), which gives each once.
TEST_F(TComponentsTest, LoadingRecordsBoundsFontsAndTabOrderAndAppliesThemOnce)
{
    const Calls calls = Platform().Take();
    EXPECT_EQ(CallsOf(calls, "Edit1"),
              (Calls{"Edit1 SetParent Form1", "Edit1 SetText abc", "Edit1 SetBounds 1 2 30 40", "Edit1 Show"}));
    EXPECT_EQ(CallsOf(calls, "Button1"), (Calls{"Button1 SetParent Form1", "Button1 SetCaption Go",
                                                "Button1 SetBounds 50 2 60 20", "Button1 Show"}));
    // Its own font, taken from the form's at the moment it joined and then
    // given its own height.
    EXPECT_EQ(CallsOf(calls, "Button2"),
              (Calls{"Button2 SetParent Form1", "Button2 SetCaption Stop", "Button2 SetBounds 120 2 60 20",
                     "Button2 SetFont MS Sans Serif -32", "Button2 Show"}));
    // The form's default font at creation, its layout's once loaded; ties in
    // the tab order go by creation.
    const Calls form = CallsOf(calls, "Form1");
    ASSERT_GE(form.size(), 2u);
    EXPECT_EQ(form.front(), "Form1 SetFont MS Sans Serif -11");
    EXPECT_EQ(std::count(form.begin(), form.end(), "Form1 SetBounds 10 20 300 200"), 1);
    EXPECT_EQ(std::count(form.begin(), form.end(), "Form1 SetTabOrder Button1 Button2 Edit1"), 1);
    EXPECT_EQ(std::count(form.begin(), form.end(), "Form1 Show"), 0) << "a form is shown only when asked";
}

TEST_F(TComponentsTest, OutsideLoadingBoundsAndTabOrderTakeEffectAtOnce)
{
    Platform().Take();
    Form->Field->SetBounds(5, 6, -7, 8);
    Form->Stop->SetTabOrder(5);
    EXPECT_EQ(Platform().Take(), (Calls{"Edit1 SetBounds 5 6 0 8", "Form1 SetTabOrder Button1 Edit1 Button2"}));
    EXPECT_EQ(Form->Field->Width(), 0) << "a negative width is none";
}

// A font is given only when it differs from the one last given; back to the
// parent's font, the window inherits it again.
TEST_F(TComponentsTest, FontsAreGivenOnlyWhenTheyChange)
{
    Platform().Take();
    Form->Stop->Font().SetHeight(-32);
    Form->Go->Font().SetHeight(-20);
    Form->Go->SetParentFont(true);
    Form->Go->SetParentFont(true);
    EXPECT_EQ(Platform().Take(), (Calls{"Button1 SetFont MS Sans Serif -20", "Button1 SetFont inherited"}));
    EXPECT_EQ(Form->Go->Font().Height(), -11) << "with ParentFont the font is the parent's";
}

TEST_F(TComponentsTest, AccessibleTextsGoToTheWindowAndReadBack)
{
    Platform().Take();
    Form->Go->SetAccessibleName("Draw");
    Form->Go->SetAccessibleDescription("Draws the bars");
    EXPECT_EQ(Platform().Take(),
              (Calls{"Button1 SetAccessibleName Draw", "Button1 SetAccessibleDescription Draws the bars"}));
    EXPECT_EQ(Form->Go->AccessibleName(), "Draw");
    EXPECT_EQ(Form->Go->AccessibleDescription(), "Draws the bars");
}

// A control without a menu of its own passes the request to its parent; a
// field leaves it to its own editing menu.
TEST_F(TComponentsTest, APopupRequestGoesToTheNearestMenuOrToAFieldsOwn)
{
    struct TCase {
        std::string Peer;
        bool Served;
    };
    for (const TCase& c : {TCase{"Button1", true}, TCase{"Form1", true}, TCase{"Edit1", false}}) {
        SCOPED_TRACE(c.Peer);
        Platform().Take();
        EXPECT_EQ(Platform().Peer(c.Peer).Control->PopupRequested({5, 6}), c.Served);
        EXPECT_EQ(Platform().Take(), c.Served ? Calls{"Menu1 Popup Form1 at 5 6: &First Second(disabled)"} : Calls{});
    }
    Form->Field->SetPopupMenu(Form->Menu);
    EXPECT_TRUE(Platform().Peer("Edit1").Control->PopupRequested({7, 8})) << "a menu set on the field wins";
}

TEST_F(TComponentsTest, AMenuDestroyedFirstIsForgottenByTheControlsThatShowedIt)
{
    Form->Go->SetPopupMenu(Form->Menu);
    delete std::exchange(Form->Menu, nullptr);
    EXPECT_EQ(Form->PopupMenu(), nullptr);
    EXPECT_EQ(Form->Go->PopupMenu(), nullptr);
    EXPECT_EQ(Form->First->Menu(), nullptr);
    EXPECT_FALSE(Platform().Peer("Button1").Control->PopupRequested({1, 1}));
}

TEST_F(TComponentsTest, AControlDestroyedFirstLeavesItsMenuWhole)
{
    auto* button = new Vcl::TButton(Form.get());
    button->SetPopupMenu(Form->Menu);
    delete button;
    Form->Menu->Popup(1, 2);
    EXPECT_EQ(Platform().Take().back(), "Menu1 Popup Form1 at 1 2: &First Second(disabled)");
}

// A choice refers to the entries as shown: a disabled one, one that left the
// menu since, or one past the end runs nothing.
TEST_F(TComponentsTest, ChoosingAnEntryRunsTheItemShownThereWhileItIsEnabled)
{
    Form->Menu->Popup(0, 0);
    Vcl::TPopupMenuClient& menu = *Platform().Peer("Menu1").Menu;
    menu.Chosen(0);
    menu.Chosen(1);
    menu.Chosen(2);
    EXPECT_EQ(Form->Log, (std::vector<std::string>{"FirstClick"}));

    Form->Menu->Remove(Form->First);
    menu.Chosen(0);
    EXPECT_EQ(Form->Log.size(), 1u) << "an item taken out of the menu after it was shown";
}

TEST_F(TComponentsTest, AButtonPressRunsOnClick)
{
    Platform().Peer("Button1").Button->Clicked();
    Platform().Peer("Button2").Button->Clicked(); // no handler
    EXPECT_EQ(Form->Log, (std::vector<std::string>{"GoClick"}));
}

} // namespace
