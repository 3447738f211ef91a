/*
 * Encodes an image in memory: a WIC encoder with a single frame writes to a stream over global
 * memory, whose bytes are then copied into the returned string. The calls follow WIC's order:
 * initialise the encoder, set up the frame, write the rows from the top, commit the frame, then
 * the encoder. Each result goes through one check that throws with the failed step's name, and the
 * COM pointers release what was made so far.
 */
#include "vcl/win32/files/PngEncoder.h"

#include "vcl/core/SysUtils.h"
#include "vcl/win32/system/WindowsApi.h"

#include <objbase.h>
#include <wincodec.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vcl {

namespace {

// Releases a COM interface when it goes.
template <class T>
class TComPtr {
public:
    TComPtr() = default;
    ~TComPtr()
    {
        if (Pointer_)
            Pointer_->Release();
    }
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;
    T* operator->() const { return Pointer_; }
    T* Get() const { return Pointer_; }
    // Gives a call the address to fill. A pointer already held would not be released, so this is
    // for an empty one.
    T** Receive() { return &Pointer_; }
    void** ReceiveVoid() { return reinterpret_cast<void**>(&Pointer_); }

private:
    T* Pointer_ = nullptr;
};

void Check(HRESULT result, const char* step)
{
    if (FAILED(result))
        throw Exception(std::string("the picture could not be encoded as PNG (") + step + ", 0x" + [&] {
            // By hand rather than printf, whose formatting (floating
            // point included) would be linked in for this alone.
            std::string hex(8, '0');
            // Unsigned, so the shifts bring in zeros. Digits are filled from the right: E_NOTIMPL
            // comes out as 80004001.
            auto code = static_cast<std::uint32_t>(result);
            for (int i = 7; i >= 0; --i, code >>= 4)
                hex[i] = "0123456789abcdef"[code & 0xF];
            return hex;
        }() + ")");
}

} // namespace

std::string EncodePngFile(const TPixelImage& image)
{
    if (image.Width <= 0 || image.Height <= 0)
        throw Exception("the picture could not be encoded as PNG: it has no pixels");
    TComPtr<IWICImagingFactory> factory;
    // COM must already be initialised on the calling thread; nothing here does it.
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           factory.ReceiveVoid()),
          "imaging component");
    TComPtr<IStream> stream;
    // TRUE makes the stream free its memory on its last release, so the handle fetched from it
    // below is not freed here.
    Check(CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive()), "memory stream");
    TComPtr<IWICBitmapEncoder> encoder;
    Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Receive()), "encoder");
    Check(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), "encoder");
    TComPtr<IWICBitmapFrameEncode> frame;
    TComPtr<IPropertyBag2> options;
    Check(encoder->CreateNewFrame(frame.Receive(), options.Receive()), "frame");
    Check(frame->Initialize(options.Get()), "frame");
    Check(frame->SetSize(static_cast<UINT>(image.Width), static_cast<UINT>(image.Height)), "size");
    // A scale of 2 gives 192 dots per inch.
    const double dpi = 96.0 * image.Scale;
    Check(frame->SetResolution(dpi, dpi), "resolution");
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // The encoder may put another format into the variable and still succeed, so it is compared
    // afterwards; the rows below are laid out for this one alone.
    Check(frame->SetPixelFormat(&format), "pixel format");
    if (!IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        Check(E_NOTIMPL, "pixel format");

    // Blue, green, red, as the 0x00RRGGBB pixels lie in memory less their
    // fourth byte, a row at a time.
    const std::size_t stride = (std::size_t(image.Width) * 3 + 3) / 4 * 4;
    // A width of 5 takes 15 bytes of colour in a row of 16; the padding stays zero.
    std::vector<BYTE> row(stride);
    for (int y = 0; y < image.Height; ++y) {
        const std::uint32_t* from = image.Pixels.data() + std::size_t(y) * std::size_t(image.Width);
        for (int x = 0; x < image.Width; ++x) {
            // The lowest byte goes first: 0x00112233 is stored as 33, 22, 11.
            row[3 * std::size_t(x)] = static_cast<BYTE>(from[x]);
            row[3 * std::size_t(x) + 1] = static_cast<BYTE>(from[x] >> 8);
            row[3 * std::size_t(x) + 2] = static_cast<BYTE>(from[x] >> 16);
        }
        Check(frame->WritePixels(1, static_cast<UINT>(stride), static_cast<UINT>(stride), row.data()), "pixels");
    }
    // The frame has to be committed before the encoder that holds it.
    Check(frame->Commit(), "frame");
    Check(encoder->Commit(), "file");

    // The stream's memory may be larger than what was written.
    LARGE_INTEGER start{};
    ULARGE_INTEGER end{};
    // Moving by zero from the current position reports that position, which is taken as the file's
    // length.
    Check(stream->Seek(start, STREAM_SEEK_CUR, &end), "file size");
    HGLOBAL memory = nullptr;
    Check(GetHGlobalFromStream(stream.Get(), &memory), "file");
    const void* bytes = GlobalLock(memory);
    if (!bytes)
        Check(E_OUTOFMEMORY, "file");
    // Copied while the memory is locked and the stream still alive, as both end with this
    // function.
    std::string png(static_cast<const char*>(bytes), static_cast<std::size_t>(end.QuadPart));
    GlobalUnlock(memory);
    return png;
}

} // namespace Vcl
