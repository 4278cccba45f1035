// Scrolling: drags through a state machine's pointer events, the physics
// after a release (clamped, elastic, snapping), percent and index writes,
// scroll bars and infinite wrap-around. The fixture is a 100 x 100 viewport
// over a column of four 100 x 100 items (content 400 high, range 300); a
// click on item 0 sets the machine's bool clicked.
#include "import_helpers.hpp"
#include "render_helpers.hpp"
#include "riv_writer.hpp"

#include "constraints/scroll_motion.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard_component_list.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/constraints/scroll_constraint.hpp"
#include "rive/file.hpp"
#include "rive/generated/constraints/scrolling/scroll_bar_constraint_base.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_number_base.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/nested_artboard.hpp"
#include "rive/viewmodel/data_context.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

using kelvara::test::RivWriter;

struct Options {
    bool elastic = false;
    bool snap = false;
    bool infinite = false;
    bool bar = false;
    float threshold = 0.0f;
    float dragMultiplier = 1.0f;
    bool nested = false; // first a 200 x 100 host showing it at x 100
    uint32_t direction = 1; // horizontal, vertical, all
    float contentWidth = 100.0f;
    float contentHeight = 400.0f;
};

// Ids: 2 viewport, 4 content, 6 the scroll, 7.. the items (two records
// each); with a bar: 15 track (10 x 100, right of the viewport), 17 thumb
// (10 x 20, red, corners rounded by 5), 19 the bar, 20 a grip filling the
// thumb's height.
std::vector<uint8_t> scrollFile(const Options& o) {
    RivWriter w;
    w.object("Backboard");
    if (o.elastic) {
        w.object("ElasticScrollPhysics").prop("friction", 8).prop("speedMultiplier", 1).prop("elasticFactor", 0.66);
    } else {
        w.object("ClampedScrollPhysics");
    }
    if (o.nested) {
        w.object("Artboard").prop("name", "host").prop("width", 200).prop("height", 100);
        w.object("NestedArtboard").prop("name", "inner").prop("parentId", 0.0).prop("artboardId", 1.0).prop("x", 100);
        w.object("NestedStateMachine").prop("parentId", 1.0).prop("animationId", 0.0);
        w.object("StateMachine").prop("name", "host");
    }
    w.object("Artboard").prop("name", "A").prop("width", 110).prop("height", 100).prop("styleId", 1);
    w.object("LayoutComponentStyle").prop("parentId", 0.0);                                             // 1
    w.object("LayoutComponent").prop("name", "viewport").prop("parentId", 0.0).prop("width", 100)
        .prop("height", 100).prop("styleId", 3);                                                        // 2
    w.object("LayoutComponentStyle").prop("parentId", 2).prop("flexDirectionValue", 0.0);                 // 3
    w.object("LayoutComponent").prop("name", "content").prop("parentId", 2).prop("width", o.contentWidth)
        .prop("height", o.contentHeight).prop("styleId", 5);                                            // 4
    w.object("LayoutComponentStyle").prop("parentId", 4).prop("flexDirectionValue", o.direction == 0 ? 2.0 : 0.0); // 5
    w.object("ScrollConstraint").prop("name", "scroll").prop("parentId", 4).prop("directionValue", o.direction)
        .prop("physicsId", 0.0).propBool("snap", o.snap).propBool("infinite", o.infinite)
        .prop("threshold", o.threshold).prop("dragMultiplier", o.dragMultiplier);                       // 6
    for (int i = 0; i < 4; ++i) {
        const int id = 7 + 2 * i;
        w.object("LayoutComponent").prop("name", "item" + std::to_string(i)).prop("parentId", 4)
            .prop("width", 100).prop("height", 100).prop("styleId", id + 1);
        w.object("LayoutComponentStyle").prop("parentId", id);
    }
    if (o.bar) {
        w.object("LayoutComponent").prop("name", "track").prop("parentId", 0.0).prop("width", 10)
            .prop("height", 100).prop("styleId", 16);                                                   // 15
        w.object("LayoutComponentStyle").prop("parentId", 15).prop("flexDirectionValue", 0.0);            // 16
        w.object("LayoutComponent").prop("name", "thumb").prop("parentId", 15).prop("width", 10)
            .prop("height", 20).prop("styleId", 18);                                                    // 17
        w.object("LayoutComponentStyle").prop("parentId", 17).prop("cornerRadiusTL", 5);                 // 18
        w.object("ScrollBarConstraint").prop("parentId", 17).prop("directionValue", 1)
            .prop("scrollConstraintId", 6);                                                             // 19
        w.object("LayoutComponent").prop("name", "grip").prop("parentId", 17).prop("width", 4)
            .prop("height", 4).prop("styleId", 21);                                                     // 20
        w.object("LayoutComponentStyle").prop("parentId", 20).prop("layoutHeightScaleType", 1);          // 21
        w.object("Fill").prop("parentId", 17);                                                          // 22
        w.object("SolidColor").prop("parentId", 22).prop("colorValue", double(0xFFFF0000u));             // 23
    }
    w.object("StateMachine").prop("name", "sm");
    w.object("StateMachineBool").prop("name", "clicked");
    w.object("StateMachineLayer").prop("name", "layer");
    w.object("EntryState");
    w.object("AnyState");
    w.object("ExitState");
    w.object("StateMachineListenerSingle").prop("targetId", 7).prop("listenerTypeValue", 6);
    w.object("ListenerBoolChange").prop("inputId", 0.0).prop("value", 1);
    return w.bytes();
}

