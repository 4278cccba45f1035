/*
 * Turns the model's enumerators into fixed texts, with one overloaded switch per enumeration and
 * no shared state. The switches have no default label, which lets a compiler with switch warnings
 * enabled point at an enumerator added without a text; values that match no case fall through to
 * the return below the switch.
 */
#include "rive_preview/model/preview_types.hpp"

namespace quorlin::rive_preview {

std::string toString(FileKind kind) {
    switch (kind) {
        case FileKind::unknown:
            return "unknown";
        case FileKind::rev:
            return "rev";
        case FileKind::riv:
            return "riv";
        case FileKind::template_:
            return "template";
    }
    // Reached by a value cast from outside the enumeration, such as static_cast<FileKind>(9);
    // running off the end of a non-void function would be undefined behaviour.
    return "unknown";
}

std::string toString(EvidenceLevel level) {
    switch (level) {
        case EvidenceLevel::verified:
            return "verified";
        case EvidenceLevel::inferred:
            return "inferred";
        case EvidenceLevel::probeOnly:
            return "probeOnly";
    }
    // An unlisted grade gets the lowest text, so it cannot pass for stronger evidence.
    return "probeOnly";
}

std::string toString(CapabilityStatus status) {
    switch (status) {
        case CapabilityStatus::supported:
            return "supported";
        case CapabilityStatus::partial:
            return "partial";
        case CapabilityStatus::unsupported:
            return "unsupported";
    }
    return "unsupported";
}

std::string toString(FallbackMode mode) {
    switch (mode) {
        case FallbackMode::none:
            return "none";
        case FallbackMode::skip:
            return "skip";
        case FallbackMode::staticOnly:
            return "staticOnly";
        case FallbackMode::skeletonOnly:
            return "skeletonOnly";
        case FallbackMode::noPreview:
            return "noPreview";
    }
    // The fallback claims the least: no preview at all.
    return "noPreview";
}

std::string toString(ObjectIdSpace space) {
    switch (space) {
        case ObjectIdSpace::unknown:
            return "unknown";
        case ObjectIdSpace::source:
            return "source";
        case ObjectIdSpace::template_:
            return "template";
        case ObjectIdSpace::output:
            return "output";
    }
    return "unknown";
}

} // namespace quorlin::rive_preview
