// An exception escaping an event handler is shown in the application's
// message box and the event loop goes on delivering events.

#include "tests/app/AppTest.h"
#include "vcl/qt/Peers.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

TEST_F(TForm1Test, ExceptionFromClickIsShownAndTheLoopGoesOn)
{
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Vcl::WidgetOf(*Form)));
    Form->Button1->SetOnClick([](Vcl::TObject*) { throw Vcl::Exception("cannot draw"); });
    Form->Button3->SetOnClick([](Vcl::TObject*) { throw std::runtime_error("cannot encode"); });

    QEventLoop loop;
    bool wentOn = false;
    QTimer::singleShot(0, [&] { QTest::mouseClick(Vcl::WidgetOf(*Form->Button1), Qt::LeftButton); });
    QTimer::singleShot(0, [&] { QTest::mouseClick(Vcl::WidgetOf(*Form->Button3), Qt::LeftButton); });
    QTimer::singleShot(20, [&] {
        wentOn = true;
        loop.quit();
    });
    loop.exec();

    EXPECT_TRUE(wentOn);
    EXPECT_EQ(ShownMessages, (std::vector<TShownMessage>{{"app_tests", "cannot draw"}, {"app_tests", "cannot encode"}}));
}

TEST_F(TForm1Test, FailingTickIsShownOnceWhileItsMessageIsUp)
{
    int ticks = 0;
    int ticksWhileShown = 0;
    bool showing = false;
    Form->Timer1->SetOnTimer([&](Vcl::TObject*) {
        ++ticks;
        if (showing)
            ++ticksWhileShown;
        throw Vcl::Exception("tick failed");
    });
    // Like a real message box, this one runs the event loop while it is up.
    Vcl::Application->SetMessageBox([&](const std::string& title, const std::string& message) {
        ShownMessages.push_back({title, message});
        showing = true;
        QTest::qWait(150);
        showing = false;
    });
    Form->Timer1->SetEnabled(true);
    const bool twice = QTest::qWaitFor([&] { return ShownMessages.size() >= 2; }, 5000);
    Form->Timer1->SetEnabled(false);
    Vcl::Application->SetMessageBox([](const std::string& title, const std::string& message) {
        ShownMessages.push_back({title, message});
    });

    EXPECT_TRUE(twice) << "the timer goes on ticking after an error";
    EXPECT_EQ(ticksWhileShown, 0) << "no tick runs while its error is on screen";
    EXPECT_EQ(ShownMessages.at(0), (TShownMessage{"app_tests", "tick failed"}));
    EXPECT_EQ(static_cast<std::size_t>(ticks), ShownMessages.size());
}

} // namespace