class ScrollTest : public testing::Test {
protected:
    void load(const Options& options) {
        file = kelvara::test::importBytes(scrollFile(options));
        ASSERT_NE(file, nullptr);
        artboard = file->artboardAt(0);
        ASSERT_NE(artboard, nullptr);
        machine = artboard->stateMachineAt(0);
        ASSERT_NE(machine, nullptr);
        scroll = artboard->find<rive::ScrollConstraint>("scroll");
        ASSERT_NE(scroll, nullptr);
        advance(0.0f);
    }
    void advance(float seconds) { machine->advanceAndApply(seconds); }
    // Where the content's top is drawn (its world y).
    float contentY() { return worldOf("content")[5]; }
    rive::Mat2D worldOf(const char* name) {
        rive::Mat2D world;
        EXPECT_TRUE(artboard->worldTransform(artboard->find<rive::LayoutComponent>(name), world)) << name;
        return world;
    }
    float laidOutHeight(const char* name) {
        float height = NAN;
        EXPECT_TRUE(artboard->computedValue(artboard->find<rive::LayoutComponent>(name),
                                            rive::NodeBase::computedHeightPropertyKey, height))
            << name;
        return height;
    }
    // Presses at (50, fromY), moves in steps of 1/60 s to toY, releases.
    void drag(float fromY, float toY, int steps = 6) {
        machine->pointerDown(50, fromY);
        for (int i = 1; i <= steps; ++i) {
            time += 1.0f / 60.0f;
            machine->pointerMove(50, fromY + (toY - fromY) * static_cast<float>(i) / static_cast<float>(steps), time);
            advance(1.0f / 60.0f);
        }
        machine->pointerUp(50, toY);
    }
    // Advances until the scroll rests (at most ten seconds in 60 Hz steps).
    int settle() {
        int frames = 0;
        do {
            advance(1.0f / 60.0f);
            ++frames;
        } while (scroll->isMoving() && frames < 600);
        return frames;
    }

    rive::rcp<rive::File> file;
    std::unique_ptr<rive::ArtboardInstance> artboard;
    std::unique_ptr<rive::StateMachineInstance> machine;
    rive::ScrollConstraint* scroll = nullptr;
    float time = 0.0f;
};

TEST_F(ScrollTest, ContentFollowsTheDragByItsMultiplierOncePastTheThreshold) {
    struct Case {
        float threshold, multiplier;
        float moveTo;   // from a press at y 80
        float expected; // content top
    };
    for (const Case& c : {Case{0, 1, 50, -30}, Case{0, 2, 50, -60}, Case{10, 1, 75, 0}, Case{10, 1, 60, -20},
                          Case{0, 0.5f, 20, -30}}) {
        load(Options{false, false, false, false, c.threshold, c.multiplier});
        machine->pointerDown(50, 80);
        const rive::HitResult hit = machine->pointerMove(50, c.moveTo, 0.1f);
        advance(0.0f);
        EXPECT_FLOAT_EQ(contentY(), c.expected) << c.threshold << " " << c.multiplier << " " << c.moveTo;
        EXPECT_EQ(hit != rive::HitResult::none, c.expected != 0.0f);
        EXPECT_EQ(scroll->scrollActive(), c.expected != 0.0f);
    }
}

