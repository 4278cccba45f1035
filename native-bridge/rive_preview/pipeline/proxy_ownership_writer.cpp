/*
 * Answers a call with one warning and false; the plan parameter is unnamed because it is not used.
 */
#include "rive_preview/pipeline/proxy_ownership_writer.hpp"

namespace quorlin::rive_preview {

bool ProxyOwnershipWriter::writeProxyOwnership(const PreviewPlan&, Diagnostics& diagnostics) const {
    diagnostics.warning("proxy_ownership_writer.not_implemented", "proxy ownership writing is not implemented yet");
    return false;
}

} // namespace quorlin::rive_preview
