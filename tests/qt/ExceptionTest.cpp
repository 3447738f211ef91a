// An exception escaping a handler that Qt's own events ran is shown in the
// application's message box, and Qt's event loop goes on delivering events.
// The policy itself, for each way an event comes, is tested once in
// tests/app/ExceptionTest.cpp.

#include "tests/qt/AppTest.h"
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
    EXPECT_EQ(ShownMessages, (std::vector<TShownMessage>{{"qt_tests", "cannot draw"}, {"qt_tests", "cannot encode"}}));
}

} // namespace