TEST_F(ScrollTest, DragMovesOnlyAlongTheScrollsDirection) {
    struct Case {
        uint32_t direction;
        float contentWidth, contentHeight;
        float x, y; // content's top-left after a drag from (80, 80) to (50, 50)
    };
    for (const Case& c : {Case{0, 400, 100, -30, 0}, Case{1, 100, 400, 0, -30}, Case{2, 400, 400, -30, -30}}) {
        Options options;
        options.direction = c.direction;
        options.contentWidth = c.contentWidth;
        options.contentHeight = c.contentHeight;
        load(options);
        machine->pointerDown(80, 80);
        machine->pointerMove(50, 50, 0.1f);
        advance(0.0f);
        const rive::Mat2D world = worldOf("content");
        EXPECT_FLOAT_EQ(world[4], c.x) << c.direction;
        EXPECT_FLOAT_EQ(world[5], c.y) << c.direction;
    }
}

TEST_F(ScrollTest, PressThatDragsIsNoClick) {
    for (float moveTo : {50.0f, 45.0f}) {
        load(Options{});
        machine->pointerDown(50, 50);
        machine->pointerMove(50, moveTo, 0.1f);
        machine->pointerUp(50, moveTo);
        EXPECT_EQ(machine->getBool("clicked")->value(), moveTo == 50.0f) << moveTo;
    }
}

TEST_F(ScrollTest, PressOutsideTheViewportDoesNotDrag) {
    load(Options{});
    machine->pointerDown(105, 80); // on the artboard, right of the viewport
    machine->pointerMove(105, 20, 0.1f);
    advance(0.0f);
    EXPECT_FLOAT_EQ(contentY(), 0.0f);
}

TEST_F(ScrollTest, ClampedScrollStopsAtItsEndsAndComesToRest) {
    load(Options{});
    drag(90, -400); // far past the end
    advance(0.0f);
    EXPECT_FLOAT_EQ(contentY(), -300.0f);
    settle();
    EXPECT_FALSE(scroll->isMoving());
    EXPECT_FLOAT_EQ(contentY(), -300.0f);
    // A fling back stops at the start.
    drag(10, 90, 2);
    settle();
    EXPECT_FLOAT_EQ(contentY(), 0.0f);
    EXPECT_FALSE(scroll->scrollActive());
}

TEST_F(ScrollTest, FlingCarriesOnAfterTheReleaseAndSlowsDown) {
    load(Options{});
    drag(90, 60); // 30 units in 0.1 s: 300 units a second upwards
    const float released = contentY();
    EXPECT_FLOAT_EQ(released, -30.0f);
    EXPECT_NEAR(scroll->velocityY(), -300.0f, 1.0f);
    settle();
    // Friction 8 takes the fling v / 8 further.
    EXPECT_NEAR(contentY(), released - 300.0f / 8.0f, 1.0f);
}

TEST_F(ScrollTest, ElasticScrollOvershootsWhileDraggedAndSpringsBack) {
    load(Options{true});
    drag(10, 90); // 80 past the start
    advance(0.0f);
    const float overshoot = contentY();
    EXPECT_GT(overshoot, 0.0f);
    EXPECT_LT(overshoot, 80.0f);
    // The rubber band: (1 - 1 / (80 * 0.66 / 100 + 1)) * 100.
    EXPECT_NEAR(overshoot, (1.0f - 1.0f / (80.0f * 0.66f / 100.0f + 1.0f)) * 100.0f, 0.01f);
    const int frames = settle();
    EXPECT_LT(frames, 600);
    EXPECT_FLOAT_EQ(contentY(), 0.0f);
}

TEST_F(ScrollTest, SnapRestsWithAnItemAtTheViewportStart) {
    load(Options{false, true});
    drag(90, 50); // 40 up at 400 a second: a fling to about -90
    settle();
    EXPECT_FLOAT_EQ(contentY(), -100.0f);
    EXPECT_FLOAT_EQ(scroll->scrollIndex(), 1.0f);
    drag(50, 40, 1); // a nudge back: the nearest item is still item 1
    settle();
    EXPECT_FLOAT_EQ(contentY(), -100.0f);
}

TEST_F(ScrollTest, PercentAndIndexWritesMoveTheContentAndReadBack) {
    load(Options{});
    scroll->scrollPercentY(0.5f); // a fraction of the range, not a percent
    advance(0.0f);
    EXPECT_FLOAT_EQ(contentY(), -150.0f);
    EXPECT_FLOAT_EQ(scroll->scrollOffsetY(), -150.0f);
    EXPECT_FLOAT_EQ(scroll->scrollIndex(), 1.5f);
    scroll->scrollIndex(2.0f);
    advance(0.0f);
    EXPECT_FLOAT_EQ(contentY(), -200.0f);
    EXPECT_FLOAT_EQ(scroll->scrollPercentY(), 200.0f / 300.0f);
    scroll->scrollIndex(3.0f); // item 3 would start past the end: clamped
    advance(0.0f);
    EXPECT_FLOAT_EQ(contentY(), -300.0f);
    scroll->scrollOffsetY(-30.0f);
    advance(0.0f);
    EXPECT_FLOAT_EQ(contentY(), -30.0f);
    EXPECT_FLOAT_EQ(scroll->scrollPercentY(), 0.1f);
    EXPECT_FLOAT_EQ(scroll->scrollIndex(), 0.3f);
    EXPECT_FLOAT_EQ(scroll->computedContentHeight(), 400.0f);
}

