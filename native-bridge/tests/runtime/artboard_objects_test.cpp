// Artboard object lists, id resolution and instancing.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/rive.hpp"
#include "rive/generated/animation/cubic_ease_interpolator_base.hpp"
#include "rive/generated/shapes/shape_base.hpp"

#include <gtest/gtest.h>

namespace {

using kelvara::test::importBytes;
using kelvara::test::RivWriter;

// Ids: 0 artboard, 1 unknown record, 2 "n1", 3 shape "s" under n1,
// 4 "orphan" (missing parent), 5 its child, 6/7 a parent loop, 8 interpolator.
std::vector<uint8_t> resolutionFile() {
    // Write order is the data here: a record's id is its position after the artboard, so inserting
    // or moving one shifts the ids used in parentId, objectId and interpolatorId below and in the
    // tests.
    RivWriter writer;
    // The Backboard comes before the artboard and takes no id; counting starts with the Artboard
    // as 0.
    writer.object("Backboard").object("Artboard").prop("name", "A");
    // A type key the runtime does not know. It must still use up id 1, otherwise n1 would become 1
    // and later references would be off by one.
    writer.objectKey(9999);
    writer.object("Node").prop("name", "n1");
    writer.object("Shape").prop("name", "s").prop("parentId", 2.0);
    writer.object("Node").prop("name", "orphan").prop("parentId", 42.0);
    writer.object("Node").prop("name", "orphan child").prop("parentId", 4.0);
    writer.object("Node").prop("name", "loop a").prop("parentId", 7.0);
    writer.object("Node").prop("name", "loop b").prop("parentId", 6.0);
    writer.object("CubicEaseInterpolator");
    // Records from here on belong to the animation and take no artboard id, so the object list
    // ends at the interpolator, id 8.
    writer.object("LinearAnimation").prop("name", "anim").prop("fps", 60.0);
    // kept: n1.x keyed with the interpolator
    writer.object("KeyedObject").prop("objectId", 2.0);
    writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(RivWriter::propertyKey("Node", "x")));
    // Frame 30 at 60 fps gives the 0.5 seconds checked by the animation test.
    writer.object("KeyFrameDouble").prop("frame", 30.0).prop("interpolatorId", 8.0).prop("value", 5.0);
    // dropped: its object was removed
    writer.object("KeyedObject").prop("objectId", 4.0);
    writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(RivWriter::propertyKey("Node", "x")));
    writer.object("KeyFrameDouble").prop("frame", 0.0);
    // kept without its property: a shape has no animation name
    writer.object("KeyedObject").prop("objectId", 3.0);
    writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(RivWriter::propertyKey("LinearAnimation", "name")));
    writer.object("KeyFrameDouble").prop("frame", 0.0);
    // dropped whole: its keyframe's interpolator id names a node
    writer.object("KeyedObject").prop("objectId", 2.0);
    writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(RivWriter::propertyKey("Node", "y")));
    // Id 2 is n1, which does resolve, so a null check alone would not reject this key; the
    // resolved object's type has to be checked as well.
    writer.object("KeyFrameDouble").prop("frame", 0.0).prop("interpolatorId", 2.0);
    return writer.bytes();
}

