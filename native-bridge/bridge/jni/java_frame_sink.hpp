#pragma once

#include "render/frame_sink.hpp"

#include <jni.h>

namespace kelvara::bridge {

// A frame sink over a new Java byte array: the frame road writes the pixels
// straight into the array's own memory, held only while they are written.
class JavaFrameSink final : public FrameSink {
public:
    explicit JavaFrameSink(JNIEnv* env) : m_env(env) {}

    bool reserve(int width, int height) override;
    bool fill(const std::function<void(void* bytes)>& write) override;

    // The array holding the frame; null until a frame was written.
    jbyteArray frame() const { return m_filled ? m_array : nullptr; }

private:
    JNIEnv* m_env;
    jbyteArray m_array = nullptr;
    bool m_filled = false;
};

} // namespace kelvara::bridge