// A pointer held on the content keeps it where the hand has it: percent and
// index writes made meanwhile (an animation, a bind) wait for the release,
// and the last of them counts.
TEST_F(ScrollTest, APressHoldsTheContentUntilTheRelease) {
    load(Options{});
    machine->pointerDown(50, 50);
    scroll->scrollPercentY(0.5f);
    advance(0.25f);
    EXPECT_FLOAT_EQ(contentY(), 0.0f);
    EXPECT_FLOAT_EQ(scroll->scrollPercentY(), 0.0f);
    scroll->scrollIndex(2.0f);
    advance(0.25f);
    EXPECT_FLOAT_EQ(contentY(), 0.0f);
    machine->pointerUp(50, 50);
    advance(0.25f);
    EXPECT_FLOAT_EQ(contentY(), -200.0f);
}

// A percent is an offset in the geometry known when it is written: content
// that grows in the same pass keeps the old offset, and the next write of
// the same percent reaches the new end.
TEST_F(ScrollTest, APercentWriteCountsAgainstTheRangeItWasWrittenIn) {
    load(Options{});
    artboard->find<rive::LayoutComponent>("content")->height(800.0f);
    scroll->scrollPercentY(1.0f);
    advance(0.0f);
    EXPECT_FLOAT_EQ(contentY(), -300.0f);
    EXPECT_FLOAT_EQ(scroll->scrollPercentY(), 300.0f / 700.0f);
    scroll->scrollPercentY(1.0f);
    advance(0.0f);
    EXPECT_FLOAT_EQ(contentY(), -700.0f);
}

TEST_F(ScrollTest, ScrollBarThumbSizeAndPositionFollowTheScroll) {
    load(Options{false, false, false, true});
    // 100 of 400 in view: a 25 long thumb travelling 75, laid out at that
    // length (not stretched), its content with it.
    rive::Mat2D thumb = worldOf("thumb");
    EXPECT_FLOAT_EQ(thumb[3], 1.0f);
    EXPECT_FLOAT_EQ(laidOutHeight("thumb"), 25.0f);
    EXPECT_FLOAT_EQ(laidOutHeight("grip"), 25.0f);
    EXPECT_FLOAT_EQ(thumb[5], 0.0f);
    scroll->scrollPercentY(0.4f);
    advance(0.0f);
    thumb = worldOf("thumb");
    EXPECT_FLOAT_EQ(thumb[5], 30.0f);
    // Dragging the thumb down 15 moves it a fifth of its travel.
    scroll->scrollPercentY(0.0f);
    advance(0.0f);
    machine->pointerDown(105, 5);
    machine->pointerMove(105, 20, 0.1f);
    advance(0.0f);
    EXPECT_FLOAT_EQ(worldOf("thumb")[5], 15.0f);
    EXPECT_FLOAT_EQ(contentY(), -60.0f);
    machine->pointerUp(105, 20);
    settle();
    EXPECT_FLOAT_EQ(contentY(), -60.0f);
}

// Content as long as the viewport: the thumb takes the whole track, five
// times its own length. Laid out again, its ends stay half circles of
// radius 5 (a stretched thumb would draw 25 long half ellipses), and a
// thumb that no longer sizes itself gets its own 20 back.
TEST(ScrollBar, ThumbThatSizesItselfKeepsItsCornersAndGivesTheLengthBack) {
    Options options;
    options.bar = true;
    options.contentHeight = 100.0f;
    const std::vector<uint8_t> bytes = scrollFile(options);
    auto context = kelvara::test::makeCapturingContext();
    auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), context.get());
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardAt(0);
    ASSERT_NE(artboard, nullptr);
    artboard->advance(0.0f);
    const std::vector<uint8_t> pixels = kelvara::test::renderArtboard(*context, *artboard, 110, 100);
    ASSERT_EQ(pixels.size(), 110u * 100u * 4u);
    auto red = [&](int x, int y) { return pixels[static_cast<size_t>(y * 110 + x) * 4] > 200; };
    struct Pixel {
        int x, y;
        bool red;
    };
    // The track starts at x 100.
    for (const Pixel& p : {Pixel{105, 1, true}, Pixel{100, 1, false}, Pixel{100, 10, true}, Pixel{100, 90, true},
                           Pixel{100, 98, false}, Pixel{105, 98, true}}) {
        EXPECT_EQ(red(p.x, p.y), p.red) << p.x << ", " << p.y;
    }
    const rive::Core* thumb = artboard->find<rive::LayoutComponent>("thumb");
    float height = 0.0f;
    ASSERT_TRUE(artboard->computedValue(thumb, rive::NodeBase::computedHeightPropertyKey, height));
    EXPECT_FLOAT_EQ(height, 100.0f);
    rive::Core* bar = artboard->resolve(19);
    ASSERT_TRUE(bar != nullptr && bar->is<rive::ScrollBarConstraint>());
    bar->as<rive::ScrollBarConstraint>()->autoSize(false);
    artboard->advance(0.0f);
    ASSERT_TRUE(artboard->computedValue(thumb, rive::NodeBase::computedHeightPropertyKey, height));
    EXPECT_FLOAT_EQ(height, 20.0f);
}