TEST(ArtboardObjects, IdsResolveAgainstTheObjectListWithItsEmptySlots) {
    rive::rcp<rive::File> file = importBytes(resolutionFile());
    // Orphans, loops and unknown records cost only themselves: the import as a whole must still
    // succeed.
    ASSERT_TRUE(file);
    const rive::Artboard* artboard = file->artboard();
    // Ids 0 to 8. The count includes the unknown record and the four removed nodes, because
    // emptied slots are kept rather than compacted.
    ASSERT_EQ(artboard->objects().size(), 9u);
    EXPECT_EQ(artboard->resolve(0), artboard);
    EXPECT_EQ(artboard->resolve(1), nullptr) << "unknown record keeps an empty slot";
    auto* n1 = artboard->find<rive::Node>("n1");
    ASSERT_NE(n1, nullptr);
    EXPECT_EQ(artboard->idOf(n1), 2u);
    const rive::Core* shape = artboard->resolve(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(shape->is<rive::Shape>());
    // Parent and child links are checked from both ends, since an id resolved correctly on one
    // side could still leave the other unlinked.
    EXPECT_EQ(shape->as<rive::Shape>()->parent(), n1);
    ASSERT_EQ(n1->children().size(), 1u);
    EXPECT_EQ(n1->children()[0], shape);
    EXPECT_EQ(n1->parent(), artboard);
    // 4 has no parent to attach to, 5 names a parent that exists in the file but is itself
    // removed, and 6 and 7 only lead to each other and never reach the artboard.
    for (uint32_t removed : {4u, 5u, 6u, 7u}) {
        EXPECT_EQ(artboard->resolve(removed), nullptr) << "id " << removed;
    }
    EXPECT_TRUE(artboard->resolve(8)->is<rive::CubicEaseInterpolator>());
    // One past the last slot gives null instead of reading out of range.
    EXPECT_EQ(artboard->resolve(9), nullptr);
}

TEST(ArtboardObjects, AnimationsDropKeysThatDoNotResolve) {
    rive::rcp<rive::File> file = importBytes(resolutionFile());
    ASSERT_TRUE(file);
    const rive::LinearAnimation* animation = file->artboard()->animation(0);
    // Four keyed objects were written. The one for removed id 4 and the one with the mistyped
    // interpolator are gone, leaving those for ids 2 and 3 in file order.
    ASSERT_EQ(animation->keyedObjects().size(), 2u);
    const rive::KeyedObject* first = animation->keyedObjects()[0];
    EXPECT_EQ(first->objectId(), 2u);
    ASSERT_EQ(first->keyedProperties().size(), 1u);
    ASSERT_EQ(first->keyedProperties()[0]->keyFrames().size(), 1u);
    EXPECT_FLOAT_EQ(first->keyedProperties()[0]->keyFrames()[0]->seconds(), 0.5f);
    const rive::KeyedObject* second = animation->keyedObjects()[1];
    EXPECT_EQ(second->objectId(), 3u);
    EXPECT_TRUE(second->keyedProperties().empty());
}

TEST(ArtboardObjects, InstancesCopyObjectsAndShareDefinitions) {
    rive::rcp<rive::File> file = importBytes(resolutionFile());
    ASSERT_TRUE(file);
    const rive::Artboard* source = file->artboard();
    std::unique_ptr<rive::ArtboardInstance> instance = file->artboardAt(0);
    // A second instance shows that copies are separate from each other and not merely from the
    // source.
    std::unique_ptr<rive::ArtboardInstance> other = file->artboardAt(0);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->objects().size(), source->objects().size());
    EXPECT_EQ(instance->resolve(0), instance.get());
    // Starts at 1 because slot 0 is the artboard itself, which in an instance is the instance, as
    // checked just above.
    for (uint32_t id = 1; id < source->objects().size(); ++id) {
        const rive::Core* original = source->resolve(id);
        const rive::Core* copy = instance->resolve(id);
        // Empty slots must stay at the same ids, so an id taken from the file means the same
        // object in every copy. This is an assertion because copy is dereferenced below whenever
        // original is set.
        ASSERT_EQ(original == nullptr, copy == nullptr) << "id " << id;
        if (original != nullptr) {
            EXPECT_NE(original, copy);
            EXPECT_NE(copy, other->resolve(id));
            EXPECT_EQ(original->coreType(), copy->coreType());
        }
    }
    auto* n1 = instance->find<rive::Node>("n1");
    ASSERT_NE(n1, nullptr);
    // Parent pointers have to lead to the copies. A link left pointing into the source would still
    // look valid by name, so identity is compared.
    EXPECT_EQ(n1->parent(), instance.get());
    EXPECT_EQ(instance->resolve(3)->as<rive::Shape>()->parent(), n1);
    // Same pointer, not an equal copy: animations refer to objects by id, which lets one
    // definition serve every instance.
    EXPECT_EQ(instance->animation(0), source->animation(0));
    EXPECT_EQ(instance->source(), source);
    EXPECT_TRUE(instance->frameOrigin());

    // The instance keeps the shared definitions alive.
    file.reset();
    // The file handle is gone by now, so source must not be used past this point; only what the
    // instance itself holds may be read.
    EXPECT_EQ(instance->animation(0)->name(), "anim");
    EXPECT_EQ(instance->animationAt(0)->name(), "anim");
}

