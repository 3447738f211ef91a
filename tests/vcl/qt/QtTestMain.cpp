// The widgets' tests share one application object; listing them needs none,
// so that the build lists them without a window system. The fields answer
// assistive technology as they do once the platform has connected.

#include "vcl/qt/edit/EditAccessible.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QApplication application(argc, argv);
    QAccessible::installFactory(&Vcl::EditAccessibleFactory);
    return RUN_ALL_TESTS();
}