TEST_F(ScrollTest, InfiniteScrollWrapsByTheContentLength) {
    load(Options{false, false, true});
    for (int i = 0; i < 6; ++i) {
        drag(90, 10, 1); // 80 up each (a single move leaves no fling)
    }
    settle();
    // No end stops it; it is drawn within one content length.
    EXPECT_FLOAT_EQ(scroll->scrollOffsetY(), -480.0f);
    EXPECT_FLOAT_EQ(contentY(), -80.0f);
}

// A scroll inside a nested artboard is dragged through the host's machine.
TEST(ScrollNested, HostPointerEventsDragTheNestedScroll) {
    Options options;
    options.nested = true;
    auto file = kelvara::test::importBytes(scrollFile(options));
    ASSERT_NE(file, nullptr);
    auto host = file->artboardAt(0);
    ASSERT_NE(host, nullptr);
    auto machine = host->stateMachineAt(0);
    ASSERT_NE(machine, nullptr);
    machine->advanceAndApply(0.0f);
    auto* nested = host->find<rive::NestedArtboard>("inner");
    ASSERT_NE(nested, nullptr);
    rive::ArtboardInstance* inner = nested->artboardInstance();
    ASSERT_NE(inner, nullptr);
    machine->pointerDown(150, 80);
    EXPECT_NE(machine->pointerMove(150, 50, 0.1f), rive::HitResult::none);
    machine->advanceAndApply(0.0f);
    rive::Mat2D world;
    ASSERT_TRUE(inner->worldTransform(inner->find<rive::LayoutComponent>("content"), world));
    EXPECT_FLOAT_EQ(world[5], -30.0f);
}

// An infinite (or else virtualised) vertical scroll over a list of count
// items, 100 wide and itemHeight high, in a content of contentHeight inside
// a viewport of viewportHeight. The item artboard's machine sets hits to 1
// on a press on its box, and its timeline writes 1 back into the item view
// model's number seen as soon as the machine plays; the host has an empty
// machine to take pointer events.
struct ScrolledList {
    double count = 4;
    double itemHeight = 40;
    double contentHeight = 160;
    double viewportHeight = 100;
    bool infinite = true; // false: virtualised instead
};

