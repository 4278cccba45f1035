#include "deep_inspect/deep_inspect_heuristic_steps.hpp"

// Timeline helper tails and closures of the four timeline counters.
namespace kelvara::bridge::deep_inspect {

void applyTimelineHelperTails(HeuristicPass& r) {
    const HeuristicInputs& n = r.n;
    Counters& c = r.c;

    // 46
    if (n.U == 0 && n.dtKO == 4 && n.cnDV != 0 && n.aKO == c.keyedObjects && c.keyedObjects == n.uKO &&
        c.keyedObjects > 2 && c.keyedProperties > 2 && c.keyFrames >= 4) {
        c.keyFrames -= 4;
        c.keyedProperties -= 2;
        c.keyedObjects -= 2;
    }
    // 47
    if (n.U == 0 && c.animations >= 2 && n.dtKP >= 4 * c.animations && n.cnDB >= c.animations &&
        n.uKO == n.aKO + 1 && c.keyedObjects == n.uKO && c.keyedProperties == n.uKP) {
        const std::uint64_t a = c.animations - 1;
        if (a < n.dtKP && a < n.aKO && a < n.uKP) {
            c.keyedObjects = n.aKO - a;
            c.keyedProperties = n.uKP - a;
        }
    }
    // 48, else 49
    if (n.rL == 0 && n.smA >= 40 && n.uSM != 0) {
        const std::uint64_t b = n.uSM + n.aA + n.smA;
        if (n.uA == n.aA && n.aA != 0 && n.U >= 20 && c.animations >= n.uA && c.keyedObjects >= b &&
            c.keyedProperties >= b + n.aA && c.keyFrames >= b + n.aA) {
            c.keyedProperties -= b + n.aA;
            c.keyFrames -= b + n.aA;
            c.keyedObjects -= b;
            c.animations -= n.aA;
        }
    } else if (n.rL != 0 && n.rL == n.uA && n.urL != 0 && n.aA == 2 * n.uA && n.uA < n.smA && n.urL < n.uSM &&
               n.urL < n.U && c.animations >= n.urL && n.urL + n.uSM != n.uA) {
        // Unsigned on purpose: a wrapped e or b fails the bounds below.
        const std::uint64_t e = n.uA - n.urL - n.uSM;
        const std::uint64_t b = n.uSM + 2 * e - n.urL;
        if (e < b && c.keyedObjects >= e && c.keyedProperties >= b) {
            c.keyFrames += n.urL;
            c.keyedProperties -= b;
            c.keyedObjects -= e;
            c.animations -= n.urL;
        }
    }

    const bool bindingEmpty = c.mesh == 0 && c.vertices == 0 && c.skin == 0 && c.tendon == 0 && c.weight == 0;
    // 50
    if (bindingEmpty && n.rL != 0 && n.urL == n.rL && n.uSM == 1 && n.uA < n.aA && n.rL + 1 < n.uA && n.rL < n.U &&
        c.animations >= n.U - n.rL && c.keyedObjects >= 2 && c.keyedProperties >= 2) {
        c.animations = c.animations + n.rL - n.U;
        c.keyedObjects -= 1;
        c.keyedProperties -= 1;
        c.keyFrames = c.keyFrames + n.uA - n.rL + 1;
        r.note("deep_inspect.rev_meshless_animation_helper_shells",
               "rev meshless timeline shell removed unreferenced helper animations and restored default KeyFrame tail "
               "from name/state anchors");
    }
    // 51
    if (bindingEmpty && n.rL == 1 && n.urL == 1 && n.uA == 2 && n.uSM == 1 && n.U == 1 && n.pSE != 0 && n.cSE != 0 &&
        n.png > 100 && c.animations > 1 && c.keyedObjects > 1 && c.keyedProperties > n.pSE && c.keyFrames > n.cSE) {
        c.animations -= 1;
        c.keyedObjects -= 1;
        c.keyedProperties -= n.pSE;
        c.keyFrames -= n.cSE;
        r.note("deep_inspect.rev_meshless_short_explicit_helper_shells",
               "rev meshless timeline shell removed unreferenced animation and short explicit KeyFrame helper "
               "records");
    }
}

void applyTimelineClosures(HeuristicPass& r) {
    const HeuristicInputs& n = r.n;
    Counters& c = r.c;

    // 58, else 59; 60 only when the gate of 58 failed
    const bool gate58 = n.U != 0 && n.DV == 0 && n.cnDB != 0 && c.keyedObjects == n.uKO;
    if (gate58) {
        if (n.uKP < c.keyedProperties && n.U > 1 && n.uKO - n.aKO == c.keyedProperties - n.uKP)
            c.keyFrames = c.keyFrames + c.keyedProperties + n.U - n.uKP - 1;
    } else if (n.DV != 0 && n.dtKP != 0 && n.uKP < c.keyedProperties && n.dtKP < n.DV &&
               c.keyedProperties - n.uKP == 1) {
        c.keyFrames += n.dtKP + 1;
    }
    if (!gate58 && n.DV != 0 && n.mcv != 0 && n.U != 0 && n.mcl == c.mesh && n.dtKO == 0 &&
        c.keyedProperties < n.rawLCKP) {
        const std::uint64_t d = n.rawLCKP - c.keyedProperties;
        if (d >= 2 && d <= 9 && d % 2 == 0 && d / 2 < c.keyedProperties && d / 2 < c.keyFrames && c.animations != 0 &&
            c.keyedObjects != 0) {
            c.animations -= 1;
            c.keyedObjects -= 1;
            c.keyedProperties -= d / 2;
            c.keyFrames -= d / 2;
        }
    }

    const bool meshFree = c.mesh == 0 && c.vertices == 0;
    // 61
    if (meshFree && n.png != 0 && n.svg != 0 && n.svg + n.png == n.rL && n.urL == 1 && n.U == 1 && n.cnDV != 0 &&
        n.cSKO != 0 && c.animations > 1 && n.svg < c.keyedObjects && 2 * n.svg < c.keyedProperties &&
        n.cnDV < c.keyFrames) {
        c.animations -= 1;
        c.keyFrames -= n.cnDV;
        c.keyedProperties -= 2 * n.svg;
        c.keyedObjects -= n.svg;
        r.note("deep_inspect.rev_png_svg_timeline_helper_tail",
               "rev PNG/SVG timeline shell removed unreferenced helper animation/object/property/default-keyframe tail");
    }
    // 62
    if (meshFree && n.rL != 0 && n.skel <= 4 && n.svg == 0 && n.png >= 21 && n.U == n.rL && n.urL == 1 &&
        n.uSM == 1 && n.cSE != 0 && c.animations >= n.U && n.U + 1 < c.keyedObjects && n.U + 1 < c.keyedProperties &&
        n.cSE + n.U + 1 < c.keyFrames) {
        c.keyedProperties -= n.U + 1;
        c.keyFrames -= n.U + 1 + n.cSE;
        c.keyedObjects -= n.U + 1;
        c.animations -= n.U;
        r.note("deep_inspect.rev_png_menu_timeline_helper_tail",
               "rev PNG menu timeline shell removed unreferenced helper animations and short explicit keyframe tail");
    }
    // 63, else 64
    if (meshFree && n.rL != 0 && n.skel == 0 && n.svg == 0 && n.image == 0) {
        if (n.U == n.aA && n.cSE != 0 && n.tR != 0) {
            if (2 * n.aA >= n.uSM) {
                const std::uint64_t o = 2 * n.aA + n.tR - n.uSM;
                if (c.keyedProperties >= o)
                    c.keyedProperties -= o;
            }
            c.skin = n.tR;
            c.tendon = n.uSM;
            c.weight = n.tR;
            if (c.keyFrames >= 9 * n.rL)
                c.keyFrames -= 9 * n.rL;
            if (c.keyedObjects >= 3 * n.rL)
                c.keyedObjects -= 3 * n.rL;
            if (c.animations >= n.U)
                c.animations -= n.U;
            r.note("deep_inspect.rev_meshless_rawlinear_helper_tail",
                   "rev meshless raw-linear helper shell restored minimal Skin/Tendon/Weight and removed timeline "
                   "helper tails");
        }
    } else if (meshFree && n.skel >= 5 && n.svg == 0 && n.image == 0 && n.rL == 0 && n.smA == 2 && n.U == 0 &&
               n.cnDV != 0 && n.cSKO != 0 && c.animations >= n.skel - 4 && c.keyedObjects >= n.cnDV + n.cSKO &&
               c.keyedProperties >= n.cSKP + n.cnDV + n.skel + n.I &&
               c.keyFrames >= n.uKP + n.uKO + n.DV + n.skel + 2) {
        c.animations -= n.skel - 4;
        c.keyedObjects -= n.cnDV + n.cSKO;
        c.keyedProperties -= n.cSKP + n.cnDV + n.skel + n.I;
        c.keyFrames -= n.uKP + n.uKO + n.DV + n.skel + 2;
        r.note("deep_inspect.rev_skeleton_short_timeline_helper_tail",
               "rev skeleton short timeline shell removed default/helper ownership tail");
    }
    // 65
    if (meshFree && n.svg == 0 && n.png >= 6 && n.rL == 0 && n.smA <= 5 && n.skel >= 11 && n.cnKO != 0 &&
        c.tendon == 0) {
        const std::uint64_t headerTail = n.uSM + 2 * n.smA + 6 * n.png;
        if (headerTail < n.H4KO && 6 * n.png + n.S < n.H4KP && n.smA + n.uA < n.cnDV + n.DV) {
            const std::uint64_t o = n.H4KP - 6 * n.png - n.S;
            const std::uint64_t w = n.cnDV + n.DV - n.smA - n.uA;
            if (w >= o && c.animations >= n.U + n.smA && n.H4KO - headerTail - 1 < o) {
                c.keyFrames = w;
                c.animations -= n.U + n.smA;
                c.keyedProperties = o;
                c.keyedObjects = n.H4KO - headerTail;
                r.note("deep_inspect.rev_png_interaction_helper_tail",
                       "rev PNG interaction timeline shell retained header4 ownership path and removed helper-side "
                       "header tails");
            }
        }
    }
    // 66
    if (c.mesh == 1 && c.vertices >= 10001 && n.svg >= 21 && n.png != 0 && n.image != 0 && n.P >= 301 &&
        c.weight == 0 && n.rL >= 6 && n.rL > n.image + n.urL && n.rL > 3 * n.uSM && n.rL > 2 * n.uSM &&
        n.image + n.rL > n.webp + n.tR && n.V > 5 * n.svg + 4 * n.png && n.P > n.uSM + n.tR) {
        c.vertices = n.V - (5 * n.svg + 4 * n.png);
        c.skin = n.P - n.uSM - n.tR;
        c.weight = n.V + 2 * n.image;
        c.animations = c.animations + n.rL - n.image - n.urL;
        c.keyFrames = c.keyFrames + (n.rL + n.image) - (n.tR + n.webp);
        c.keyedProperties = c.keyedProperties + n.rL - 2 * n.uSM;
        c.keyedObjects = c.keyedObjects + n.rL - 3 * n.uSM;
        r.note("deep_inspect.rev_svg_image_vertex_weight_sentinel_tail",
               "rev SVG/image mixed shell restored Vertex/Skin/Weight and timeline tails from decoded weight/resource "
               "sentinels");
    }
    // 67
    if (c.mesh != 0 && c.vertices >= 10001 && n.svg >= 11 && n.png != 0 && n.image != 0 && c.weight == 0 &&
        n.rL == 0 && n.uSM == 2 && n.svg + n.png + n.image + 2 < n.V) {
        c.tendon += 2;
        c.animations += 2;
        c.keyFrames += 10;
        c.keyedProperties += 10;
        c.keyedObjects += 4;
        c.skin += n.uA;
        c.weight = n.V + n.uA - (n.svg + n.png + n.image + 2);
        c.vertices = c.weight;
        r.note("deep_inspect.rev_svg_static_vertex_weight_sentinel_tail",
               "rev SVG static shell restored Vertex/Skin/Tendon/Weight and small timeline tails from resource/state "
               "sentinels");
    }
    // 68
    if (c.mesh == 0 && c.vertices == 0 && n.rL != 0 && n.skel != 0 && n.svg != 0 && n.png != 0 && n.urL < n.rL &&
        n.sR >= 101 && n.tR >= 101 && n.H58KO > n.uSM && n.H58KP > n.aA + 6 * n.svg) {
        c.keyedObjects = n.H58KO - n.uSM;
        c.keyedProperties = n.H58KP - n.aA - 6 * n.svg;
        c.animations += n.rL;
        c.keyFrames += n.aA + 2 * n.skel;
        r.note("deep_inspect.rev_png_svg_header5_timeline_closure",
               "rev PNG/SVG timeline closure restored header5To8 owner/property path and skeleton default keyframe "
               "tail");
    }
    // 69
    if (c.mesh == 0 && c.vertices == 0 && c.skin == 0 && c.tendon == 0 && c.weight == 0 && n.image == 1 &&
        n.svg >= 21 && n.skel == 0 && n.rL == 0 && n.H4KO != 0 && n.H58KO != 0) {
        c.animations += n.U + n.uSM;
        c.keyedObjects = n.H58KO + n.H4KO;
        c.keyedProperties += 3 * n.svg + 2 * n.smA;
        c.keyFrames = flooredSub(c.keyFrames + 3 * n.smA + 5 * n.svg, 2 * n.uSM);
        r.note("deep_inspect.rev_svg_shape_timeline_closure",
               "rev SVG shape timeline closure restored header4/header5 owner path and SVG default keyframe tail");
    }
    // 70
    if (c.mesh == 0 && c.vertices == 0 && n.svg != 0 && n.png == 0 && n.image == 0 && n.skel != 0 && n.DU != 0 &&
        n.KOunk >= 1001 && n.LCI + n.uA < n.LCC && n.LCC - n.LCI < n.H58KP) {
        c.animations += n.uSM + n.uA + n.U + n.smA;
        c.keyedObjects = n.H58KO + n.H4KO;
        c.keyedProperties = n.uA + n.LCI + n.H58KP - n.LCC;
        c.keyFrames = n.cnDI + n.LCC + n.U + n.aA + n.uA + n.rL + n.smA + n.uSM + n.KOunk + n.svg + n.S2;
        r.note("deep_inspect.rev_svg_unknown_animation_timeline_closure",
               "rev SVG timeline closure restored unknown-animation owner/property/keyframe side-chain");
    }
}

} // namespace kelvara::bridge::deep_inspect
