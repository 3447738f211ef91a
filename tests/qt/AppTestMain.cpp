// The application object is initialised once for all tests, as the program
// does, but its message box only records what it would show.

#include "tests/qt/AppTest.h"

#include <gtest/gtest.h>

std::vector<TShownMessage> ShownMessages;

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no window system.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    Vcl::Application->Initialize();
    Vcl::Application->SetMessageBox([](const std::string& title, const std::string& message) {
        ShownMessages.push_back({title, message});
    });
    const int status = RUN_ALL_TESTS();
    Vcl::Application->Shutdown();
    return status;
}
