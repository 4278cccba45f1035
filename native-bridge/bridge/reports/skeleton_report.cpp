#include "reports/skeleton_report.hpp"

#include "rive_preview/model/json_numbers.hpp"

#include "jni/jni_support.hpp"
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

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <vector>

namespace {

// Empty or not-a-number bounds fall back to the artboard's own size.
rive::AABB contentBounds(const rive::Artboard& artboard) {
    const rive::AABB bounds = artboard.bounds();
    if (bounds.maxX > bounds.minX && bounds.maxY > bounds.minY)
        return bounds;
    const float width = artboard.width() > 1.0f ? artboard.width() : 1.0f;
    const float height = artboard.height() > 1.0f ? artboard.height() : 1.0f;
    return rive::AABB(0.0f, 0.0f, width, height);
}

float viewSide(int requested, float contentSide) {
    if (requested > 0)
        return static_cast<float>(requested);
    return contentSide > 1.0f ? contentSide : 1.0f;
}

// Places artboard world points in the view: origin offset, then the fit.
struct ViewMapping {
    rive::Mat2D fit;
    rive::Vec2D origin;

    rive::Vec2D operator()(rive::Vec2D p) const { return fit * rive::Vec2D(p.x + origin.x, p.y + origin.y); }
};

void writePoint(std::ostringstream& out, const char* xKey, const char* yKey, rive::Vec2D p) {
    out << ",\"" << xKey << "\":" << static_cast<double>(p.x) << ",\"" << yKey << "\":" << static_cast<double>(p.y);
}

void writeBone(std::ostringstream& out, rive::Artboard& artboard, const rive::Bone& bone, const ViewMapping& map) {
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
    writePoint(out, "startX", "startY", map(world.translation()));
    writePoint(out, "endX", "endY", map(tip));
    out << '}';
}

std::string reportText(rive::ArtboardInstance& artboard, int artboardIndex, int viewWidth, int viewHeight) {
    std::vector<const rive::Bone*> bones;
    for (const rive::Core* object : artboard.objects()) {
        if (object != nullptr && object->is<rive::Bone>())
            bones.push_back(object->as<rive::Bone>());
    }
    const rive::AABB content = contentBounds(artboard);
    const float viewW = viewSide(viewWidth, content.width());
    const float viewH = viewSide(viewHeight, content.height());
    ViewMapping map;
    map.fit = rive::computeAlignment(rive::Fit::contain, rive::Alignment::center, rive::AABB(0.0f, 0.0f, viewW, viewH),
                                     content, 1.0f);
    // This runtime lays artboards out at their own size.
    if (artboard.frameOrigin())
        map.origin = rive::Vec2D(artboard.width() * artboard.originX(), artboard.height() * artboard.originY());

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

SkeletonReport skeletonReport(RiveFileHandle* handle, int artboard, int viewWidth, int viewHeight) {
    SkeletonReport report;
    if (handle == nullptr || handle->file == nullptr) {
        report.error = "Invalid file handle";
        return report;
    }
    if (artboard < 0 || static_cast<std::size_t>(artboard) >= handle->file->artboardCount()) {
        report.error = "Invalid artboard index";
        return report;
    }
    if (handle->artboard == nullptr || artboard != handle->artboardIndex) {
        report.error = "Skeleton artboard is not active";
        return report;
    }
    advanceCurrentPose(handle, advanceDelta(handle));
    handle->artboard->updateComponents();
    report.json = reportText(*handle->artboard, artboard, viewWidth, viewHeight);
    return report;
}

jstring getSkeletonJson(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint viewWidth, jint viewHeight) {
    const SkeletonReport report = skeletonReport(handle, artboard, viewWidth, viewHeight);
    if (report.error != nullptr) {
        throwRuntimeException(env, report.error);
        return nullptr;
    }
    return newJavaString(env, report.json);
}
