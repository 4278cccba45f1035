/*
 * Answers the support query with a constant false, whatever the caller's state.
 */
#include "rive_preview/rev/rev_writer.hpp"

namespace quorlin::rive_preview {

bool RevWriter::isSupported() const {
    return false;
}

} // namespace quorlin::rive_preview
