#pragma once

#include "common/result.hpp"
#include "rive/cg_factory.hpp"

#include <CoreGraphics/CoreGraphics.h>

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

// Makes the factory and a device RGB colour space (owned by the caller, freed
// with destroyContext); a runtime failure when the colour space cannot be made.
Result<RiveContext*> createContext();

// Releases the colour space and frees the context; null is ignored. Bitmaps
// of files rendered with it keep their own reference.
void destroyContext(RiveContext* context);

} // namespace kelvara::bridge