std::vector<uint8_t> scrolledListFile(const ScrolledList& o) {
    RivWriter w;
    w.object("Backboard");
    w.object("DataConverterNumberToList").prop("viewModelId", 0.0);
    w.object("ClampedScrollPhysics");
    w.object("ViewModel").prop("name", "item");
    w.object("ViewModelPropertyNumber").prop("name", "seen");
    w.object("ViewModel").prop("name", "main");
    w.object("ViewModelPropertyNumber").prop("name", "count");
    w.object("ViewModelInstance").prop("viewModelId", 1.0);
    w.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 0.0).prop("propertyValue", o.count);
    w.object("Artboard").prop("name", "host").prop("width", 100).prop("height", o.viewportHeight)
        .prop("viewModelId", 1.0).prop("styleId", 1);
    w.object("LayoutComponentStyle").prop("parentId", 0.0);                                             // 1
    w.object("LayoutComponent").prop("name", "viewport").prop("parentId", 0.0).prop("width", 100)
        .prop("height", o.viewportHeight).prop("styleId", 3);                                           // 2
    w.object("LayoutComponentStyle").prop("parentId", 2).prop("flexDirectionValue", 0.0);               // 3
    w.object("LayoutComponent").prop("name", "content").prop("parentId", 2).prop("width", 100)
        .prop("height", o.contentHeight).prop("styleId", 5);                                            // 4
    w.object("LayoutComponentStyle").prop("parentId", 4).prop("flexDirectionValue", 0.0);               // 5
    w.object("ScrollConstraint").prop("name", "scroll").prop("parentId", 4).prop("directionValue", 1)
        .prop("physicsId", 0.0).propBool("infinite", o.infinite).propBool("virtualize", !o.infinite);  // 6
    w.object("ArtboardComponentList").prop("parentId", 4);                                              // 7
    w.object("DataBindContext").prop("propertyKey", 800.0).prop("converterId", 0.0).propBytes("sourcePathIds", {1, 0});
    w.object("StateMachine").prop("name", "host");
    w.object("Artboard").prop("name", "item").prop("width", 100).prop("height", o.itemHeight).prop("viewModelId", 0.0);
    w.object("CustomPropertyGroup").prop("parentId", 0.0);                                              // 1
    w.object("CustomPropertyNumber").prop("name", "played").prop("parentId", 1);                        // 2
    w.object("DataBindContext").prop("propertyKey", 243.0).prop("flags", 1.0).propBytes("sourcePathIds", {0, 0});
    w.object("LinearAnimation").prop("name", "play");
    w.object("KeyedObject").prop("objectId", 2);
    w.object("KeyedProperty").prop("propertyKey", 243.0);
    w.object("KeyFrameDouble").prop("value", 1.0);
    w.object("StateMachine").prop("name", "item");
    w.object("StateMachineNumber").prop("name", "hits");
    w.object("StateMachineLayer").prop("name", "play");
    w.object("AnyState");
    w.object("ExitState");
    w.object("EntryState");
    w.object("StateTransition").prop("stateToId", 3);
    w.object("AnimationState").prop("animationId", 0.0);
    w.object("StateMachineListenerSingle").prop("targetId", 0.0).prop("listenerTypeValue", 2.0);
    w.object("ListenerNumberChange").prop("inputId", 0.0).prop("value", 1.0);
    return w.bytes();
}

struct BoundList : kelvara::test::BoundHost {
    rive::ScrollConstraint* scroll = nullptr;
    rive::ArtboardComponentList* list = nullptr;
};

BoundList bindScrolledList(const ScrolledList& o) {
    BoundList bound{kelvara::test::bindFirstArtboard(scrolledListFile(o))};
    if (bound.host == nullptr) {
        return bound;
    }
    bound.scroll = bound.host->find<rive::ScrollConstraint>("scroll");
    if (bound.host->componentLists().size() == 1) {
        bound.list = bound.host->componentLists()[0];
    }
    return bound;
}

// Where each item is shown (its own instance and its copies), top to bottom.
std::vector<std::vector<float>> shownTops(const rive::ArtboardComponentList& list) {
    std::vector<std::vector<float>> tops(list.itemCount());
    for (const auto& shown : list.shownBackToFront()) {
        tops[shown.item].push_back((*shown.transform)[5]);
    }
    for (auto& item : tops) {
        std::sort(item.begin(), item.end());
    }
    return tops;
}

TEST(ScrollInfiniteList, ItemsRepeatSeamlesslyAroundTheViewport) {
    const BoundList bound = bindScrolledList({});
    ASSERT_NE(bound.scroll, nullptr);
    ASSERT_NE(bound.list, nullptr);
    const rive::ArtboardComponentList& list = *bound.list;
    ASSERT_EQ(list.itemCount(), 4u);
    // 130 and two whole turns more show the same: item 3 from -10, then
    // items 0 and 1; item 2 waits below the viewport. The content is long
    // enough that nothing is copied.
    for (float offset : {-130.0f, -450.0f, 190.0f}) {
        bound.scroll->scrollOffsetY(offset);
        bound.host->advance(0.0f);
        const float expected[] = {30, 70, 110, -10};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(list.itemTransform(i)[5], expected[i]) << offset << " item " << i;
        }
        EXPECT_TRUE(list.copies().empty()) << offset;
    }
}

