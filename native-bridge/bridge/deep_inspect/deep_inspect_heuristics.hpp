#pragma once

#include "deep_inspect/deep_inspect_run.hpp"

#include <cstdint>

namespace kelvara::bridge::deep_inspect {

// What the count heuristics read, under short names; none of it changes
// while they run. Probe values are 0 in runs that are not revision runs.
struct HeuristicInputs {
    bool REV = false;
    std::uint64_t P = 0, V = 0, I = 0, S = 0, S2 = 0;
    std::uint64_t xy = 0, xyuv = 0, skinMatrix = 0, tendonClosure = 0;
    std::uint64_t mcl = 0, mcv = 0, mce = 0, sml = 0, sme = 0;
    std::uint64_t eW = 0, dW = 0, eWI = 0, eWB = 0, topSlot = 0, wvo = 0;
    std::uint64_t sR = 0, tR = 0, wR = 0;
    std::uint64_t aA = 0, uA = 0, rL = 0, urL = 0, smA = 0, uSM = 0;
    std::uint64_t skel = 0, meshAnchors = 0;
    std::uint64_t blocks = 0, image = 0, png = 0, webp = 0, svg = 0;
    std::uint64_t U = 0, TAB = 0, TUA = 0, uKO = 0, aKO = 0, dtKO = 0, uKP = 0, dtKP = 0, ALCK = 0;
    std::uint64_t DV = 0, SDB = 0, cnDV = 0, cnDB = 0, cnDI = 0;
    std::uint64_t cSKO = 0, cSKP = 0, cnKO = 0, pSE = 0, cSE = 0;
    std::uint64_t LCC = 0, LCI = 0, rawLCKP = 0, RUAK = 0, KOunk = 0, KOgt12 = 0;
    std::uint64_t H4KO = 0, H4KP = 0, H58KO = 0, H58KP = 0, DU = 0;
};

HeuristicInputs heuristicInputs(const DeepInspectRun& run);

// Sets skin and tendon, then runs the fixed sequence of shell rules over the
// counters; each rule that applies may append one info.
void applyCountHeuristics(const HeuristicInputs& inputs, Counters& counters, rp::Diagnostics& diagnostics);

inline void applyCountHeuristics(DeepInspectRun& run) {
    applyCountHeuristics(heuristicInputs(run), run.counters, run.diagnostics);
}

} // namespace kelvara::bridge::deep_inspect