TEST(ArtboardObjects, NestedArtboardsLinkByIndexAndRefuseCycles) {
    RivWriter writer;
    writer.object("Backboard");
    writer.object("Artboard").prop("name", "Host");
    // artboardId is a position among the file's artboards, in file order: Host 0, Inner 1, Self 2.
    // It is not an object id.
    writer.object("NestedArtboard").prop("name", "inner").prop("artboardId", 1.0);
    // Index 5 is past the three artboards, so the object stays in the list but has no source.
    writer.object("NestedArtboard").prop("name", "missing").prop("artboardId", 5.0);
    writer.object("Artboard").prop("name", "Inner");
    writer.object("NestedArtboard").prop("name", "back to host").prop("artboardId", 0.0);
    writer.object("Artboard").prop("name", "Self");
    writer.object("NestedArtboard").prop("name", "self").prop("artboardId", 2.0);
    rive::rcp<rive::File> file = importBytes(writer.bytes());
    ASSERT_TRUE(file);
    const rive::Artboard* host = file->artboard("Host");
    ASSERT_EQ(host->nestedArtboards().size(), 2u);
    EXPECT_EQ(host->nestedArtboards()[0]->sourceArtboard(), file->artboard("Inner"));
    EXPECT_EQ(host->nestedArtboards()[1]->sourceArtboard(), nullptr);
    // Import only links the source artboard. Nested instances are made when the host is instanced,
    // so the definition holds none.
    EXPECT_EQ(host->nestedArtboards()[0]->artboardInstance(), nullptr);

    std::unique_ptr<rive::ArtboardInstance> instance = file->artboardAt(0);
    ASSERT_NE(instance, nullptr);
    const rive::NestedArtboard* inner = instance->nestedArtboards()[0];
    ASSERT_NE(inner->artboardInstance(), nullptr);
    EXPECT_EQ(inner->artboardInstance()->source(), file->artboard("Inner"));
    // A nested instance differs here from the top-level one, for which frameOrigin is true.
    EXPECT_FALSE(inner->artboardInstance()->frameOrigin());
    // The argument is an index, and this nested artboard holds a single instance at index 0.
    EXPECT_EQ(inner->artboardInstance(1), nullptr);
    // Inner nests Host again: the cycle stops there.
    ASSERT_EQ(inner->artboardInstance()->nestedArtboards().size(), 1u);
    EXPECT_EQ(inner->artboardInstance()->nestedArtboards()[0]->artboardInstance(), nullptr);
    EXPECT_EQ(instance->nestedArtboards()[1]->artboardInstance(), nullptr);

    std::unique_ptr<rive::ArtboardInstance> self = file->artboardNamed("Self");
    ASSERT_NE(self, nullptr);
    // The shortest cycle: Self names its own index, 2, so the nested object exists but is given no
    // instance.
    EXPECT_EQ(self->nestedArtboards()[0]->artboardInstance(), nullptr);
}

// A fan-out of nested instances is bounded by the objects they clone, not
// only by their number: 3000 copies of a 1000-object artboard would be three
// million objects from a file of a few kilobytes.
TEST(ArtboardObjects, NestedInstancesShareOneCloneBudget) {
    constexpr int kNested = 3000;
    constexpr int kInnerObjects = 1000;
    RivWriter writer;
    writer.object("Backboard");
    writer.object("Artboard").prop("name", "Host");
    for (int i = 0; i < kNested; ++i)
        writer.object("NestedArtboard").prop("artboardId", 1.0);
    writer.object("Artboard").prop("name", "Wide");
    // Starts at 1 because the artboard counts as an object too, making 1000 in total.
    for (int i = 1; i < kInnerObjects; ++i)
        writer.object("Node").prop("parentId", 0.0);
    rive::rcp<rive::File> file = importBytes(writer.bytes());
    ASSERT_TRUE(file);
    std::unique_ptr<rive::ArtboardInstance> instance = file->artboardAt(0);
    ASSERT_NE(instance, nullptr);
    size_t filled = 0;
    size_t cloned = 0;
    for (const rive::NestedArtboard* nested : instance->nestedArtboards()) {
        if (const rive::ArtboardInstance* inner = nested->artboardInstance()) {
            ++filled;
            cloned += inner->objects().size();
        }
    }
    // Without this, a runtime that filled nothing would pass the upper limit below.
    EXPECT_GT(filled, 0u);
    // The budget is 1,048,576 objects. At 1000 per copy, at most 1048 of the 3000 nested artboards
    // can be filled; the others must report null.
    EXPECT_LE(cloned, size_t{1} << 20);
}

