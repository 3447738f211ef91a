/*
 * Keeps the form's image in program memory, Scale_ device pixels to a canvas pixel, and copies its
 * changed part to the page's canvas. FillRect only queues a fill and widens Dirty_; code that
 * reads or replaces the image writes the queued fills first, and Present then puts the dirty
 * rectangle. Pending_ counts in device pixels but Dirty_ in canvas pixels. The image is empty
 * until the first Resize, and a change of size or scale marks all of it dirty.
 */
#include "vcl/web/CanvasSurface.h"

#include "vcl/components/Platform.h"

#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace Vcl::Web {

namespace {

TRect Union(const TRect& a, const TRect& b)
{
    // An empty rectangle adds nothing: without this, joining {0,0,0,0} with {50,50,60,60} would
    // give {0,0,60,60} and present far too much.
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

// `count` pixels of one value, put by copies that double what is already
// there: the runtime hands a large copy to the engine's own, while a loop
// over the pixels runs in the engine's first, unoptimised code, and the
// image a form starts with is megabytes.
std::unique_ptr<std::uint32_t[]> FilledPixels(std::size_t count, std::uint32_t pixel)
{
    std::unique_ptr<std::uint32_t[]> pixels(new std::uint32_t[count]);
    if (count == 0)
        return pixels;
    pixels[0] = pixel;
    // With count 10 the filled part grows 1, 2, 4, 8, and the last copy is cut to the 2 pixels
    // left, so source and target do not overlap.
    for (std::size_t done = 1; done < count;) {
        const std::size_t next = std::min(done, count - done);
        std::memcpy(pixels.get() + done, pixels.get(), next * sizeof(std::uint32_t));
        done += next;
    }
    return pixels;
}

} // namespace

int PageScale()
{
    const double ratio = val::global("window")["devicePixelRatio"].as<double>();
    // Negated so that NaN, which an undefined ratio converts to, also gives 1; a ratio of 2.75
    // goes on to give 2.
    if (!(ratio >= 1))
        return 1;
    return std::min(static_cast<int>(std::floor(ratio)), MostPageScale);
}

// Red is the low byte of the colour, so in little-endian WebAssembly memory the value lies as R,
// G, B, A, with alpha forced to 255.
std::uint32_t PixelOf(TColor color) { return (Platform().ColorToRGB(color) & 0xFFFFFF) | 0xFF000000u; }

TCanvasSurface::TCanvasSurface(val canvas, int scale)
    : Canvas_(std::move(canvas)), Context_(val::undefined()), Scale_(std::clamp(scale, 1, MostPageScale))
{
    val options = val::object();
    options.set("alpha", false);
    Context_ = Canvas_.call<val>("getContext", std::string("2d"), options);
    Context_.set("imageSmoothingEnabled", false);
}

void TCanvasSurface::FillRect(const TRect& rect, TColor color)
{
    const std::uint32_t pixel = PixelOf(color);
    Blank_.reset();
    const int scale = Scale_;
    const TRect device{rect.Left * scale, rect.Top * scale, rect.Right * scale, rect.Bottom * scale};
    if (!Pending_.Takes(device))
        WritePending();
    Pending_.Hold(device, pixel);
    Dirty_ = Union(Dirty_, rect);
}

void TCanvasSurface::WritePending() const
{
    if (!Pending_.Empty())
        Pending_.WriteTo(Pixels_.get(), std::ptrdiff_t(Width_) * Scale_);
}

std::uint32_t TCanvasSurface::Pixel(int x, int y) const
{
    const std::ptrdiff_t stride = std::ptrdiff_t(Width_) * Scale_;
    if (x < 0 || y < 0 || x >= stride || std::ptrdiff_t(y) >= std::ptrdiff_t(Height_) * Scale_)
        return 0;
    WritePending();
    return Pixels_[static_cast<std::size_t>(std::ptrdiff_t(y) * stride + x)];
}

void TCanvasSurface::Resize(int width, int height, TColor background)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width_ && height == Height_)
        return;
    // Held fills use the old image's coordinates and row length, so they must land before its rows
    // are copied.
    WritePending();
    const std::ptrdiff_t stride = std::ptrdiff_t(width) * Scale_;
    const std::size_t count = static_cast<std::size_t>(stride * height * Scale_);
    std::unique_ptr<std::uint32_t[]> pixels = FilledPixels(count, PixelOf(background));
    const int keptWidth = std::min(width, Width_) * Scale_;
    const int keptRows = std::min(height, Height_) * Scale_;
    for (int y = 0; y < keptRows; ++y)
        std::copy_n(Pixels_.get() + std::ptrdiff_t(y) * Width_ * Scale_, keptWidth, pixels.get() + y * stride);
    Pixels_ = std::move(pixels);
    PixelCount_ = count;
    // With nothing kept, the new image is all background; otherwise a blank image stays blank only
    // if the new background equals its one value.
    if (keptWidth == 0 || keptRows == 0)
        Blank_ = PixelOf(background);
    else if (Blank_ && *Blank_ != PixelOf(background))
        Blank_.reset();
    Width_ = width;
    Height_ = height;
    SizeElement();
}

