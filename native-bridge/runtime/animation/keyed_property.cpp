/*
 * Samples one property's keyframes at a time and writes the result into the target through
 * CoreRegistry. apply picks the frame or pair of frames around the time, writeBetween eases and
 * blends the pair, and the write helpers mix the outcome with the value the target already holds.
 * Callback properties take the other path: apply ignores them, and reportKeyFrames tells the
 * reporter which of their frames a time step crossed. Keyframes must be sorted by time.
 */
#include "rive/animation/keyed_property.hpp"

#include "rive/animation/interpolator.hpp"
#include "rive/animation/keyed_callback_reporter.hpp"
#include "rive/animation/keyframe.hpp"
#include "rive/artboard.hpp"
#include "rive/core_registry.hpp"
#include "rive/generated/animation/keyframe_bool_base.hpp"
#include "rive/generated/animation/keyframe_color_base.hpp"
#include "rive/generated/animation/keyframe_double_base.hpp"
#include "rive/generated/animation/keyframe_id_base.hpp"
#include "rive/generated/animation/keyframe_int_base.hpp"
#include "rive/generated/animation/keyframe_string_base.hpp"
#include "rive/generated/animation/keyframe_uint_base.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// These keys mark moments, not values, so they are reported when crossed and not written by apply.
bool isCallbackKey(uint32_t key) { return key == 395 || key == 401 || key == 869 || key == 1016; }

// The colour-channel uints are the only uints that blend.
bool isInterpolatingUint(uint32_t key) { return key == 118 || key == 136 || key == 210 || key == 218; }

// Halves go away from zero: 2.5 becomes 3.
float roundAway(float value) { return std::round(value); }

// Blends the four 8-bit channels separately. From 0xFF000000 to 0xFF0000FF at 0.5 the lowest
// channel is 127.5, rounded to 128, giving 0xFF000080. The clamp matters because an elastic factor
// can leave 0..1, and a channel above 255 would spill into its neighbour.
uint32_t lerpChannels(uint32_t from, uint32_t to, float f) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = static_cast<float>((from >> shift) & 0xFF);
        const float b = static_cast<float>((to >> shift) & 0xFF);
        const float v = std::min(255.0f, std::max(0.0f, a * (1.0f - f) + b * f));
        result |= static_cast<uint32_t>(roundAway(v)) << shift;
    }
    return result;
}

// Converting a negative float to unsigned is undefined, so anything at or below zero becomes 0.
uint32_t toUint(float value) { return value <= 0.0f ? 0u : static_cast<uint32_t>(roundAway(value)); }

const Core* interpolatorOf(const KeyFrame& frame, const Artboard& artboard) {
    if (!frame.is<InterpolatingKeyFrame>()) {
        return nullptr;
    }
    const Core* interpolator = artboard.resolve(frame.as<InterpolatingKeyFrame>()->interpolatorId());
    // An id that leads to some other kind of object counts as no interpolator, which makes the
    // blend linear.
    return isInterpolator(interpolator) ? interpolator : nullptr;
}

bool isHold(const KeyFrame& frame) {
    // Type 0 holds the frame's value until the next frame, as do frames that carry no
    // interpolation at all.
    return !frame.is<InterpolatingKeyFrame>() || frame.as<InterpolatingKeyFrame>()->interpolationType() == 0;
}

void writeDouble(Core& target, uint32_t key, float value, float mix) {
    // Mixing starts from what the target holds now, so animations applied one after another build
    // on each other and their order matters. A current 10 and a keyed 20 at mix 0.25 give 12.5. A
    // full mix needs no read.
    if (mix != 1.0f) {
        const float current = CoreRegistry::getDouble(target, static_cast<int>(key));
        value = current * (1.0f - mix) + value * mix;
    }
    CoreRegistry::setDouble(target, static_cast<int>(key), value);
}

void writeColor(Core& target, uint32_t key, uint32_t value, float mix) {
    if (mix != 1.0f) {
        value = lerpChannels(CoreRegistry::getColor(target, static_cast<int>(key)), value, mix);
    }
    CoreRegistry::setColor(target, static_cast<int>(key), value);
}

void writeUint(Core& target, uint32_t key, uint32_t value, float mix) {
    // Other uints cannot be blended and are written outright, however small the mix is.
    if (mix != 1.0f && isInterpolatingUint(key)) {
        const float current = static_cast<float>(CoreRegistry::getUint(target, static_cast<int>(key)));
        value = toUint(current * (1.0f - mix) + static_cast<float>(value) * mix);
    }
    CoreRegistry::setUint(target, static_cast<int>(key), value);
}

// Writes one keyframe's own value.
float doubleValue(const KeyFrame& frame, const Artboard& artboard) {
    // Both single frames and blends read doubles through here, so the artboard gets its say over
    // the keyed value in either case.
    return artboard.boundKeyFrameValue(frame, frame.as<KeyFrameDouble>()->value());
}

