// The real entry point where start-up fails: with a broken layout
// (tests/app/broken/Unit1.dfm) as its TFORM1, the error names its line and
// property; where no window of the program's can be made, it says so. Either
// way in the system's message box and on standard error, and the program
// ends with status 1.

#include "tests/win32/Win32Test.h"

#include "vcl/win32/system/WideText.h"

#include <string>

namespace {

// Reads what a process writes into a pipe, on a thread of its own, so that
// the process never blocks on a full pipe.
class TPipeReader {
public:
    TPipeReader()
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        CreatePipe(&Read_, &Write_, &inherit, 0);
        SetHandleInformation(Read_, HANDLE_FLAG_INHERIT, 0);
    }
    ~TPipeReader()
    {
        CloseWrite();
        if (Reader_.joinable())
            Reader_.join();
        CloseHandle(Read_);
    }
    HANDLE Write() const { return Write_; }
    void Start()
    {
        CloseWrite();
        Reader_ = std::thread([this] {
            char buffer[512];
            DWORD got = 0;
            while (ReadFile(Read_, buffer, sizeof buffer, &got, nullptr) && got > 0)
                Text_.append(buffer, got);
        });
    }
    std::string Finish()
    {
        if (Reader_.joinable())
            Reader_.join();
        return Text_;
    }

private:
    void CloseWrite()
    {
        if (Write_)
            CloseHandle(Write_);
        Write_ = nullptr;
    }
    HANDLE Read_ = nullptr;
    HANDLE Write_ = nullptr;
    std::thread Reader_;
    std::string Text_;
};

// The visible window of class `className` of process `process`, if any.
HWND WindowOfProcess(DWORD process, const wchar_t* className)
{
    struct TSearch {
        DWORD Process;
        const wchar_t* Class;
        HWND Found;
    } search{process, className, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<TSearch*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->Process && IsWindowVisible(window) && ClassName(window) == s->Class) {
                s->Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

struct TFailure {
    const char* Program;
    const char* Title;
    // What the message box and standard error both say, from its beginning.
    std::string Message;
};

// What a program run to its end showed: the first message box's title and
// text (dismissed), what it wrote, and its exit status.
struct TRunResult {
    bool Ended = false;
    DWORD Status = 0;
    std::string Title;
    std::string Text;
    std::string Written;
};

TRunResult RunToEnd(const char* program)
{
    TRunResult result;
    TPipeReader errors;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = errors.Write();
    startup.hStdError = errors.Write();
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + Vcl::WideText(program) + L"\"";
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "cannot start " << program;
        return result;
    }
    errors.Start();

    const auto deadline = GetTickCount64() + 30000;
    while (GetTickCount64() < deadline && WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT)
        if (const HWND box = WindowOfProcess(process.dwProcessId, L"#32770")) {
            Sleep(100);
            result.Title = WindowText(box);
            result.Text = WindowText(GetDlgItem(box, 0xFFFF));
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
            break;
        }
    result.Ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    if (!result.Ended)
        TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &result.Status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.Written = errors.Finish();
    return result;
}

class StartupFailureTest : public ::testing::TestWithParam<TFailure> {};

TEST_P(StartupFailureTest, IsShownInAMessageBoxAndOnStandardErrorAndEndsWithStatusOne)
{
    const TFailure& failure = GetParam();
    const TRunResult run = RunToEnd(failure.Program);
    ASSERT_TRUE(run.Ended) << "the program did not end; it wrote:\n" << run.Written;
    EXPECT_EQ(run.Status, 1u) << run.Written;
    EXPECT_EQ(run.Title, failure.Title);
    EXPECT_EQ(run.Text.substr(0, failure.Message.size()), failure.Message) << run.Text;
    EXPECT_NE(run.Written.find("upcbars: " + failure.Message), std::string::npos) << run.Written;
}

// An exception that nothing catches ends a program of the platform part with
// what it said on standard error, by the part's own terminate handler.
TEST(UncaughtException, EndsTheProgramSayingWhatItSaid)
{
    const TRunResult run = RunToEnd(UNCAUGHT_PROGRAM);
    ASSERT_TRUE(run.Ended) << "the program did not end; it wrote:\n" << run.Written;
    EXPECT_NE(run.Status, 0u) << run.Written;
    EXPECT_NE(run.Written.find("terminate called after throwing an exception: the layout is gone"), std::string::npos)
        << run.Written;
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupFailureTest,
                         ::testing::Values(TFailure{BROKEN_LAYOUT_PROGRAM, "upcbars_broken_layout",
                                                    "line 49: TButton has no property Captoin"},
                                           TFailure{NO_WINDOW_PROGRAM, "upcbars_no_window", "cannot make a window"}),
                         [](const ::testing::TestParamInfo<TFailure>& info) {
                             return std::string(info.index == 0 ? "BrokenLayout" : "NoWindow");
                         });

} // namespace
