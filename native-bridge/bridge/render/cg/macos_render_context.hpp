#pragma once

#include "rive/cg_factory.hpp"

#include <CoreGraphics/CoreGraphics.h>
#include <jni.h>

namespace kelvara::bridge {

// The render context of the CoreGraphics build: the factory files are
// imported with (first, so the context's address is also the factory's) and
// the colour space of every bitmap made for it.
struct RiveContext {
    rive::CGFactory factory;
    CGColorSpaceRef colorSpace = nullptr;
};

inline rive::Factory* contextFactory(RiveContext* context) {
    return &context->factory;
}

// Makes the factory and a device RGB colour space; null with a Java exception
// raised when the colour space cannot be made.
RiveContext* createContext(JNIEnv* env);

// Releases the colour space and frees the context; null is ignored. Bitmaps
// of files rendered with it keep their own reference.
void destroyContext(RiveContext* context);

} // namespace kelvara::bridge
