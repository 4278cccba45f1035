/*
 * Judges a drawn frame against a reference by counting pixels that are clearly off and allowing
 * more of them the more the reference has drawn on it. readReferenceFrame() supplies the RGBA
 * bytes that compareFrame() takes as its reference.
 */
#include "support/frame_compare.hpp"

#include "support/corpus.hpp"

#include "rive/assets/image_decoder.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace kelvara::test {

namespace {

constexpr int kChannelTolerance = 48;

// Packs four bytes into one histogram key; memcpy avoids an unaligned read. Byte order does not
// matter, as keys are just compared for equality.
std::uint32_t pixelAt(const std::vector<std::uint8_t>& rgba, std::size_t pixel) {
    std::uint32_t value = 0;
    std::memcpy(&value, rgba.data() + pixel * 4, 4);
    return value;
}

} // namespace

FrameVerdict compareFrame(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& reference) {
    FrameVerdict verdict;
    // Refusing an empty reference here also guarantees that the histogram has an entry to
    // dereference below.
    if (ours.size() != reference.size() || reference.size() % 4 != 0 || reference.empty()) {
        verdict.sizeMismatch = true;
        return verdict;
    }
    const std::size_t pixels = reference.size() / 4;
    std::unordered_map<std::uint32_t, std::size_t> histogram;
    for (std::size_t i = 0; i < pixels; ++i)
        ++histogram[pixelAt(reference, i)];
    const auto background = std::max_element(histogram.begin(), histogram.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
    verdict.referenceForeground = pixels - background->second;
    for (std::size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 4; ++c) {
            const int diff = std::abs(int(ours[i * 4 + c]) - int(reference[i * 4 + c]));
            if (diff > kChannelTolerance) {
                ++verdict.offPixels;
                // One channel is enough: a pixel counts once however many channels are off.
                break;
            }
        }
    }
    // For 10000 pixels with 2000 in the foreground this gives 10 + 200 = 210. Both divisions round
    // down.
    verdict.allowedOff = pixels / 1000 + verdict.referenceForeground / 10;
    return verdict;
}

std::optional<ReferenceFrame> readReferenceFrame(const std::filesystem::path& png) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(png, ec))
        return std::nullopt;
    const auto bytes = readFileBytes(png);
    rive::DecodedImage image;
    if (!rive::decodeImageBytes(rive::Span<const uint8_t>(bytes.data(), bytes.size()), image))
        return std::nullopt;
    return ReferenceFrame{image.width, image.height, std::vector<uint8_t>(image.rgba.begin(), image.rgba.end())};
}

} // namespace kelvara::test
