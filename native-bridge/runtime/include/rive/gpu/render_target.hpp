/*
 * Reference-counted base holding a size fixed at construction; its virtual destructor lets the
 * last unref destroy a derived target correctly.
 */
#pragma once

#include "rive/refcnt.hpp"

namespace rive::gpu {

// Where a flushed frame goes.
class RenderTarget : public RefCnt<RenderTarget> {
public:
    RenderTarget(int width, int height) : m_width(width), m_height(height) {}
    virtual ~RenderTarget() = default;

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int m_width;
    int m_height;
};

} // namespace rive::gpu
