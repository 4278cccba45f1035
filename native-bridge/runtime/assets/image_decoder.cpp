#include "rive/assets/image_decoder.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>

namespace rive {

namespace {
constexpr int kMaxSide = 16384;
// 256 MiB of RGBA: a file cannot make us allocate more per image.
constexpr long long kMaxPixels = 1LL << 26;

bool startsWith(Span<const uint8_t> bytes, const char* magic, size_t offset = 0) {
    size_t n = std::strlen(magic);
    return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, magic, n) == 0;
}

// Checked from the declared size, before the decoder allocates anything for
// the image; the pixels are then taken from the current import's budget.
bool sizeOk(int w, int h) {
    if (!(w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && static_cast<long long>(w) * h <= kMaxPixels)) {
        return false;
    }
    return takeImageDecodePixels(static_cast<long long>(w) * h);
}

bool decodePng(Span<const uint8_t> bytes, DecodedImage& out) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return false;
    }
    if (!sizeOk(static_cast<int>(image.width), static_cast<int>(image.height))) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = PixelBytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
};

void onJpegError(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// A progressive image names its scans freely, and each one costs a pass over
// the whole coefficient buffer even when it holds no data: ten thousand
// empty scans in 100 KB took minutes. Encoders write about ten; past the
// budget the image is refused.
constexpr int kMaxJpegScans = 100;

void onJpegProgress(j_common_ptr info) {
    if (info->is_decompressor) {
        auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
        if (decompress->input_scan_number > kMaxJpegScans) {
            (*info->err->error_exit)(info);
        }
    }
}

bool decodeJpeg(Span<const uint8_t> bytes, DecodedImage& out) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = onJpegError;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = onJpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Judged from the header: starting a progressive image already buffers
    // every coefficient of it.
    if (info.image_width > static_cast<JDIMENSION>(kMaxSide) || info.image_height > static_cast<JDIMENSION>(kMaxSide) ||
        !sizeOk(static_cast<int>(info.image_width), static_cast<int>(info.image_height))) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (static_cast<int>(info.output_width) != static_cast<int>(info.image_width) ||
        static_cast<int>(info.output_height) != static_cast<int>(info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgba = PixelBytes(static_cast<size_t>(out.width) * out.height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + static_cast<size_t>(info.output_scanline) * out.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool decodeWebp(Span<const uint8_t> bytes, DecodedImage& out) {
    int w = 0;
    int h = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &w, &h) || !sizeOk(w, h)) {
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba = PixelBytes(static_cast<size_t>(w) * h * 4);
    return WebPDecodeRGBAInto(bytes.data(), bytes.size(), out.rgba.data(), out.rgba.size(), w * 4) != nullptr;
}
} // namespace

bool decodeImageBytes(Span<const uint8_t> bytes, DecodedImage& out) {
    out = DecodedImage();
    bool decoded = false;
    if (startsWith(bytes, "\x89PNG")) {
        decoded = decodePng(bytes, out);
    } else if (startsWith(bytes, "\xFF\xD8\xFF")) {
        decoded = decodeJpeg(bytes, out);
    } else if (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8)) {
        decoded = decodeWebp(bytes, out);
    }
    if (!decoded) {
        out = DecodedImage(); // no half-written pixels
    }
    return decoded;
}

} // namespace rive
