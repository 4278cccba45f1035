/*
 * Files each evidence record twice, its name in a plain list and the whole record in a typed one.
 */
#include "rive_preview/model/evidence_model.hpp"

namespace quorlin::rive_preview {

void EvidenceModel::addResourceEvidence(ResourceEvidence record) {
    // The name must be copied before the record is moved from.
    resources.push_back(record.name);
    resourceEvidence.push_back(std::move(record));
}

void EvidenceModel::addArtboardEvidence(ArtboardEvidence record) {
    artboards.push_back(record.name);
    artboardEvidence.push_back(std::move(record));
}

void EvidenceModel::addAnimationEvidence(AnimationEvidence record) {
    animations.push_back(record.name);
    animationEvidence.push_back(std::move(record));
}

} // namespace quorlin::rive_preview
