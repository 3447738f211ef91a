// upcbars: turns decimal digits into UPC-style bars and draws them.

#include "vcl/components/Application.h"
#include "app/Unit1.h"

#include <exception>
#include <cstdio>
#include <string>

using Vcl::Application;

namespace {

// The window may never have appeared, so the message goes to standard error
// as well as into a message box when one can be shown; the window system is
// let go once the box is gone, which may be after main has returned.
int StartupFailed(const Vcl::Exception& exception)
{
    // Plain writes: printf's formatting, floating point included, would be
    // linked into the program for this one line.
    const std::string line = "upcbars: " + exception.Message() + "\n";
    std::fputs(line.c_str(), stderr);
    if (Application->Initialized())
        Application->ShowException(exception, [] { Application->Shutdown(); });
    else
        Application->Shutdown();
    return 1;
}

} // namespace

int main()
{
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (...) {
        return StartupFailed(Vcl::CurrentException());
    }
    return 0;
}
