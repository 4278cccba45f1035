// Linear animations: interpolators, keyframe sampling and mixing, and the
// playhead's loop modes, work area, spilled time and timeline callbacks.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/animation/interpolator.hpp"
#include "rive/animation/keyed_callback_reporter.hpp"
#include "rive/animation/linear_animation_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/generated/animation/cubic_ease_interpolator_base.hpp"
#include "rive/generated/animation/cubic_value_interpolator_base.hpp"
#include "rive/generated/animation/elastic_interpolator_base.hpp"
#include "rive/generated/node_base.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kelvara::test::RivWriter;

// Each curve is checked where its value is known independently. The default ease is symmetric, so
// a factor of 0.5 must return 0.5 and the range 10 to 20 must give 15 at the halfway point.
TEST(Interpolators, CurvesMatchTheirReferencePoints) {
    rive::CubicEaseInterpolator ease; // defaults 0.42, 0, 0.58, 1
    EXPECT_FLOAT_EQ(rive::interpolatorEase(&ease, 0.0f), 0.0f);
    EXPECT_NEAR(rive::interpolatorEase(&ease, 0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(rive::interpolatorEase(&ease, 1.0f), 1.0f, 1e-5f);
    EXPECT_LT(rive::interpolatorEase(&ease, 0.25f), 0.25f); // slow start
    EXPECT_NEAR(rive::interpolatorValue(&ease, 10.0f, 20.0f, 0.5f), 15.0f, 1e-4f);

    rive::ElasticInterpolator elastic;
    elastic.amplitude(0.5f);
    elastic.period(3.14f);
    // The same amplitude and period serve all the elastic checks, and only the easing value
    // changes between them. Results may leave the range 0 to 1: easing 0 gives about 14 for a
    // factor of 1.58.
    elastic.easingValue(1);
    EXPECT_NEAR(rive::interpolatorEase(&elastic, 0.22f), 0.8307f, 1e-3f);
    elastic.easingValue(0);
    EXPECT_NEAR(rive::interpolatorEase(&elastic, 1.58f), 14.01086f, 1e-2f);
    elastic.easingValue(2);
    EXPECT_NEAR(rive::interpolatorEase(&elastic, 1.58f), 1.0f, 1e-2f);
    elastic.easingValue(7); // not an easing: identity
    EXPECT_FLOAT_EQ(rive::interpolatorEase(&elastic, 0.3f), 0.3f);

    // Value-space handles: the factor itself is not eased.
    rive::CubicValueInterpolator value;
    // These handles are in the units of the animated value, not fractions of the range: 100 and
    // 200 lie between the end values 0 and 300. The curve must still meet both end values exactly,
    // which the checks at factors 0 and 1 confirm.
    value.y1(100.0f);
    value.y2(200.0f);
    EXPECT_FLOAT_EQ(rive::interpolatorEase(&value, 0.3f), 0.3f);
    EXPECT_NEAR(rive::interpolatorValue(&value, 0.0f, 300.0f, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(rive::interpolatorValue(&value, 0.0f, 300.0f, 1.0f), 300.0f, 1e-2f);

    // Without an interpolator the blend is linear: 2 + (4 - 2) * 0.25 = 2.5.
    EXPECT_FLOAT_EQ(rive::interpolatorValue(nullptr, 2.0f, 4.0f, 0.25f), 2.5f);
}

// fps 2 and duration 10 frames (5 s) unless a row says otherwise.
struct PlayheadCase {
    const char* name;
    // As the rows use it, 0 plays once, 1 wraps round and 2 bounces between the ends.
    uint32_t loop;
    float speed;
    int direction;
    // Seconds passed to successive advances of one instance. The times field is read at the same
    // index, so it needs an entry for each advance.
    std::vector<float> advances;
    std::vector<float> times;
    // Both flags describe the final advance only. Reaching the end of a one-shot also sets the
    // loop flag, although nothing repeats.
    bool lastDidLoop;
    bool lastKeepsGoing;
};

TEST(LinearAnimationInstance, PlayheadFollowsTheLoopModes) {
    // Ping-pong shows how leftover time is folded back. From 2, advancing 5 reaches the end after
    // 3 and returns to 3; advancing 9 then goes down to 0, up to 5 and back to 4; 6 more goes down
    // to 0 and up to 2. The last 20 is two full round trips of 10 s, so the playhead stays at 2.
    const std::vector<PlayheadCase> cases = {
        {"oneShot", 0, 1, 1, {2, 10}, {2, 5}, true, false},
        {"oneShot backwards", 0, 1, -1, {2}, {0}, true, false},
        {"loop", 1, 1, 1, {2, 10}, {2, 2}, true, true},
        {"loop backwards", 1, 1, -1, {2, 2, 4}, {3, 1, 2}, true, true},
        {"pingPong", 2, 1, 1, {2, 5, 9, 6, 20}, {2, 3, 4, 2, 2}, true, true},
        {"half speed", 0, 0.5f, 1, {2}, {1}, false, true},
    };
    for (const PlayheadCase& c : cases) {
        SCOPED_TRACE(c.name);
        rive::LinearAnimation animation;
        animation.fps(2);
        animation.duration(10);
        animation.loopValue(c.loop);
        animation.speed(c.speed);
        rive::LinearAnimationInstance instance(&animation, nullptr);
        // The direction is set after construction, so backwards rows still start at 0 rather than
        // at the end. Looping backwards by 2 from there wraps to 3, while a one-shot stays at 0
        // and finishes at once.
        instance.direction(c.direction);
        bool keepsGoing = false;
        for (size_t i = 0; i < c.advances.size(); ++i) {
            keepsGoing = instance.advance(c.advances[i]);
            EXPECT_NEAR(instance.time(), c.times[i], 1e-5f) << "after advance " << i;
        }
        EXPECT_EQ(instance.didLoop(), c.lastDidLoop);
        EXPECT_EQ(keepsGoing, c.lastKeepsGoing);
    }
}

TEST(LinearAnimationInstance, TotalsSpillAndZeroAdvances) {
    rive::LinearAnimation animation;
    animation.fps(2);
    animation.duration(10);
    rive::LinearAnimationInstance instance(&animation, nullptr);
    EXPECT_FALSE(instance.advance(0.0f)); // never "keeps going"
    EXPECT_FALSE(instance.didLoop());
    instance.advance(2.0f);
    instance.advance(10.0f);
    EXPECT_FLOAT_EQ(instance.totalTime(), 12.0f);
    // The previous total is the one before the latest advance, 2 s here. Totals count the time
    // asked for, so they run past the 5 s duration.
    EXPECT_FLOAT_EQ(instance.lastTotalTime(), 2.0f);
    EXPECT_NEAR(instance.spilledTime(), 7.0f, 1e-5f); // 12 s asked, 5 s played
    // Spilled time belongs to a single advance and drops back to zero here, whereas the loop flag
    // stays set on a finished one-shot.
    instance.advance(1.0f); // already finished: nothing spills
    EXPECT_FLOAT_EQ(instance.spilledTime(), 0.0f);
    EXPECT_TRUE(instance.didLoop());
}

// A frame rate of zero gives no usable seconds per frame, and wrapping over a zero length would be
// a modulo by zero, which yields NaN. In both cases the playhead must rest at 0.
TEST(LinearAnimationInstance, DegenerateTimelinesKeepAFiniteTime) {
    rive::LinearAnimation noFps;
    noFps.fps(0);
    rive::LinearAnimationInstance still(&noFps, nullptr);
    EXPECT_FALSE(still.advance(1.0f));
    EXPECT_FLOAT_EQ(still.time(), 0.0f);

    rive::LinearAnimation empty;
    empty.duration(0);
    empty.loopValue(1);
    rive::LinearAnimationInstance looping(&empty, nullptr);
    looping.advance(0.5f);
    EXPECT_FLOAT_EQ(looping.time(), 0.0f);
    EXPECT_TRUE(std::isfinite(looping.time()));
}

// Work area limits are frames, divided by the frame rate to get seconds: 30 / 60 = 0.5 and 42 / 60
// = 0.7. A new instance already stands at the start of the area, and a one-shot stops at its end,
// so 0.6 + 0.2 gives 0.7 and not 0.8.
TEST(LinearAnimationInstance, WorkAreaBoundsThePlayhead) {
    rive::LinearAnimation animation;
    animation.fps(60);
    animation.duration(60);
    animation.enableWorkArea(true);
    animation.workStart(30);
    animation.workEnd(42);
    rive::LinearAnimationInstance instance(&animation, nullptr);
    EXPECT_FLOAT_EQ(instance.time(), 0.5f);
    EXPECT_FALSE(instance.advance(0.0f));
    EXPECT_TRUE(instance.advance(0.1f));
    EXPECT_NEAR(instance.time(), 0.6f, 1e-5f);
    EXPECT_FALSE(instance.advance(0.2f));
    EXPECT_NEAR(instance.time(), 0.7f, 1e-5f);

    // Backwards loop inside frames 4..10 of a longer timeline.
    rive::LinearAnimation looping;
    looping.fps(2);
    looping.duration(100);
    looping.loopValue(1);
    looping.enableWorkArea(true);
    looping.workStart(4);
    looping.workEnd(10);
    rive::LinearAnimationInstance backwards(&looping, nullptr);
    backwards.direction(-1);
    EXPECT_FLOAT_EQ(backwards.time(), 2.0f);
    // The area runs from 2 s to 5 s and is 3 s long. From 2, going back 2 gives 0, which wraps to
    // 3; the next step gives 1, which wraps to 4. The third lands exactly on the start, 2, and
    // that counts as passing it, so the playhead appears at 5.
    for (float expected : {3.0f, 4.0f, 5.0f}) {
        backwards.advance(2.0f);
        EXPECT_NEAR(backwards.time(), expected, 1e-5f);
    }
}

// An artboard with a node whose x, y, scaleX, opacity, rotation and the
// colour of a solid are keyed by the first animation.
std::vector<uint8_t> keyedFile(uint32_t interpolation, bool quantize) {
    // Ids follow the writing order within the artboard: the artboard is 0, the node 1 and the
    // interpolator 2. Inserting an object before them would break objectId, interpolatorId and the
    // lookup in nodeValue.
    RivWriter writer;
    writer.object("Backboard");
    writer.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0);
    writer.object("Node").prop("name", "n").prop("parentId", 0.0);
    writer.object("CubicEaseInterpolator").prop("x1", 0.0).prop("y1", 1.0).prop("x2", 0.0).prop("y2", 1.0);
    writer.object("LinearAnimation").prop("name", "a").prop("fps", 5.0).prop("duration", 5.0).propBool(
        "quantize", quantize);
    // Keyed records carry no parent id and attach to the record before them: keyframes to the
    // latest property, properties to the latest object. Both properties therefore belong to the
    // node.
    writer.object("KeyedObject").prop("objectId", 1.0);
    writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(rive::NodeBase::xPropertyKey));
    // The interpolation type of a key governs the stretch from it to the next key, so the last key
    // needs none.
    writer.object("KeyFrameDouble").prop("frame", 0.0).prop("value", 0.0).prop("interpolationType",
                                                                                static_cast<double>(interpolation));
    writer.object("KeyFrameDouble").prop("frame", 5.0).prop("value", 400.0);
    writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(rive::NodeBase::yPropertyKey));
    writer.object("KeyFrameDouble").prop("frame", 0.0).prop("value", 10.0).prop("interpolationType", 2.0).prop(
        "interpolatorId", 2.0);
    writer.object("KeyFrameDouble").prop("frame", 5.0).prop("value", 20.0);
    return writer.bytes();
}

float nodeValue(rive::ArtboardInstance& artboard, uint16_t key) {
    return rive::CoreRegistry::getDouble(*artboard.resolve(1), key);
}

TEST(LinearAnimationApply, SamplesHoldsEasesMixesAndQuantizes) {
    struct Case {
        const char* name;
        uint32_t interpolation;
        bool quantize;
        float time;
        float expectedX;
    };
    // Five frames at 5 fps last 1 s. When snapped, 0.5 s is frame 2.5, which drops to frame 2 and
    // gives 400 * 2 / 5 = 160. A hold keeps the first value only until the next key, so 1.0 s
    // gives 400 even there.
    const std::vector<Case> cases = {
        {"linear", 1, false, 0.5f, 200.0f},
        {"hold", 0, false, 0.5f, 0.0f},
        {"at the first key", 1, false, 0.0f, 0.0f},
        {"snapped to whole frames", 1, true, 0.5f, 160.0f},
        {"exactly on the last key", 0, false, 1.0f, 400.0f},
        {"past the end", 1, false, 3.0f, 400.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new import for each row keeps values applied by an earlier row from leaking into the
        // next.
        auto file = kelvara::test::importBytes(keyedFile(c.interpolation, c.quantize));
        ASSERT_NE(file, nullptr);
        auto artboard = file->artboardAt(0);
        ASSERT_NE(artboard, nullptr);
        artboard->animation(0)->apply(artboard.get(), c.time, 1.0f);
        EXPECT_NEAR(nodeValue(*artboard, rive::NodeBase::xPropertyKey), c.expectedX, 1e-3f);
    }

    auto file = kelvara::test::importBytes(keyedFile(1, false));
    auto artboard = file->artboardAt(0);
    const rive::LinearAnimation* animation = artboard->animation(0);
    // y eases through the artboard's interpolator (steep start).
    animation->apply(artboard.get(), 0.2f, 1.0f);
    // A linear y would be 12 at 0.2 s. With both handles at (0, 1) the eased factor is about 0.93,
    // which gives roughly 19.3.
    EXPECT_GT(nodeValue(*artboard, rive::NodeBase::yPropertyKey), 16.0f);
    // Mixing blends over the current value.
    animation->apply(artboard.get(), 1.0f, 1.0f);
    // The previous call left x at 400 and the sample at time 0 is 0, so a mix of 0.25 gives 400 *
    // 0.75 + 0 * 0.25 = 300.
    animation->apply(artboard.get(), 0.0f, 0.25f);
    EXPECT_NEAR(nodeValue(*artboard, rive::NodeBase::xPropertyKey), 300.0f, 1e-3f);
}

// Stores one entry per reported callback, so the size of the list is the number of keys crossed.
class Recorder : public rive::KeyedCallbackReporter {
public:
    void reportKeyedCallback(uint32_t objectId, uint32_t propertyKey, float elapsedSeconds) override {
        (void)objectId;
        (void)propertyKey;
        delays.push_back(elapsedSeconds);
    }
    std::vector<float> delays;
};

TEST(LinearAnimationInstance, ReportsCrossedCallbackKeyframes) {
    // Loop of 60 frames at 60 fps with event keys at frames 0, 25 and 60.
    RivWriter writer;
    writer.object("Backboard");
    writer.object("Artboard").prop("name", "A");
    writer.object("Event").prop("name", "e").prop("parentId", 0.0);
    writer.object("LinearAnimation").prop("name", "a").prop("fps", 60.0).prop("duration", 60.0).prop("loopValue", 1.0);
    writer.object("KeyedObject").prop("objectId", 1.0);
    writer.object("KeyedProperty").prop("propertyKey", 395.0);
    for (double frame : {0.0, 25.0, 60.0}) {
        writer.object("KeyFrameCallback").prop("frame", frame);
    }
    auto file = kelvara::test::importBytes(writer.bytes());
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardAt(0);
    auto instance = artboard->animationAt(0);
    ASSERT_NE(instance, nullptr);
    // The first step reports frame 0, where playback starts, and the second passes frame 25 at
    // about 0.417 s. The last two run from 0.72 s to 2.01 s and cross frames 60 and 0 at the first
    // seam, then 25, then 60 and 0 again: five reports, split 1 and 4.
    const std::vector<std::pair<float, size_t>> steps = {{0.1f, 1}, {0.32f, 1}, {0.3f, 0}, {0.28f, 1}, {1.01f, 4}};
    for (const auto& [advance, reports] : steps) {
        // A new recorder for each step makes the count cover that advance alone.
        Recorder recorder;
        instance->advance(advance, &recorder);
        EXPECT_EQ(recorder.delays.size(), reports) << "advance " << advance;
    }
}

} // namespace
