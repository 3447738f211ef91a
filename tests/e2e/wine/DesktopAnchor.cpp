// Keeps a Wine prefix's desktop, and the desktop process (explorer.exe) that
// serves it, alive for as long as it runs. The Wine server closes a desktop a
// second after its last program ends; the next program to start then starts a
// new desktop process on whatever X display that program was given, and that
// process also serves the X clipboard of every program of the prefix and
// fixes the desktop's size. Started once, on the test run's own display, this
// program is a user of the desktop throughout: every program of the run finds
// the same desktop, of that display's size, with the clipboard there.
//
//   upcbars_desktop_anchor.exe     runs until it is terminated

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    // Asking for the desktop window connects this program to the desktop,
    // starting its process if none runs.
    if (!GetDesktopWindow())
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
