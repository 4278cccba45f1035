/*
 * Embeds the source's writable pictures into the output stream. The plan's permission and the
 * input are checked first, then both output and source are scanned for resources, which decides
 * between refusing, skipping and appending. New records are built in a separate buffer and added
 * to the output in one step after the last picture has passed its bounds check. Every record is a
 * type key, property key and value pairs, and a closing 0.
 */
#include "rive_preview/pipeline/asset_writer.hpp"

#include "rive_preview/core/byte_writer.hpp"
#include "rive_preview/rev/image_resource_blocks.hpp"
#include "rive_preview/rev/rev_resource_reader.hpp"
#include "rive_preview/runtime_stream/value_codec.hpp"

#include "rive/generated/assets/asset_base.hpp"
#include "rive/generated/assets/drawable_asset_base.hpp"
#include "rive/generated/assets/file_asset_base.hpp"
#include "rive/generated/assets/file_asset_contents_base.hpp"
#include "rive/generated/assets/image_asset_base.hpp"
#include "rive/generated/backboard_base.hpp"

#include <string>

namespace quorlin::rive_preview {

namespace {

std::vector<std::uint8_t> payloadFloat(float value) {
    ByteWriter writer;
    writer.writeF32Le(value);
    return writer.bytes();
}

// Writes two records per picture. Index gives both the name and the asset id, so index 2 becomes
// "Resource 2" with asset id 2.
void writeAssetRecords(ByteWriter& writer, std::uint64_t index, const std::vector<std::uint8_t>& picture,
                       PictureSize size) {
    ValueCodec::writeVarUint(writer, rive::ImageAssetBase::typeKey);
    ValueCodec::writeVarUint(writer, rive::AssetBase::namePropertyKey);
    ValueCodec::writeLengthPrefixedString(writer, "Resource " + std::to_string(index));
    ValueCodec::writeVarUint(writer, rive::FileAssetBase::assetIdPropertyKey);
    ValueCodec::writeVarUint(writer, index);
    ValueCodec::writeVarUint(writer, rive::DrawableAssetBase::widthPropertyKey);
    // Floats go in as raw little-endian bytes, while keys and ids are variable-length integers; a
    // reader must know each property's type to find the next key.
    writer.writeBytes(payloadFloat(size.width));
    ValueCodec::writeVarUint(writer, rive::DrawableAssetBase::heightPropertyKey);
    writer.writeBytes(payloadFloat(size.height));
    // Property key 0 ends the record; without it the next type key would be read as a property
    // key.
    ValueCodec::writeVarUint(writer, 0);

    // The contents record holds no asset id, only the bytes, so it must directly follow the asset
    // it belongs to.
    ValueCodec::writeVarUint(writer, rive::FileAssetContentsBase::typeKey);
    ValueCodec::writeVarUint(writer, rive::FileAssetContentsBase::bytesPropertyKey);
    ValueCodec::writeLengthPrefixedBytes(writer, picture);
    ValueCodec::writeVarUint(writer, 0);
}

} // namespace

bool AssetWriter::writeAssets(const PreviewPlan& plan, const InputFile& input, std::vector<std::uint8_t>& output,
                              Diagnostics& diagnostics) const {
    if (!plan.canWriteCapability("Assets")) {
        diagnostics.error("asset_writer.assets_not_writable", "preview plan does not allow writing assets");
        return false;
    }
    if (!input.require(diagnostics)) {
        return false;
    }
    const std::string& resourcePath = input.path;
    const std::vector<std::uint8_t>& resource = input.bytes();

    const RevResourceReader reader;
    // Counted before anything is added, to tell a fresh output from one that already carries
    // resources.
    const std::size_t existing = reader.scanResources(output, diagnostics).size();
    const std::vector<RevResourceBlock> blocks = selectWritableImageBlocks(reader.scanResources(resource, diagnostics));
    if (blocks.empty()) {
        diagnostics.error("asset_writer.no_image_resources",
                          "source file does not contain writable PNG/WebP resources");
        return false;
    }
    // With 5 source pictures, an output holding 3 resources is refused, one holding 5 or more is
    // left as it is, and only one holding none goes on to the append.
    if (existing != 0) {
        if (existing < blocks.size()) {
            diagnostics.error("asset_writer.partial_existing_resources",
                              "output already contains fewer resources than source; refusing to append "
                              "duplicate/partial assets");
            return false;
        }
        diagnostics.info("asset_writer.assets_already_present",
                         "output already contains embedded resources; skipping duplicate asset append: " +
                             std::to_string(existing));
        return diagnostics.ok();
    }

    ByteWriter appended;
    // The backboard record has no properties, so its type key is followed at once by the closing
    // 0, ahead of all assets.
    ValueCodec::writeVarUint(appended, rive::BackboardBase::typeKey);
    ValueCodec::writeVarUint(appended, 0);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const RevResourceBlock& block = blocks[i];
        // Must precede blockBytes, which takes its range from the block. A failure here discards
        // the buffer, including pictures already encoded, and leaves the output untouched.
        if (!blockWithinBounds(block, resource.size())) {
            diagnostics.error("asset_writer.resource_out_of_bounds", "resource block exceeds source file bounds");
            return false;
        }
        const std::vector<std::uint8_t> picture = blockBytes(resource, block);
        writeAssetRecords(appended, i, picture, pictureDimensions(block, picture));
    }

    output.insert(output.end(), appended.bytes().begin(), appended.bytes().end());
    diagnostics.info("asset_writer.assets_written", "embedded image resources were appended to output from " +
                                                        resourcePath + ": " + std::to_string(blocks.size()));
    return diagnostics.ok();
}

} // namespace quorlin::rive_preview
