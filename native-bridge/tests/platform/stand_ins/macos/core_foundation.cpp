// CoreFoundation's reference counting and data objects.
#include "core_graphics_stand_in_control.hpp"
#include "stand_in_objects.hpp"

#include <atomic>
#include <cstdlib>

namespace {
// Changed only by the base constructor and destructor, so objects of every derived kind are
// counted.
std::atomic<int> liveCount{0};
std::atomic<int> imageSourceImages{0};
} // namespace

StandInObject::StandInObject() { ++liveCount; }
StandInObject::~StandInObject() { --liveCount; }

void CFRelease(CFTypeRef cf) {
    // As on the platform, releasing null is a fault.
    if (cf == nullptr)
        std::abort();
    StandInObject* object = objectOf(cf);
    // The last release deletes through the base, whose virtual destructor frees what the derived
    // object holds.
    if (--object->references == 0)
        delete object;
}

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length) {
    // Null bytes are accepted with a length of zero, which gives an empty data object.
    if (length < 0 || (bytes == nullptr && length > 0))
        return nullptr;
    auto* data = new __CFData();
    data->bytes.assign(bytes, bytes + length);
    return data;
}

namespace core_graphics_stand_in {

int liveObjects() { return liveCount; }
int imagesFromImageSources() { return imageSourceImages; }
void countImageFromImageSource() { ++imageSourceImages; }

} // namespace core_graphics_stand_in