// Three 20-high items (content 60) in a viewport 150 high: the content shows
// two and a half times, each item on every repeat that meets the viewport
// (a repeat starting at the viewport's bottom edge is not in view).
TEST(ScrollInfiniteList, AShortListShowsItsItemsOnEveryRepeatInView) {
    const BoundList bound = bindScrolledList({3, 20, 60, 150});
    ASSERT_NE(bound.scroll, nullptr);
    ASSERT_NE(bound.list, nullptr);
    ASSERT_EQ(bound.list->itemCount(), 3u);
    struct Case {
        float offset;
        std::vector<std::vector<float>> tops;
    };
    // At 0 item 2 ends where the content does, so its own instance is one
    // length up (just out of view) and its copies fill 40 and 100. -130 and
    // 170 wrap to -10; at -50 items 0 and 1 have gone round to follow item 2.
    for (const Case& c : {Case{0, {{0, 60, 120}, {20, 80, 140}, {-20, 40, 100}}},
                          Case{-130, {{-10, 50, 110}, {10, 70, 130}, {30, 90}}},
                          Case{170, {{-10, 50, 110}, {10, 70, 130}, {30, 90}}},
                          Case{-50, {{10, 70, 130}, {30, 90}, {-10, 50, 110}}}}) {
        bound.scroll->scrollOffsetY(c.offset);
        bound.host->advance(0.0f);
        EXPECT_EQ(shownTops(*bound.list), c.tops) << c.offset;
    }
    // Back to front: the items' own instances, then repeat by repeat.
    bound.scroll->scrollOffsetY(-130.0f);
    bound.host->advance(0.0f);
    std::vector<float> drawn;
    for (const auto& shown : bound.list->shownBackToFront()) {
        drawn.push_back((*shown.transform)[5]);
    }
    EXPECT_EQ(drawn, (std::vector<float>{-10, 10, 30, 50, 70, 90, 110, 130}));
    // A copy is bound to the view model of the item it copies.
    for (const auto& copy : bound.list->copies()) {
        ASSERT_NE(copy.artboard, nullptr);
        ASSERT_NE(copy.artboard->dataContext(), nullptr);
        EXPECT_EQ(copy.artboard->dataContext()->viewModelInstance(), bound.list->items()[copy.item].viewModel);
    }
}

// Instances stay with the places they are drawn at while an item goes round:
// at -15 item 0 shows at -15, 45 and 105; at -25 it has gone round to 35
// and 95, where the copies from 45 and 105 have moved. Back at -15 the
// instance from 45 is there again, and the top place starts afresh.
TEST(ScrollInfiniteList, InstancesStayWithTheirPlacesAsAnItemGoesRound) {
    const BoundList bound = bindScrolledList({3, 20, 60, 150});
    ASSERT_NE(bound.list, nullptr);
    const rive::ArtboardComponentList& list = *bound.list;
    auto at = [&](float offset) {
        bound.scroll->scrollOffsetY(offset);
        bound.host->advance(0.0f);
        std::map<float, const rive::ArtboardInstance*> shown;
        for (const auto& s : list.shownBackToFront()) {
            if (s.item == 0) {
                shown[(*s.transform)[5]] = s.artboard;
            }
        }
        return shown;
    };
    auto before = at(-15.0f);
    ASSERT_EQ(before.size(), 3u);
    auto after = at(-25.0f);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[35.0f], before[45.0f]);
    EXPECT_EQ(after[95.0f], before[105.0f]);
    EXPECT_EQ(list.itemArtboard(0), before[45.0f]);
    auto back = at(-15.0f);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[45.0f], before[45.0f]);
    EXPECT_EQ(back[105.0f], before[105.0f]);
    EXPECT_NE(back[-15.0f], nullptr);
}

TEST(ScrollInfiniteList, APressOnACopyReachesThatCopyOfItsItemOnly) {
    const BoundList bound = bindScrolledList({3, 20, 60, 150});
    ASSERT_NE(bound.list, nullptr);
    auto machine = bound.host->stateMachineAt(0);
    ASSERT_NE(machine, nullptr);
    machine->advanceAndApply(0.0f);
    const rive::ArtboardComponentList& list = *bound.list;
    // Item 1's copy one repeat down spans y 80..100, item 2's 100..120.
    machine->pointerDown(50.0f, 95.0f);
    for (size_t i = 0; i < list.itemCount(); ++i) {
        ASSERT_NE(list.itemMachine(i), nullptr);
        EXPECT_EQ(list.itemMachine(i)->getNumber("hits")->value(), 0.0f) << i;
    }
    for (const auto& copy : list.copies()) {
        ASSERT_NE(copy.machine, nullptr);
        const bool pressed = copy.item == 1 && copy.stepY == 1;
        EXPECT_EQ(copy.machine->getNumber("hits")->value(), pressed ? 1.0f : 0.0f) << copy.item << " " << copy.stepY;
    }
}

