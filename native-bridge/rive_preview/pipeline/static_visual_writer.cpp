#include "rive_preview/pipeline/static_visual_writer.hpp"

#include "rive_preview/core/byte_writer.hpp"
#include "rive_preview/rev/image_resource_blocks.hpp"
#include "rive_preview/rev/rev_resource_reader.hpp"
#include "rive_preview/runtime_stream/value_codec.hpp"

#include "rive/generated/component_base.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/generated/shapes/image_base.hpp"
#include "rive/generated/transform_component_base.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace quorlin::rive_preview {

namespace {

constexpr std::uint64_t kImageTypeKey = rive::ImageBase::typeKey;
constexpr std::uint64_t kNameKey = rive::ComponentBase::namePropertyKey;
constexpr std::uint64_t kParentIdKey = rive::ComponentBase::parentIdPropertyKey;
constexpr std::uint64_t kXKey = rive::NodeBase::xPropertyKey;
constexpr std::uint64_t kYKey = rive::NodeBase::yPropertyKey;
constexpr std::uint64_t kScaleXKey = rive::TransformComponentBase::scaleXPropertyKey;
constexpr std::uint64_t kScaleYKey = rive::TransformComponentBase::scaleYPropertyKey;
constexpr std::uint64_t kAssetIdKey = rive::ImageBase::assetIdPropertyKey;
constexpr std::uint64_t kOriginXKey = rive::ImageBase::originXPropertyKey;
constexpr std::uint64_t kOriginYKey = rive::ImageBase::originYPropertyKey;
constexpr float kPosition = 20.0f;
constexpr float kBoxWidth = 360.0f;
constexpr float kBoxHeight = 260.0f;

std::vector<std::uint8_t> payloadVarUint(std::uint64_t value) {
    ByteWriter writer;
    ValueCodec::writeVarUint(writer, value);
    return writer.bytes();
}

std::vector<std::uint8_t> payloadFloat(float value) {
    ByteWriter writer;
    writer.writeF32Le(value);
    return writer.bytes();
}

void writeProperty(ByteWriter& writer, std::uint64_t key, const std::vector<std::uint8_t>& payload) {
    ValueCodec::writeVarUint(writer, key);
    writer.writeBytes(payload);
}

std::vector<std::uint8_t> imageRecord(float scale) {
    ByteWriter writer;
    ValueCodec::writeVarUint(writer, kImageTypeKey);
    ValueCodec::writeVarUint(writer, kNameKey);
    ValueCodec::writeLengthPrefixedString(writer, "Static Preview Image 0");
    writeProperty(writer, kParentIdKey, payloadVarUint(0));
    writeProperty(writer, kXKey, payloadFloat(kPosition));
    writeProperty(writer, kYKey, payloadFloat(kPosition));
    writeProperty(writer, kScaleXKey, payloadFloat(scale));
    writeProperty(writer, kScaleYKey, payloadFloat(scale));
    writeProperty(writer, kAssetIdKey, payloadVarUint(0));
    writeProperty(writer, kOriginXKey, payloadFloat(0.0f));
    writeProperty(writer, kOriginYKey, payloadFloat(0.0f));
    ValueCodec::writeVarUint(writer, 0);
    return writer.bytes();
}

std::string formatG(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

} // namespace

bool StaticVisualWriter::writeStaticVisuals(const PreviewPlan& plan, const InputFile& input,
                                            std::vector<std::uint8_t>& output, Diagnostics& diagnostics) const {
    if (!plan.canWriteCapability("StaticVisual")) {
        diagnostics.error("static_visual_writer.not_writable", "preview plan does not allow static visual writing");
        return false;
    }
    if (!input.require(diagnostics)) {
        return false;
    }
    const std::vector<std::uint8_t>& resource = input.bytes();

    const std::vector<RevResourceBlock> blocks =
        selectWritableImageBlocks(RevResourceReader().scanResources(resource, diagnostics));
    if (blocks.empty()) {
        diagnostics.error("static_visual_writer.no_image_resources",
                          "source file does not contain a PNG/WebP resource for static visual preview");
        return false;
    }
    const RevResourceBlock& first = blocks.front();
    if (!blockWithinBounds(first, resource.size())) {
        diagnostics.error("static_visual_writer.resource_out_of_bounds",
                          "first image resource exceeds source file bounds");
        return false;
    }
    const PictureSize size = pictureDimensions(first, blockBytes(resource, first));

    float scale = 1.0f;
    if (size.known()) {
        scale = std::min({kBoxWidth / size.width, kBoxHeight / size.height, 1.0f});
    }

    const std::vector<std::uint8_t> record = imageRecord(scale);
    output.insert(output.end(), record.begin(), record.end());

    std::string message = "static image preview record written for assetId=0";
    if (size.known()) {
        message += " size=" + formatG(size.width) + "x" + formatG(size.height) + " scale=" + formatG(scale);
    }
    diagnostics.info("static_visual_writer.static_image_written", message);
    return diagnostics.ok();
}

} // namespace quorlin::rive_preview
