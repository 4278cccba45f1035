#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/core/input_file.hpp"
#include "rive_preview/runtime_stream/runtime_record.hpp"

#include <string>
#include <vector>

namespace quorlin::rive_preview {

// The object records of a probe-only writer's source: a runtime file is
// parsed as such, anything else through the rev-like ART probe. An
// unreadable source gives no records (its read error stays in the list).
std::vector<RuntimeRecord> readSourceRecords(const InputFile& source, Diagnostics& diagnostics);

} // namespace quorlin::rive_preview
