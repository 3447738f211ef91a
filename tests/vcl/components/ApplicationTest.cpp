// The application object on the recording platform: start-up, the form's
// layout from the program's resource, the loop, and the exception policy.

#include "tests/vcl/components/TestForm.h"
#include "vcl/components/Application.h"

#include <algorithm>
#include <stdexcept>

namespace {

using Calls = std::vector<std::string>;

// Matches the kind and the space after it at the very start of the call, so "ShowError" finds
// "ShowError [recording] layer error" but not a longer first word that merely begins the same way.
// The calls keep their order.
Calls CallsOfKind(const Calls& calls, const std::string& kind)
{
    Calls of;
    for (const std::string& call : calls)
        if (call.rfind(kind + " ", 0) == 0)
            of.push_back(call);
    return of;
}

// Application and platform are single objects shared by the whole program, so each test has to
// leave both as the next one expects to find them.
class TApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Platform().Reset(); }
    void TearDown() override
    {
        // Shutdown comes before Reset because a form still alive has peers, and their destructors
        // read their names from records that Reset frees.
        Vcl::Application->Shutdown();
        Platform().Reset();
    }
    static TestSupport::TRecordingPlatform& Platform() { return TestSupport::TRecordingPlatform::Instance(); }
};

TEST_F(TApplicationTest, AFormBeforeInitializeIsAnError)
{
    TTestForm* form = nullptr;
    try {
        Vcl::Application->CreateForm(form);
        FAIL() << "no exception";
    } catch (const Vcl::Exception& error) {
        EXPECT_EQ(error.Message(), "a form is created before the application is initialised");
    }
    EXPECT_EQ(form, nullptr);
}

TEST_F(TApplicationTest, TheFormsLayoutIsTheResourceNamedAfterItsClass)
{
    Vcl::Application->Initialize();
    EXPECT_EQ(Vcl::Application->Title(), "recording");
    TTestForm* form = nullptr;
    try {
        Vcl::Application->CreateForm(form);
        FAIL() << "no exception";
    } catch (const Vcl::EResNotFound& error) {
        EXPECT_EQ(error.Message(), "resource TTESTFORM not found");
    }
    EXPECT_EQ(form, nullptr) << "a form whose layout failed is not kept";

    // The second attempt uses the same application and the same pointer, so the failed one must
    // not have left a half-built form behind as the main form.
    Platform().Resources["TTESTFORM"] = TestLayout;
    Vcl::Application->CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Vcl::Application->MainForm(), form);
    EXPECT_EQ(form->Field->Text(), "abc");
}

// Run hands the main form to the platform's loop; once it returns the forms
// are destroyed before the window system is let go.
TEST_F(TApplicationTest, RunDeliversEventsThenDestroysTheFormsAndDisconnects)
{
    Platform().Resources["TTESTFORM"] = TestLayout;
    Vcl::Application->Initialize();
    TTestForm* form = nullptr;
    Vcl::Application->CreateForm(form);
    // Called by the recorder inside Run, before it reports the end of the loop, so the form and
    // its button still exist when the press arrives.
    Platform().OnRun = [&] { Platform().Peer("Button1").Button->Clicked(); };
    // Drops the calls of start-up and form creation, so that the first call seen below is the one
    // Run makes.
    Platform().Take();
    Vcl::Application->Run();
    const Calls calls = Platform().Take();
    // Guards the index below: with fewer than two calls, size() - 2 would wrap round to a huge
    // number.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "Run Form1");
    EXPECT_EQ(calls.back(), "Disconnect");
    EXPECT_EQ(calls[calls.size() - 2], "Form1 Destroyed") << "the form's window goes after its controls'";
    EXPECT_EQ(Vcl::Application->MainForm(), nullptr);
}

// Where the host owns the loop, Run returns with the form still there and
// taking events; the shutdown comes with `ended`, once.
TEST_F(TApplicationTest, WhereTheHostOwnsTheLoopEndedShutsDownOnce)
{
    Platform().Resources["TTESTFORM"] = TestLayout;
    Vcl::Application->Initialize();
    TTestForm* form = nullptr;
    Vcl::Application->CreateForm(form);
    // Has to be set before Run, since the recorder decides there whether to call `ended` at once
    // or to keep it in Ended.
    Platform().HostOwnsLoop = true;
    Platform().Take();
    Vcl::Application->Run();
    // The whole list is compared, so a form destroyed or a disconnect made too early would show up
    // here.
    EXPECT_EQ(Platform().Take(), Calls{"Run Form1"});
    EXPECT_EQ(Vcl::Application->MainForm(), form);
    Platform().Peer("Button1").Button->Clicked();
    EXPECT_EQ(form->Log, std::vector<std::string>{"GoClick"});

    ASSERT_TRUE(Platform().Ended);
    // Called in place and not moved out, so that the same function can be called again further
    // down.
    Platform().Ended();
    const Calls calls = Platform().Take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "Disconnect");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Form1 Destroyed"), 1);
    EXPECT_EQ(Vcl::Application->MainForm(), nullptr);
    Platform().Ended();
    EXPECT_EQ(Platform().Take(), Calls{}) << "a second end finds nothing left to do";
}

// Whatever escapes a handler is shown in the platform's message box with the
// application's title, and the loop goes on.
TEST_F(TApplicationTest, AnEscapingExceptionIsShownWithTheApplicationsTitle)
{
    Vcl::Application->Initialize();
    struct TCase {
        std::function<void()> Throw;
        std::string Shown;
    };
    // An int carries no message, so the last case shows the title followed by an empty text, which
    // leaves the blank at the end.
    const TCase cases[] = {
        {[] { throw Vcl::Exception("layer error"); }, "ShowError [recording] layer error"},
        {[] { throw std::runtime_error("standard error"); }, "ShowError [recording] standard error"},
        {[] { throw 42; }, "ShowError [recording] "},
    };
    for (const TCase& c : cases) {
        Platform().Take();
        Vcl::TButton button(nullptr);
        button.SetOnClick([&c](Vcl::TObject*) { c.Throw(); });
        button.Click();
        // Filtering by kind keeps the check to the message box, whatever else the button may have
        // recorded.
        EXPECT_EQ(CallsOfKind(Platform().Take(), "ShowError"), Calls{c.Shown});
    }
}

// Initialize is left out on purpose here: the message then takes the form "upcbars: no display",
// and an empty title is replaced by "error".
TEST_F(TApplicationTest, WithoutAWindowSystemTheMessageGoesToStandardError)
{
    // The application outlives this test, so the title changed in the loop is put back at the end.
    const std::string title = Vcl::Application->Title();
    for (const std::string& named : {std::string("upcbars"), std::string()}) {
        Vcl::Application->SetTitle(named);
        testing::internal::CaptureStderr();
        Vcl::Application->ShowException(Vcl::Exception("no display"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), (named.empty() ? "error" : named) + ": no display\n");
    }
    Vcl::Application->SetTitle(title);
}

} // namespace
