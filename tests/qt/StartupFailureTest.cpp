// The real entry point given a broken layout (tests/app/broken/Unit1.dfm): the
// error names its line and property on standard error and in a message box,
// and the program ends with status 1 instead of showing a half-built window.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <string>

namespace {

TEST(StartupFailureTest, BrokenLayoutIsReportedWithLineAndNameAndEndsWithStatusOne)
{
    QProcess program;
    program.setProgram(QStringLiteral(BROKEN_LAYOUT_PROGRAM));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
    const bool finished = program.waitForFinished(60000);
    if (!finished) {
        program.kill();
        program.waitForFinished(10000);
    }
    const std::string errors = program.readAllStandardError().toStdString();
    ASSERT_TRUE(finished) << "the program did not end; standard error:\n" << errors;

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(program.exitCode(), 1) << errors;
    const std::string message = "line 49: TButton has no property Captoin";
    EXPECT_NE(errors.find("upcbars: " + message + "\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("message box [upcbars_broken_layout] " + message + "\n"), std::string::npos)
        << "the window system is there, so the error is shown in a message box too:\n"
        << errors;
}

} // namespace