void TCanvasSurface::SetScale(int scale)
{
    scale = std::clamp(scale, 1, MostPageScale);
    if (scale == Scale_)
        return;
    WritePending();
    const std::ptrdiff_t oldStride = std::ptrdiff_t(Width_) * Scale_;
    const std::ptrdiff_t stride = std::ptrdiff_t(Width_) * scale;
    const std::size_t count = static_cast<std::size_t>(stride * Height_ * scale);
    std::unique_ptr<std::uint32_t[]> pixels(new std::uint32_t[count]);
    // Each new pixel takes the top left pixel of its canvas pixel's old block: from scale 2 to 3,
    // new row 7 is canvas row 2, read from old row 4.
    for (int y = 0; y < Height_ * scale; ++y)
        for (int x = 0; x < Width_ * scale; ++x)
            pixels[static_cast<std::size_t>(y * stride + x)] =
                Pixels_[static_cast<std::size_t>(y / scale * Scale_ * oldStride + x / scale * Scale_)];
    Pixels_ = std::move(pixels);
    PixelCount_ = count;
    Scale_ = scale;
    SizeElement();
}

void TCanvasSurface::SizeElement()
{
    // Setting a canvas's size also resets its context's state, so smoothing has to be turned off
    // again.
    Canvas_.set("width", Width_ * Scale_);
    Canvas_.set("height", Height_ * Scale_);
    Context_.set("imageSmoothingEnabled", false);
    Dirty_ = TRect{0, 0, Width_, Height_};
}

// A view of the program's memory, not a copy: the browser copies the dirty
// rectangle out of it.
void TCanvasSurface::Present()
{
    // Fills may reach outside the client area. Cutting to it also leaves nothing to put when the
    // image has no pixels, a size ImageData would refuse.
    const TRect dirty{std::max(Dirty_.Left, 0), std::max(Dirty_.Top, 0), std::min(Dirty_.Right, Width_),
                      std::min(Dirty_.Bottom, Height_)};
    Dirty_ = TRect{};
    WritePending();
    if (dirty.IsEmpty())
        return;
    if (Blank_) {
        char css[8];
        std::snprintf(css, sizeof css, "#%02x%02x%02x", *Blank_ & 0xFF, *Blank_ >> 8 & 0xFF, *Blank_ >> 16 & 0xFF);
        Context_.set("fillStyle", std::string(css));
        Context_.call<void>("fillRect", dirty.Left * Scale_, dirty.Top * Scale_, dirty.Width() * Scale_,
                            dirty.Height() * Scale_);
        return;
    }
    // The view is made anew each time, since Resize and SetScale replace the buffer and a growing
    // WebAssembly memory detaches older views.
    const std::size_t bytes = PixelCount_ * sizeof(std::uint32_t);
    const val memory(emscripten::typed_memory_view(bytes, reinterpret_cast<const unsigned char*>(Pixels_.get())));
    const val clamped = val::global("Uint8ClampedArray").new_(memory["buffer"], memory["byteOffset"], bytes);
    const val image = val::global("ImageData").new_(clamped, Width_ * Scale_, Height_ * Scale_);
    Context_.call<void>("putImageData", image, 0, 0, dirty.Left * Scale_, dirty.Top * Scale_, dirty.Width() * Scale_,
                        dirty.Height() * Scale_);
}

} // namespace Vcl::Web
