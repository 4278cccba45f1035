#pragma once

namespace quorlin::rive_preview {

// Writing revision files is not supported.
class RevWriter {
public:
    bool isSupported() const;
};

} // namespace quorlin::rive_preview