void writeFrame(const KeyFrame& frame, const Artboard& artboard, Core& target, uint32_t key, float mix) {
    if (frame.is<KeyFrameDouble>()) {
        writeDouble(target, key, doubleValue(frame, artboard), mix);
    } else if (frame.is<KeyFrameColor>()) {
        writeColor(target, key, frame.as<KeyFrameColor>()->value(), mix);
    } else if (frame.is<KeyFrameUint>()) {
        writeUint(target, key, frame.as<KeyFrameUint>()->value(), mix);
    } else if (frame.is<KeyFrameId>()) {
        // Ids, ints, bools and strings have no in-between, so mix is ignored from here on.
        CoreRegistry::setUint(target, static_cast<int>(key), frame.as<KeyFrameId>()->value());
    } else if (frame.is<KeyFrameInt>()) {
        // The property is stored as a uint, so a negative int wraps: -1 is written as 4294967295.
        CoreRegistry::setUint(target, static_cast<int>(key), static_cast<uint32_t>(frame.as<KeyFrameInt>()->value()));
    } else if (frame.is<KeyFrameBool>()) {
        CoreRegistry::setBool(target, static_cast<int>(key), frame.as<KeyFrameBool>()->value());
    } else if (frame.is<KeyFrameString>()) {
        CoreRegistry::setString(target, static_cast<int>(key), frame.as<KeyFrameString>()->value());
    }
}

// Writes the value between two keyframes at factor f (from's easing).
void writeBetween(const KeyFrame& from, const KeyFrame& to, const Artboard& artboard, float f, Core& target,
                  uint32_t key, float mix) {
    // The easing of a segment belongs to the frame it starts from; the interpolator of the later
    // frame is not used.
    const Core* interpolator = interpolatorOf(from, artboard);
    if (from.is<KeyFrameDouble>() && to.is<KeyFrameDouble>()) {
        const float value =
            interpolatorValue(interpolator, doubleValue(from, artboard), doubleValue(to, artboard), f);
        writeDouble(target, key, value, mix);
    } else if (from.is<KeyFrameColor>() && to.is<KeyFrameColor>()) {
        const uint32_t value = lerpChannels(from.as<KeyFrameColor>()->value(), to.as<KeyFrameColor>()->value(),
                                            interpolatorEase(interpolator, f));
        writeColor(target, key, value, mix);
    } else if (from.is<KeyFrameUint>() && to.is<KeyFrameUint>() && isInterpolatingUint(key)) {
        const float value = interpolatorValue(interpolator, static_cast<float>(from.as<KeyFrameUint>()->value()),
                                              static_cast<float>(to.as<KeyFrameUint>()->value()), f);
        writeUint(target, key, toUint(value), mix);
    } else {
        // Frames of differing kinds, and kinds that do not blend, keep the earlier value until the
        // later frame is reached.
        writeFrame(from, artboard, target, key, mix);
    }
}
} // namespace

bool KeyedProperty::isCallback() const { return isCallbackKey(propertyKey()); }

void KeyedProperty::apply(Core& target, const Artboard& artboard, float seconds, float mix) const {
    if (m_keyFrames.empty() || isCallback()) {
        return;
    }
    const uint32_t key = propertyKey();
    // Past the end the last value stays. This also guarantees that the search below finds a frame,
    // so index is valid.
    if (seconds > m_keyFrames.back()->seconds()) {
        writeFrame(*m_keyFrames.back(), artboard, target, key, mix);
        return;
    }
    // Finds the first frame at or after the time. With frames at 0, 1 and 2 seconds, 1.5 gives
    // index 2, so the pair is 1 and 2 and the factor is 0.5.
    auto found = std::lower_bound(m_keyFrames.begin(), m_keyFrames.end(), seconds,
                                  [](const KeyFrame* frame, float t) { return frame->seconds() < t; });
    const size_t index = static_cast<size_t>(found - m_keyFrames.begin());
    // The time is at or before the first frame, so there is no earlier frame to blend from.
    if (index == 0) {
        writeFrame(*m_keyFrames.front(), artboard, target, key, mix);
        return;
    }
    const KeyFrame& from = *m_keyFrames[index - 1];
    const KeyFrame& to = *m_keyFrames[index];
    // An exact hit takes the later frame even when the earlier one holds.
    if (seconds == to.seconds()) {
        writeFrame(to, artboard, target, key, mix);
    } else if (isHold(from)) {
        writeFrame(from, artboard, target, key, mix);
    } else {
        // The time lies strictly between the two frames here, so the divisor cannot be zero.
        const float f = (seconds - from.seconds()) / (to.seconds() - from.seconds());
        writeBetween(from, to, artboard, f, target, key, mix);
    }
}

void KeyedProperty::reportKeyFrames(KeyedCallbackReporter& reporter, uint32_t objectId, float from, float to,
                                    bool isAtStart) const {
    if (from == to || !isCallback()) {
        return;
    }
    const bool forward = from < to;
    for (const KeyFrame* frame : m_keyFrames) {
        const float t = frame->seconds();
        // The start of a step is left out and its end included, so steps 0 to 0.5 and 0.5 to 1
        // report a frame at 0.5 once. A frame on the very start of playback would then be missed,
        // which is what isAtStart makes up for.
        const bool crossed = forward ? ((t > from && t <= to) || (isAtStart && t == from))
                                     : ((t >= to && t < from) || (isAtStart && t == from));
        if (crossed) {
            // The last argument is how far the step went beyond the frame: 0.1 for a frame at 0.4
            // in a step ending at 0.5. It is negative when playing backwards.
            reporter.reportKeyedCallback(objectId, propertyKey(), to - t);
        }
    }
}

} // namespace rive
