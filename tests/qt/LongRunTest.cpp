// Scrolling for a long time on the Qt window surface: memory stays where it
// was. (StartX at the bottom of its range: tests/app/Form1Test.cpp.)

#include "tests/qt/AppTest.h"
#include "vcl/qt/Peers.h"

#include <QCoreApplication>
#include <QTest>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// Resident set size of this process in KiB, or -1 when it cannot be read.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return -1;
}

TEST_F(TForm1Test, HundredThousandTicksLeaveResidentMemoryFlat)
{
    if (Sanitized)
        GTEST_SKIP() << "the address sanitizer holds freed memory back on purpose; its leak check runs instead";
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Vcl::WidgetOf(*Form)));
    // Each run starts over at x 500 so that most frames are really painted
    // and repainted, not clipped away.
    const auto run = [&](int ticks) {
        for (int tick = 1; tick <= ticks; ++tick) {
            if (tick % 1000 == 1) {
                if (Form->Timer1->Enabled())
                    Form->Button2->Click();
                Form->Button2->Click();
            }
            Form->Timer1->Timer();
            if (tick % 100 == 0)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    };

    run(1000);
    const long warm = ResidentKiB();
    ASSERT_GT(warm, 0) << "VmRSS not found in /proc/self/status";
    run(100000);
    const long after = ResidentKiB();
    EXPECT_LE(after - warm, 2048) << "resident " << warm << " KiB after warming up, " << after
                                  << " KiB after 100000 more ticks";
    EXPECT_TRUE(Form->Timer1->Enabled());
}

} // namespace
