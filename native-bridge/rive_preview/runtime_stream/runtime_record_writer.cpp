/*
 * Writes a record back from its stored bytes, so edits to decoded properties have no effect.
 */
#include "rive_preview/runtime_stream/runtime_record_writer.hpp"

namespace quorlin::rive_preview {

void RuntimeRecordWriter::writeRawRecord(ByteWriter& writer, const RuntimeRecord& record) const {
    writer.writeBytes(record.rawBytes);
}

} // namespace quorlin::rive_preview
