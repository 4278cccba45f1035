#pragma once

#include "render/frame_road.hpp"
#include "render/frame_sink.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvara::test {

// A frame sink over memory of the test's own, standing in for the host's array.
class VectorFrameSink final : public kelvara::bridge::FrameSink {
public:
    bool reserve(int width, int height) override {
        bytes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        return true;
    }
    bool fill(const std::function<void(void* bytes)>& write) override {
        write(bytes.data());
        filled = true;
        return true;
    }

    std::vector<std::uint8_t> bytes;
    bool filled = false;
};

// One frame of the frame road; nothing when it made none.
inline std::optional<std::vector<std::uint8_t>> frameBytes(kelvara::bridge::RiveContext* context,
                                                           kelvara::bridge::RiveFileHandle* handle, int width,
                                                           int height) {
    VectorFrameSink sink;
    if (!kelvara::bridge::renderFrame(context, handle, width, height, sink) || !sink.filled)
        return std::nullopt;
    return std::move(sink.bytes);
}

} // namespace kelvara::test
