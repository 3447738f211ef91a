// The application object is initialised once for all tests, as the program
// does; its message box records what it would show unless a test asks for the
// system's own.

#include "tests/win32/Win32Test.h"

#include "vcl/win32/system/WideText.h"

#include <gtest/gtest.h>

#include <algorithm>

std::vector<TShownMessage> ShownMessages;

void RecordMessages()
{
    // Takes the place of any handler a test has set. TForm1Test calls this from BeforeForm, so a
    // test that asked for the system's box does not leave it to the next one.
    Vcl::Application->SetMessageBox([](const std::string& title, const std::string& message) {
        ShownMessages.push_back({title, message});
    });
}

bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    using TClock = std::chrono::steady_clock;
    const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(milliseconds);
    // A thread timer wakes the loop often enough to see the deadline pass.
    const UINT_PTR wake = SetTimer(nullptr, 0, 10, nullptr);
    Vcl::MessagePump().Run([&] { return done() || TClock::now() >= deadline; });
    // With no window the system picks the timer's id itself, so only the returned one stops it.
    KillTimer(nullptr, wake);
    // Asked once more after the loop, so a condition met just at the deadline still counts. `done`
    // therefore has to bear being called repeatedly.
    return done();
}

void Pump(int milliseconds)
{
    // The condition never holds, so the loop delivers messages until the deadline; the result is
    // no news.
    WaitFor([] { return false; }, milliseconds);
}

std::vector<TRun> SurfaceRow(const Vcl::TWindowSurface& surface, int y, int to)
{
    const int scale = surface.Scale();
    // Each canvas pixel is a block of scale by scale device pixels. At scale 2, canvas pixel (300,
    // 10) covers device columns 600 and 601 of rows 20 and 21. The top left one gives the colour,
    // and any other that differs, drawn or not, is reported without ending the test.
    return TestSupport::FoldRuns(0, to, [&](int x) {
        const std::optional<Vcl::TColor> color = surface.Pixel(x * scale, y * scale);
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                if (surface.Pixel(x * scale + dx, y * scale + dy) != color)
                    ADD_FAILURE() << "canvas pixel (" << x << ", " << y << ") is not one colour";
        return color.value_or(Undrawn);
    });
}

TScreenShot::TScreenShot(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the size.
    Width_ = client.right;
    Height_ = client.bottom;
    Pixels_.assign(std::size_t(Width_) * std::size_t(Height_), 0);
    const HDC screen = GetDC(window);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Width_;
    // A negative height stores the rows top to bottom, which the index in Pixel relies on. Rows of
    // 32-bit pixels have no padding, so the whole image can be copied in one go.
    info.bmiHeader.biHeight = -Height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP image = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, image);
    BitBlt(memory, 0, 0, Width_, Height_, screen, 0, 0, SRCCOPY);
    // GDI may batch its drawing; the copy has to be finished before the bits are read directly.
    GdiFlush();
    // The bits belong to the bitmap and go with it, so they are copied out before DeleteObject.
    // Without a bitmap the pixels stay 0, which reads as black, not as Undrawn.
    if (bits)
        std::copy_n(static_cast<const std::uint32_t*>(bits), Pixels_.size(), Pixels_.begin());
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(image);
    DeleteDC(memory);
    ReleaseDC(window, screen);
}

Vcl::TColor TScreenShot::Pixel(int x, int y) const
{
    // A row longer than the window ends in an Undrawn run.
    if (x < 0 || y < 0 || x >= Width_ || y >= Height_)
        return Undrawn;
    const std::uint32_t pixel = Pixels_[std::size_t(y) * std::size_t(Width_) + std::size_t(x)];
    // The bitmap holds red in bits 16 to 23 and blue in the lowest byte, the reverse of TColor. So
    // 0x80FFFF in the bitmap becomes 0xFFFF80, the Aqua of the tests.
    return Vcl::RGB(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                    static_cast<std::uint8_t>(pixel));
}

std::vector<TRun> TScreenShot::Row(int y, int to, int scale) const
{
    // Looks only at the top left device pixel of each canvas pixel, where SurfaceRow checks the
    // whole block.
    return TestSupport::FoldRuns(0, to, [&](int x) { return Pixel(x * scale, y * scale); });
}

// Watch_ is the last member, so both flags are set up before the thread reads them. `act` runs on
// that thread while the test's own is held in the modal loop; what it captures has to live until
// Finish returns.
TModalAnswer::TModalAnswer(const wchar_t* className, std::function<void(HWND)> act)
    : Watch_([this, name = std::wstring(className), act = std::move(act)] {
          const DWORD process = GetCurrentProcessId();
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
          while (!Stop_ && std::chrono::steady_clock::now() < deadline) {
              struct TSearch {
                  const std::wstring* Name;
                  DWORD Process;
                  HWND Found;
              } search{&name, process, nullptr};
              EnumWindows(
                  [](HWND window, LPARAM data) -> BOOL {
                      auto* s = reinterpret_cast<TSearch*>(data);
                      DWORD owner = 0;
                      GetWindowThreadProcessId(window, &owner);
                      // Message boxes and menus of other programs have the same class names, hence
                      // the check of the process.
                      if (owner == s->Process && IsWindowVisible(window) && ClassName(window) == *s->Name) {
                          s->Found = window;
                          return FALSE;
                      }
                      return TRUE;
                  },
                  reinterpret_cast<LPARAM>(&search));
              // SystemLoopTest subtracts this pause of 100 ms to tell when the window came up, so
              // the two have to change together.
              if (search.Found) {
                  // Shown is not yet ready for input: let it settle first.
                  Sleep(100);
                  act(search.Found);
                  // Set only after `act` returns, so Answered means the answer was given in full.
                  Answered_ = true;
                  return;
              }
              Sleep(20);
          }
      })
{
}

