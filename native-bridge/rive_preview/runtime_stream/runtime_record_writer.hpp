#pragma once

#include "rive_preview/core/byte_writer.hpp"
#include "rive_preview/runtime_stream/runtime_record.hpp"

namespace quorlin::rive_preview {

class RuntimeRecordWriter {
public:
    // Appends the record's raw bytes unchanged.
    void writeRawRecord(ByteWriter& writer, const RuntimeRecord& record) const;
};

} // namespace quorlin::rive_preview
