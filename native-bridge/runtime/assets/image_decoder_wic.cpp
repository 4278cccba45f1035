// Image decoding of the Windows build through the Windows Imaging Component:
// PNG and JPEG everywhere, WebP where the system has its codec.
#include "rive/assets/image_decoder.hpp"

#include "windows/com_ref.hpp"

#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace rive {

namespace {
constexpr int kMaxSide = 16384;
// 256 MiB of RGBA: a file cannot make us allocate more per image.
constexpr long long kMaxPixels = 1LL << 26;

bool startsWith(Span<const uint8_t> bytes, const char* magic, size_t offset = 0) {
    size_t n = std::strlen(magic);
    return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, magic, n) == 0;
}

bool sizeOk(UINT w, UINT h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && static_cast<long long>(w) * h <= kMaxPixels &&
           takeImageDecodePixels(static_cast<long long>(w) * h);
}

// The calling thread may or may not have COM initialised, in either apartment;
// both serve an in-process factory, so only a failure other than "already
// initialised differently" stops the decode.
class ComApartment {
public:
    ComApartment() : m_result(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(m_result)) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool usable() const { return SUCCEEDED(m_result) || m_result == RPC_E_CHANGED_MODE; }

private:
    HRESULT m_result;
};

// 16-bit samples are taken as stored and scaled to 8 bits with the rounding
// the Linux decoder (libpng) uses, so both builds produce the same bytes; the
// converter to 32bppBGRA rounds differently.
struct WideLayout {
    const GUID* format;
    int channels; // 16-bit samples per pixel as stored
    int red, green, blue, alpha; // sample index of each, alpha -1 when absent
};

const WideLayout kWideLayouts[] = {
    {&GUID_WICPixelFormat64bppRGBA, 4, 0, 1, 2, 3},
    {&GUID_WICPixelFormat64bppBGRA, 4, 2, 1, 0, 3},
    {&GUID_WICPixelFormat48bppRGB, 3, 0, 1, 2, -1},
    {&GUID_WICPixelFormat48bppBGR, 3, 2, 1, 0, -1},
    {&GUID_WICPixelFormat16bppGray, 1, 0, 0, 0, -1},
};

const WideLayout* wideLayoutOf(const WICPixelFormatGUID& format) {
    for (const WideLayout& layout : kWideLayouts) {
        if (IsEqualGUID(format, *layout.format)) {
            return &layout;
        }
    }
    return nullptr;
}

uint8_t scale16To8(uint16_t value) {
    const int high = value >> 8;
    const int low = value & 0xFF;
    return static_cast<uint8_t>(high + (((low - high + 128) * 65535) >> 24));
}

bool copyWide(IWICBitmapFrameDecode* frame, const WideLayout& layout, UINT width, UINT height, DecodedImage& out) {
    const size_t stride = static_cast<size_t>(width) * layout.channels * 2;
    if (stride * height > std::numeric_limits<UINT>::max()) {
        return false;
    }
    std::vector<uint16_t> samples(static_cast<size_t>(width) * height * layout.channels);
    if (FAILED(frame->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(stride * height),
                                 reinterpret_cast<BYTE*>(samples.data())))) {
        return false;
    }
    PixelBytes pixels(static_cast<size_t>(width) * height * 4);
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        const uint16_t* in = samples.data() + i * layout.channels;
        uint8_t* to = pixels.data() + i * 4;
        to[0] = scale16To8(in[layout.red]);
        to[1] = scale16To8(in[layout.green]);
        to[2] = scale16To8(in[layout.blue]);
        to[3] = layout.alpha < 0 ? 0xFF : scale16To8(in[layout.alpha]);
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba = std::move(pixels);
    return true;
}

bool decodeWithWic(Span<const uint8_t> bytes, DecodedImage& out) {
    if (bytes.size() > std::numeric_limits<DWORD>::max()) {
        return false;
    }
    ComApartment apartment;
    if (!apartment.usable()) {
        return false;
    }
    ComRef<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.put())))) {
        return false;
    }
    ComRef<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())))) {
        return false;
    }
    ComRef<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                decoder.put()))) {
        return false;
    }
    ComRef<IWICBitmapFrameDecode> frame;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(decoder->GetFrame(0, frame.put())) || FAILED(frame->GetSize(&width, &height)) ||
        !sizeOk(width, height)) {
        return false;
    }
    WICPixelFormatGUID format{};
    if (FAILED(frame->GetPixelFormat(&format))) {
        return false;
    }
    if (const WideLayout* wide = wideLayoutOf(format)) {
        return copyWide(frame.get(), *wide, width, height, out);
    }
    // 32bppBGRA (straight alpha) is the one output every WIC version converts to.
    ComRef<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom))) {
        return false;
    }
    const UINT stride = width * 4;
    PixelBytes pixels(static_cast<size_t>(stride) * height);
    if (FAILED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()), pixels.data()))) {
        return false;
    }
    for (size_t i = 0; i < pixels.size(); i += 4) {
        std::swap(pixels[i], pixels[i + 2]);
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba = std::move(pixels);
    return true;
}
} // namespace

bool decodeImageBytes(Span<const uint8_t> bytes, DecodedImage& out) {
    out = DecodedImage();
    const bool known = startsWith(bytes, "\x89PNG") || startsWith(bytes, "\xFF\xD8\xFF") ||
                       (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8));
    if (!known) {
        return false;
    }
    if (!decodeWithWic(bytes, out)) {
        out = DecodedImage();
        return false;
    }
    return true;
}

} // namespace rive
