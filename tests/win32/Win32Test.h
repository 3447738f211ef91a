#pragma once
// The real main window on the Windows platform part, its layout read from the
// program's resource TFORM1, and what a user sees of it: the pixels of the
// window surface and of the window on the screen, read back as runs.

#include "app/Unit1.h"
#include "barcode/Scrolling.h"
#include "vcl/components/Application.h"
#include "vcl/components/FormResource.h"
#include "vcl/win32/application/MessagePump.h"
#include "vcl/win32/window/Peers.h"
#include "vcl/win32/surface/WindowSurface.h"
#include "vcl/win32/system/WindowsApi.h"
#include "tests/support/Form1Fixture.h"
#include "tests/support/InitialDrawing.h"
#include "tests/support/PixelRuns.h"
#include "tests/support/ShownMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// Every message the application's message box was given, when the tests
// record them (RecordMessages) rather than show the system's box.
extern std::vector<TShownMessage> ShownMessages;
void RecordMessages();

// A surface pixel nothing was drawn on: the window's own background shows.
constexpr Vcl::TColor Undrawn = 0xFFFFFFFF;
constexpr Vcl::TColor Aqua = 0xFFFF80;
constexpr Vcl::TColor White = 0xFFFFFF;
constexpr Vcl::TColor Black = 0x000000;

using TestSupport::TRun;

// The initial pattern drawn at x 0, as a band row to x 600 of the surface.
const std::vector<TRun> InitialDrawing = TestSupport::InitialDrawingRow(600, Undrawn);

// Delivers messages (the program's own loop: dialog keys, ticks) until
// `done` holds or `milliseconds` have passed; whether it holds.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000);
// Delivers messages for that long.
void Pump(int milliseconds);

// Row y of the surface from x 0 to `to`, in canvas pixels.
std::vector<TRun> SurfaceRow(const Vcl::TWindowSurface& surface, int y, int to);

// A copy of the client area as the screen shows it, 0x00BBGGRR a pixel.
class TScreenShot {
public:
    explicit TScreenShot(HWND window);
    int Width() const { return Width_; }
    int Height() const { return Height_; }
    Vcl::TColor Pixel(int x, int y) const;
    // Row y from x 0 to `to`, in canvas pixels of `scale` device pixels.
    std::vector<TRun> Row(int y, int to, int scale) const;

private:
    int Width_ = 0;
    int Height_ = 0;
    std::vector<std::uint32_t> Pixels_;
};

// Plays the user in front of a modal window the program puts up (a menu, a
// message box, a dialog): from another thread, waits for a visible window of
// this process of the class `className`, then hands it to `act`, once.
class TModalAnswer {
public:
    TModalAnswer(const wchar_t* className, std::function<void(HWND)> act);
    ~TModalAnswer();
    TModalAnswer(const TModalAnswer&) = delete;
    TModalAnswer& operator=(const TModalAnswer&) = delete;
    bool Answered() const { return Answered_; }
    // Waits until the answer is given in full (or the watch gives up);
    // whether it was given.
    bool Finish();

private:
    std::atomic<bool> Stop_ = false;
    std::atomic<bool> Answered_ = false;
    std::thread Watch_;
};

// The text of a window (a control, a message box's line), as UTF-8.
std::string WindowText(HWND window);
std::wstring ClassName(HWND window);

class TForm1Test : public TestSupport::TForm1Fixture {
protected:
    void BeforeForm() override
    {
        ShownMessages.clear();
        RecordMessages();
    }

    HWND Window(const Vcl::TControl& control) const { return Vcl::WindowOf(control); }
    HWND FormWindow() const { return Vcl::WindowOf(*Form); }
    Vcl::TWindowSurface& Surface() { return Vcl::SurfaceOf(*Form); }
    std::vector<TRun> Row(int y, int to = 600) { return SurfaceRow(Surface(), y, to); }
    int Scale() const { return Form->CanvasScale(); }

    // Shown, active and painted, as the program's window is once it is up.
    void ShowActive()
    {
        Form->Show();
        SetForegroundWindow(FormWindow());
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == FormWindow(); }))
            << "the window never became the active one";
        UpdateWindow(FormWindow());
        Pump(50);
    }
    // A button clicked as the system clicks it, through its window.
    void Click(const Vcl::TControl& button) { SendMessageW(Window(button), BM_CLICK, 0, 0); }
};

// A PNG file's pixels as the system's imaging component reads them back,
// 0x00BBGGRR each, rows top to bottom; empty when it reads nothing.
struct TDecodedImage {
    int Width = 0;
    int Height = 0;
    std::vector<Vcl::TColor> Pixels;
    std::vector<TRun> Row(int y) const;
};
TDecodedImage DecodePng(const std::string& png);

// Keys and buttons as the user presses them: input of the whole system,
// which goes to the active window and the control with the focus.
void PressKey(WORD key, bool shift = false);
void RightClickAt(HWND window, POINT client);
// What the clipboard holds in a format, as bytes; empty when nothing.
std::string ClipboardData(UINT format);
void EmptyTheClipboard();
