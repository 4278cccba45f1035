#pragma once

#include <functional>

namespace kelvara::bridge {

// Where a frame's pixels go: memory of the caller's (the JNI layer hands the
// Java array's own bytes), so the frame road writes each frame once, straight
// into it.
class FrameSink {
public:
    virtual ~FrameSink() = default;

    // Makes room for a width x height x 4 byte frame; false when it cannot.
    // May run while the frame is still being drawn.
    virtual bool reserve(int width, int height) = 0;

    // Lets fill write the reserved bytes in place (top row first, RGBA);
    // false when they cannot be reached.
    virtual bool fill(const std::function<void(void* bytes)>& write) = 0;
};

} // namespace kelvara::bridge