// A virtualised list makes an item's instance when the item first comes into
// view: ten 40-high items in a 100-high viewport, so items 0 to 2 are shown.
// An item never shown never played, so never wrote back into its view
// model; one scrolled to plays from then on. One that comes back is a new
// instance: binding gives the view model its unplayed value at once.
TEST(ScrollVirtualisedList, OnlyItemsThatCameIntoViewHavePlayed) {
    ScrolledList options{10, 40, 400, 100};
    options.infinite = false;
    const BoundList bound = bindScrolledList(options);
    ASSERT_NE(bound.list, nullptr);
    ASSERT_EQ(bound.list->itemCount(), 10u);
    auto machine = bound.host->stateMachineAt(0);
    ASSERT_NE(machine, nullptr);
    auto seenNow = [&]() {
        std::vector<int> seen;
        for (size_t i = 0; i < bound.list->itemCount(); ++i) {
            auto* number = bound.list->items()[i].viewModel->propertyValue("seen");
            EXPECT_NE(number, nullptr) << i;
            seen.push_back(number != nullptr && number->as<rive::ViewModelInstanceNumber>()->propertyValue() == 1.0f);
        }
        return seen;
    };
    auto played = [&]() {
        for (int frame = 0; frame < 3; ++frame) {
            machine->advanceAndApply(0.1f);
        }
        return seenNow();
    };
    EXPECT_EQ(played(), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    for (size_t i = 3; i < 10; ++i) {
        EXPECT_EQ(bound.list->itemArtboard(i), nullptr) << i;
    }
    bound.scroll->scrollOffsetY(-240.0f);
    EXPECT_EQ(played(), (std::vector<int>{1, 1, 1, 0, 0, 0, 1, 1, 1, 0}));
    EXPECT_EQ(bound.list->itemArtboard(0), nullptr);
    bound.scroll->scrollOffsetY(0.0f);
    bound.host->advance(0.0f); // lays out and makes items 0 to 2 again, unplayed
    EXPECT_EQ(seenNow(), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1, 0}));
    EXPECT_EQ(played(), (std::vector<int>{1, 1, 1, 0, 0, 0, 1, 1, 1, 0}));
}

// Three 1-high items in a 10000-high viewport would need thousands of
// repeats: each item shows on its first 64 (63 of them copies), the rest
// stays empty. Item 2's own instance sits one length up, at -1, so the
// lowest copy is item 1's at 1 + 63 * 3.
TEST(ScrollInfiniteList, RepeatsStopAtTheCapFromTheLeadingEdge) {
    const BoundList bound = bindScrolledList({3, 1, 3, 10000});
    ASSERT_NE(bound.list, nullptr);
    ASSERT_EQ(bound.list->itemCount(), 3u);
    const auto& copies = bound.list->copies();
    ASSERT_EQ(copies.size(), 63u * 3u);
    float lowest = 0.0f;
    for (const auto& copy : copies) {
        lowest = std::max(lowest, copy.transform[5]);
    }
    EXPECT_FLOAT_EQ(lowest, 190.0f);
}

// Any step, even a hostile one, leaves the physics finite and within one
// viewport of the range; then 60 Hz steps bring each kind to rest in range.
TEST(ScrollMotion, StaysBoundedForAnyStepAndComesToRest) {
    for (bool elastic : {false, true}) {
        for (float dt : {0.0f, -1.0f, 1.0f / 240.0f, 0.5f, 10.0f, 1e6f, NAN, INFINITY}) {
            rive::ScrollPhysicsSettings physics;
            physics.elastic = elastic;
            rive::ScrollAxisMotion axis{-50.0f, 1e9f};
            bool moving = true;
            int steps = 0;
            for (; moving && steps < 10000; ++steps) {
                moving = rive::stepScrollAxis(axis, -300.0f, NAN, 100.0f, physics, false, steps == 0 ? dt : 1.0f / 60.0f);
                ASSERT_TRUE(std::isfinite(axis.offset) && std::isfinite(axis.velocity)) << elastic << " " << dt;
                ASSERT_LE(axis.offset, 100.0f);
                ASSERT_GE(axis.offset, -400.0f);
            }
            EXPECT_FALSE(moving) << elastic << " " << dt;
            EXPECT_GE(axis.offset, -300.0f);
            EXPECT_LE(axis.offset, 0.0f);
        }
    }
}

TEST(ScrollMotion, OneLongStepLandsWhereManyShortOnesDo) {
    rive::ScrollPhysicsSettings physics;
    rive::ScrollAxisMotion once{-50.0f, -200.0f};
    rive::ScrollAxisMotion often = once;
    rive::stepScrollAxis(once, -300.0f, NAN, 100.0f, physics, false, 0.25f);
    for (int i = 0; i < 25; ++i) {
        rive::stepScrollAxis(often, -300.0f, NAN, 100.0f, physics, false, 0.01f);
    }
    EXPECT_NEAR(once.offset, often.offset, 0.01f);
    EXPECT_NEAR(once.velocity, often.velocity, 0.01f);
}

} // namespace
