/*
 * Turns the first writable picture of a source file into one encoded Image record at the end of
 * the output. The plan's permission is checked first, then the source is read, scanned for image
 * blocks and bounds-checked. The picture's dimensions decide the scale, and the small payload
 * helpers encode the record's properties. The record refers to its picture by asset id 0 and
 * carries no pixel data, so it depends on that asset being supplied separately.
 */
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

// Expects a payload that is already encoded. The caller must pick the encoding that belongs to the
// key, because nothing here checks that they agree.
void writeProperty(ByteWriter& writer, std::uint64_t key, const std::vector<std::uint8_t>& payload) {
    ValueCodec::writeVarUint(writer, key);
    writer.writeBytes(payload);
}

// Encodes the type key, then key and value pairs, then a zero key as terminator. Parent id 0
// refers to the artboard, which is the first object in its own list. With both origins at 0 the
// position places the picture's top left corner, here at 20, 20, and not its centre.
std::vector<std::uint8_t> imageRecord(float scale) {
    ByteWriter writer;
    ValueCodec::writeVarUint(writer, rive::ImageBase::typeKey);
    ValueCodec::writeVarUint(writer, rive::ComponentBase::namePropertyKey);
    ValueCodec::writeLengthPrefixedString(writer, "Static Preview Image 0");
    writeProperty(writer, rive::ComponentBase::parentIdPropertyKey, payloadVarUint(0));
    writeProperty(writer, rive::NodeBase::xPropertyKey, payloadFloat(kPosition));
    writeProperty(writer, rive::NodeBase::yPropertyKey, payloadFloat(kPosition));
    writeProperty(writer, rive::TransformComponentBase::scaleXPropertyKey, payloadFloat(scale));
    writeProperty(writer, rive::TransformComponentBase::scaleYPropertyKey, payloadFloat(scale));
    writeProperty(writer, rive::ImageBase::assetIdPropertyKey, payloadVarUint(0));
    writeProperty(writer, rive::ImageBase::originXPropertyKey, payloadFloat(0.0f));
    writeProperty(writer, rive::ImageBase::originYPropertyKey, payloadFloat(0.0f));
    // Without this zero a reader would take the next record's type key for another property of
    // this image.
    ValueCodec::writeVarUint(writer, 0);
    return writer.bytes();
}

// Gives up to six significant digits and drops trailing zeros, so 0.5 prints as 0.5 and 720 as
// 720.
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
    // Must run before the block's bytes are taken from the source, since the block's range comes
    // from scanned data.
    if (!blockWithinBounds(first, resource.size())) {
        diagnostics.error("static_visual_writer.resource_out_of_bounds",
                          "first image resource exceeds source file bounds");
        return false;
    }
    const PictureSize size = pictureDimensions(first, blockBytes(resource, first));

    float scale = 1.0f;
    if (size.known()) {
        // The smaller ratio wins so that both sides fit, and the 1 stops small pictures from being
        // enlarged. A 1000 x 400 picture gives 0.36 and 0.65, so the scale is 0.36; a 100 x 50
        // picture gives 3.6 and 5.2 and stays at 1. An unknown size also keeps 1.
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
