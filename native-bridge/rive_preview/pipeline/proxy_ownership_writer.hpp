#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/model/preview_plan.hpp"

namespace quorlin::rive_preview {

// Placeholder for proxy ownership writing; nothing calls it yet.
class ProxyOwnershipWriter {
public:
    // Always false, with the warning "proxy_ownership_writer.not_implemented".
    bool writeProxyOwnership(const PreviewPlan& plan, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