TEST(ArtboardObjects, RemovingAnObjectRemovesWhatDependsOnIt) {
    // A long chain hanging from a missing parent, and a constraint whose
    // target goes with it.
    constexpr int kChain = 20000;
    RivWriter writer;
    writer.object("Backboard").object("Artboard").prop("name", "A");
    writer.object("Node").prop("name", "top").prop("parentId", 999999.0); // id 1
    // Step i writes id i + 2 with parent i + 1: the first hangs from id 1, the last is id 20001.
    // At this depth, removal that recursed once per link would risk running out of stack.
    for (int i = 0; i < kChain; ++i) {
        writer.object("Node").prop("parentId", static_cast<double>(i + 1));
    }
    writer.object("Node").prop("name", "kept");                              // id kChain + 2
    // Id 20003. Its parent, 20002, survives, so the target, id 5 in the removed chain, is the only
    // reason for it to go.
    writer.object("TranslationConstraint").prop("parentId", static_cast<double>(kChain + 2)).prop("targetId", 5.0);
    // Id 20004 has the same type and parent but a live target, showing that constraints are not
    // dropped wholesale.
    writer.object("TranslationConstraint").prop("name", "kept constraint")
        .prop("parentId", static_cast<double>(kChain + 2)).prop("targetId", static_cast<double>(kChain + 2));
    rive::rcp<rive::File> file = importBytes(writer.bytes());
    ASSERT_TRUE(file);
    const rive::Artboard* artboard = file->artboard();
    // 20005 slots: the artboard, the top node, 20000 chain nodes, the kept node and two
    // constraints.
    ASSERT_EQ(artboard->objects().size(), static_cast<size_t>(kChain + 5));
    for (uint32_t id = 1; id <= kChain + 1; ++id) {
        ASSERT_EQ(artboard->resolve(id), nullptr) << "id " << id;
    }
    const auto* kept = artboard->find<rive::Node>("kept");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(artboard->resolve(kChain + 3), nullptr) << "its target was removed";
    ASSERT_NE(artboard->resolve(kChain + 4), nullptr);
    // The removed constraint must also leave its parent's child list, or a dangling entry would
    // remain there.
    ASSERT_EQ(kept->children().size(), 1u);
}

TEST(ArtboardObjects, NestingIsBoundedForFilesThatMultiplyInstances) {
    // Each level nests the next one twice: 2^20 nested instances unbounded.
    constexpr int kLevels = 20;
    RivWriter writer;
    writer.object("Backboard");
    for (int level = 0; level < kLevels; ++level) {
        writer.object("Artboard").prop("name", "level " + std::to_string(level));
        // The last level nests nothing, so no index points past the final artboard.
        if (level + 1 < kLevels) {
            writer.object("NestedArtboard").prop("artboardId", static_cast<double>(level + 1));
            writer.object("NestedArtboard").prop("artboardId", static_cast<double>(level + 1));
        }
    }
    rive::rcp<rive::File> file = importBytes(writer.bytes());
    ASSERT_TRUE(file);
    std::unique_ptr<rive::ArtboardInstance> instance = file->artboardAt(0);
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(instance->nestedArtboards()[0]->artboardInstance(), nullptr);
    size_t count = 0;
    // Walks the tree with an explicit stack. The top instance owns what is below it and stays
    // alive throughout, so raw pointers are enough; it is not itself counted.
    std::vector<const rive::ArtboardInstance*> pending = {instance.get()};
    while (!pending.empty()) {
        const rive::ArtboardInstance* next = pending.back();
        pending.pop_back();
        for (const rive::NestedArtboard* nested : next->nestedArtboards()) {
            if (nested->artboardInstance() != nullptr) {
                ++count;
                pending.push_back(nested->artboardInstance());
            }
        }
    }
    // Full expansion would give 2 + 4 + ... + 2^19 = 1,048,574 nested instances. The lower limit
    // makes sure the cap still leaves ordinary nesting working.
    EXPECT_GT(count, 100u);
    EXPECT_LE(count, 4096u);
}

TEST(ArtboardObjects, EventsAreArtboardObjects) {
    RivWriter writer;
    writer.object("Backboard").object("Artboard").prop("name", "A");
    writer.object("Event").prop("name", "Footstep");
    // Parent 1 is the Footstep event, the first object after the artboard.
    writer.object("CustomPropertyNumber").prop("name", "Volume").prop("propertyValue", 80.0).prop("parentId", 1.0);
    writer.object("OpenUrlEvent").prop("name", "Link").prop("url", "https://example.org").prop("targetValue", 2.0);
    rive::rcp<rive::File> file = importBytes(writer.bytes());
    ASSERT_TRUE(file);
    // Without a name, find returns every object of the type in list order, derived types included,
    // so the OpenUrlEvent is found as an Event too.
    const std::vector<rive::Event*> events = file->artboard()->find<rive::Event>();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->name(), "Footstep");
    EXPECT_FALSE(events[0]->is<rive::OpenUrlEvent>());
    EXPECT_EQ(events[0]->children().size(), 1u);
    ASSERT_TRUE(events[1]->is<rive::OpenUrlEvent>());
    EXPECT_EQ(events[1]->as<rive::OpenUrlEvent>()->url(), "https://example.org");
    // The stored targetValue of 2 reads back as this name. The comparison is by text, as
    // targetName gives a C string.
    EXPECT_STREQ(events[1]->as<rive::OpenUrlEvent>()->targetName(), "_self");
}

} // namespace