bool TModalAnswer::Finish()
{
    // A test may call this and the destructor calls it again; the second time there is nothing
    // left to join.
    if (Watch_.joinable())
        Watch_.join();
    return Answered_;
}

TModalAnswer::~TModalAnswer()
{
    // Ends a watch that is still searching at its next turn, rather than after its 20 seconds. An
    // answer already begun is still waited for.
    Stop_ = true;
    Finish();
}

std::string WindowText(HWND window)
{
    // One more than the length, for the terminating null that GetWindowTextW writes. The length
    // may be an overestimate, so the text is then cut to the count really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(std::max(GetWindowTextW(window, text.data(), static_cast<int>(text.size())), 0)));
    return Vcl::Utf8Text(text);
}

std::wstring ClassName(HWND window)
{
    // Zeroed, so a failed call gives an empty name.
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no window.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // Comes before any test because their forms need the application object.
    Vcl::Application->Initialize();
    const int status = RUN_ALL_TESTS();
    Vcl::Application->Shutdown();
    return status;
}

#include <objbase.h>
#include <wincodec.h>

namespace {

// Releases a COM interface when it goes.
template <class T>
struct TReleased {
    T* Pointer = nullptr;
    // Locals go in reverse order, so in DecodePng the factory, declared first, is released last.
    ~TReleased()
    {
        if (Pointer)
            Pointer->Release();
    }
};

} // namespace

std::vector<TRun> TDecodedImage::Row(int y) const
{
    return TestSupport::FoldRuns(0, Width,
                                 [&](int x) { return Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; });
}

TDecodedImage DecodePng(const std::string& png)
{
    TDecodedImage image;
    TReleased<IWICImagingFactory> factory;
    TReleased<IWICStream> stream;
    TReleased<IWICBitmapDecoder> decoder;
    TReleased<IWICBitmapFrameDecode> frame;
    TReleased<IWICFormatConverter> converter;
    // Each step uses the pointer the one before it filled, and the first failure skips the rest.
    // The stream reads `png` in place, without a copy, so the string has to outlive it. COM has to
    // be initialised on this thread, or the first step already fails.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory.Pointer))) ||
        FAILED(factory.Pointer->CreateStream(&stream.Pointer)) ||
        FAILED(stream.Pointer->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(png.data())),
                                                    static_cast<DWORD>(png.size()))) ||
        FAILED(factory.Pointer->CreateDecoderFromStream(stream.Pointer, &GUID_ContainerFormatPng,
                                                        WICDecodeMetadataCacheOnDemand, &decoder.Pointer)) ||
        FAILED(decoder.Pointer->GetFrame(0, &frame.Pointer)) ||
        FAILED(factory.Pointer->CreateFormatConverter(&converter.Pointer)) ||
        FAILED(converter.Pointer->Initialize(frame.Pointer, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                             nullptr, 0, WICBitmapPaletteTypeCustom)))
        return image;
    UINT width = 0;
    UINT height = 0;
    converter.Pointer->GetSize(&width, &height);
    std::vector<std::uint32_t> bgr(std::size_t(width) * height);
    // Rows are packed at 4 bytes a pixel. The size is stored only after this succeeds, so a
    // failure leaves the image empty.
    if (FAILED(converter.Pointer->CopyPixels(nullptr, width * 4, static_cast<UINT>(bgr.size() * 4),
                                             reinterpret_cast<BYTE*>(bgr.data()))))
        return image;
    image.Width = static_cast<int>(width);
    image.Height = static_cast<int>(height);
    for (const std::uint32_t pixel : bgr)
        image.Pixels.push_back(Vcl::RGB(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                        static_cast<std::uint8_t>(pixel)));
    return image;
}

void PressKey(WORD key, bool shift)
{
    std::vector<INPUT> inputs;
    const auto add = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    // Shift goes down before the key and up after it, four events in all. One SendInput call keeps
    // other input from coming in between.
    if (shift)
        add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift)
        add(VK_SHIFT, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void RightClickAt(HWND window, POINT client)
{
    ClientToScreen(window, &client);
    // The button events carry no position and act where the cursor is, so it is moved first.
    SetCursorPos(client.x, client.y);
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

std::string ClipboardData(UINT format)
{
    std::string bytes;
    // Fails while another program has the clipboard open; the caller sees the same empty result as
    // for a missing format.
    if (!OpenClipboard(nullptr))
        return bytes;
    if (const HANDLE data = GetClipboardData(format))
        if (const void* locked = GlobalLock(data)) {
            // The handle stays the clipboard's, so the bytes are copied before it closes and the
            // handle is not freed. GlobalSize is the size of the block, which can exceed the data
            // put in.
            bytes.assign(static_cast<const char*>(locked), GlobalSize(data));
            GlobalUnlock(data);
        }
    CloseClipboard();
    return bytes;
}

void EmptyTheClipboard()
{
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}
