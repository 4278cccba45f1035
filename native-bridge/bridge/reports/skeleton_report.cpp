/*
 * Builds a JSON list of an artboard's bones, each with its start and tip mapped into view
 * coordinates. getSkeletonJson validates the request, moves the handle's pose on, and hands the
 * artboard to reportText. That function gathers the bones, builds one placement for the requested
 * view size, and passes both to writeBone, so every segment shares the same mapping.
 */
#include "reports/skeleton_report.hpp"

#include "rive_preview/core/json_stream.hpp"

#include "playback/playback.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/container_component.hpp"
#include "rive/file.hpp"
#include "rive/generated/bones/root_bone_base.hpp"
#include "rive/math/aabb.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/math/vec2d.hpp"
#include "rive/renderer.hpp"
#include "rive/view_placement.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvara::bridge {

namespace {

using quorlin::rive_preview::JsonStream;
using quorlin::rive_preview::NonFiniteNumber;

void writePoint(JsonStream& json, const char* xKey, const char* yKey, rive::Vec2D p) {
    json.member(xKey, static_cast<double>(p.x)).member(yKey, static_cast<double>(p.y));
}

void writeBone(JsonStream& json, rive::Artboard& artboard, const rive::Bone& bone, const rive::ViewPlacement& map) {
    const rive::ContainerComponent* parent = bone.parent();
    // A bone without a parent, or whose parent is some other kind of component, gets -1, so a
    // chain ends there for whoever follows the ids.
    const std::int64_t parentId =
        parent != nullptr && parent->is<rive::Bone>() ? static_cast<std::int64_t>(artboard.idOf(parent)) : -1;
    rive::Mat2D world;
    artboard.worldTransform(&bone, world);
    // The tip lies at the bone's length along its own x axis.
    const rive::Vec2D tip = world * rive::Vec2D(bone.length(), 0.0f);
    // The id comes from the same idOf lookup as parentId, which is what lets a reader join a child
    // to its parent.
    json.beginObject().member("id", artboard.idOf(&bone)).member("parentId", parentId);
    json.member("root", bone.is<rive::RootBone>()).member("name", bone.name());
    json.member("length", static_cast<double>(bone.length()));
    writePoint(json, "startX", "startY", map.show(world.translation()));
    writePoint(json, "endX", "endY", map.show(tip));
    json.endObject();
}

std::string reportText(rive::ArtboardInstance& artboard, int artboardIndex, int viewWidth, int viewHeight) {
    // Slots in the object list can be null and are skipped. Bones keep the list's order.
    std::vector<const rive::Bone*> bones;
    for (const rive::Core* object : artboard.objects()) {
        if (object != nullptr && object->is<rive::Bone>())
            bones.push_back(object->as<rive::Bone>());
    }
    // Empty or not-a-number bounds fall back to the artboard's own size.
    const rive::ViewPlacement map(artboard, viewWidth, viewHeight, rive::NonFiniteSide::one);
    // These are the placement's dimensions rather than the raw arguments, so the reported bounds
    // agree with the mapped points.
    const double viewW = map.width;
    const double viewH = map.height;

    // JSON has no NaN or infinity: such values are written as null.
    JsonStream json(NonFiniteNumber::null);
    json.beginObject().member("artboardIndex", artboardIndex).member("artboardName", artboard.name());
    json.member("width", viewW).member("height", viewH).member("boundsLeft", 0).member("boundsTop", 0);
    json.member("boundsRight", viewW).member("boundsBottom", viewH).key("bones").beginArray();
    for (const rive::Bone* bone : bones)
        writeBone(json, artboard, *bone, map);
    json.endArray().endObject();
    return json.take();
}

} // namespace

Result<std::string> getSkeletonJson(RiveFileHandle* handle, int artboard, int viewWidth, int viewHeight) {
    if (handle == nullptr || handle->file == nullptr)
        return runtimeFailure("Invalid file handle");
    if (artboard < 0 || static_cast<std::size_t>(artboard) >= handle->file->artboardCount())
        return runtimeFailure("Invalid artboard index");
    if (handle->artboard == nullptr || artboard != handle->artboardIndex)
        return runtimeFailure("Skeleton artboard is not active");
    // This comes after all the checks, so a refused request leaves the pose where it was. The
    // components are then updated before any world transform is read; without that the bones would
    // lag behind the advanced pose.
    advanceCurrentPose(handle, advanceDelta(handle));
    handle->artboard->updateComponents();
    return reportText(*handle->artboard, artboard, viewWidth, viewHeight);
}

} // namespace kelvara::bridge
