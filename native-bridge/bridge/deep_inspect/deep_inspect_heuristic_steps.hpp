#pragma once

#include "deep_inspect/deep_inspect_heuristics.hpp"

#include <string>

namespace kelvara::bridge::deep_inspect {

// The state of one pass of the count heuristics.
struct HeuristicPass {
    const HeuristicInputs& n;
    Counters& c;
    rp::Diagnostics& d;
    bool meshless = false;
    bool step2Applied = false;

    void note(const char* code, std::string sentence) { d.info(code, std::move(sentence)); }
};

// a - b, or 0 where b is larger: a count never wraps around to a huge value.
inline std::uint64_t flooredSub(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : 0;
}

void applyMeshlessClosures(HeuristicPass& pass);        // steps 1 to 27
void applySingleSkinReshaping(HeuristicPass& pass);     // steps 28 to 45
void applyTimelineHelperTails(HeuristicPass& pass);     // steps 46 to 51
void applyMeshChildListClosures(HeuristicPass& pass);   // steps 52 to 57
void applyTimelineClosures(HeuristicPass& pass);        // steps 58 to 70
void applyLateAlignmentRules(HeuristicPass& pass);      // steps 71 to 94

} // namespace kelvara::bridge::deep_inspect
