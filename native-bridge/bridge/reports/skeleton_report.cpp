#include "reports/skeleton_report.hpp"

#include "rive_preview/model/json_numbers.hpp"

#include "playback/playback.hpp"
#include "reports/report_text.hpp"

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
#include <sstream>
#include <vector>

namespace kelvara::bridge {

namespace {

void writePoint(std::ostringstream& out, const char* xKey, const char* yKey, rive::Vec2D p) {
    out << ",\"" << xKey << "\":" << static_cast<double>(p.x) << ",\"" << yKey << "\":" << static_cast<double>(p.y);
}

void writeBone(std::ostringstream& out, rive::Artboard& artboard, const rive::Bone& bone, const rive::ViewPlacement& map) {
    const rive::ContainerComponent* parent = bone.parent();
    const std::int64_t parentId =
        parent != nullptr && parent->is<rive::Bone>() ? static_cast<std::int64_t>(artboard.idOf(parent)) : -1;
    rive::Mat2D world;
    artboard.worldTransform(&bone, world);
    // The tip lies at the bone's length along its own x axis.
    const rive::Vec2D tip = world * rive::Vec2D(bone.length(), 0.0f);
    out << "{\"id\":" << artboard.idOf(&bone) << ",\"parentId\":" << parentId
        << ",\"root\":" << (bone.is<rive::RootBone>() ? "true" : "false") << ",\"name\":";
    jsonString(out, bone.name());
    out << ",\"length\":" << static_cast<double>(bone.length());
    writePoint(out, "startX", "startY", map.show(world.translation()));
    writePoint(out, "endX", "endY", map.show(tip));
    out << '}';
}

std::string reportText(rive::ArtboardInstance& artboard, int artboardIndex, int viewWidth, int viewHeight) {
    std::vector<const rive::Bone*> bones;
    for (const rive::Core* object : artboard.objects()) {
        if (object != nullptr && object->is<rive::Bone>())
            bones.push_back(object->as<rive::Bone>());
    }
    // Empty or not-a-number bounds fall back to the artboard's own size.
    const rive::ViewPlacement map(artboard, viewWidth, viewHeight, rive::NonFiniteSide::one);
    const float viewW = map.width;
    const float viewH = map.height;

    std::ostringstream out;
    // JSON has no NaN or infinity: such values are written as null.
    quorlin::rive_preview::spellNonFiniteNumbers(out, quorlin::rive_preview::NonFiniteNumber::null);
    out << "{\"artboardIndex\":" << artboardIndex << ",\"artboardName\":";
    jsonString(out, artboard.name());
    out << ",\"width\":" << static_cast<double>(viewW) << ",\"height\":" << static_cast<double>(viewH)
        << ",\"boundsLeft\":0,\"boundsTop\":0,\"boundsRight\":" << static_cast<double>(viewW)
        << ",\"boundsBottom\":" << static_cast<double>(viewH) << ",\"bones\":[";
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (i > 0)
            out << ',';
        writeBone(out, artboard, *bones[i], map);
    }
    out << "]}";
    return out.str();
}

} // namespace

Result<std::string> getSkeletonJson(RiveFileHandle* handle, int artboard, int viewWidth, int viewHeight) {
    if (handle == nullptr || handle->file == nullptr)
        return runtimeFailure("Invalid file handle");
    if (artboard < 0 || static_cast<std::size_t>(artboard) >= handle->file->artboardCount())
        return runtimeFailure("Invalid artboard index");
    if (handle->artboard == nullptr || artboard != handle->artboardIndex)
        return runtimeFailure("Skeleton artboard is not active");
    advanceCurrentPose(handle, advanceDelta(handle));
    handle->artboard->updateComponents();
    return reportText(*handle->artboard, artboard, viewWidth, viewHeight);
}

} // namespace kelvara::bridge
