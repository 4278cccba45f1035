#include "jni/java_frame_sink.hpp"

namespace kelvara::bridge {

bool JavaFrameSink::reserve(int width, int height) {
    // The frame road has checked that the length fits a Java array.
    m_array = m_env->NewByteArray(width * height * 4);
    return m_array != nullptr;
}

bool JavaFrameSink::fill(const std::function<void(void* bytes)>& write) {
    if (m_array == nullptr)
        return false;
    void* out = m_env->GetPrimitiveArrayCritical(m_array, nullptr);
    if (out == nullptr)
        return false;
    write(out);
    m_env->ReleasePrimitiveArrayCritical(m_array, out, 0);
    m_filled = true;
    return true;
}

} // namespace kelvara::bridge
