/*
 * Rewrites a path as its trimmed or dashed version. Both effects measure the input with
 * ContourMeasure, turn their settings into distance ranges and let extract copy those ranges out.
 * Offsets are first brought into one turn, and ranges running past the end wrap round to the
 * start. On closed contours the wrapped part can continue the piece before it, so that no break
 * shows at the seam.
 */
#include "paint/path_effects.hpp"

#include "paint/contour_measure.hpp"
#include "rive/generated/shapes/paint/dash_base.hpp"
#include "rive/generated/shapes/paint/dash_path_base.hpp"
#include "rive/generated/shapes/paint/trim_path_base.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// Guards the walks below against pathological inputs (huge offsets).
constexpr int kMaxSteps = 100000;

RawPath cleaned(const RawPath& path) {
    RawPath out;
    out.addPath(path, Mat2D());
    return out;
}

// Trims all contours as if laid end to end. The caller ensures there is at least one contour,
// which the modulo below relies on.
RawPath trimSequential(const ContourMeasure& measure, float start, float end, float offset, bool isFill) {
    const auto& contours = measure.contours();
    const float total = measure.totalLength();
    float a = total * (start + offset);
    float b = total * (end + offset);
    if (b < a) {
        std::swap(a, b);
    }
    // The offset can push the whole range past the end; both ends then move back by one total. If
    // only b lies beyond it, the walk wraps instead.
    if (a > total) {
        a -= total;
        b -= total;
    }
    struct Piece {
        size_t contour;
        float a, b;
    };
    std::vector<Piece> pieces;
    size_t i = 0;
    for (int step = 0; b > 0.0f && step < kMaxSteps; ++step) {
        float length = contours[i].length;
        if (a < length) {
            // b is left uncut and may exceed the contour; the emitting loop limits it. For one
            // contour of 100 and the range 75..125, the pieces are 75..125 and, after the wrap,
            // 0..25.
            pieces.push_back({i, a, b});
            b -= length;
            a = 0.0f;
        } else {
            a -= length;
            b -= length;
        }
        i = (i + 1) % contours.size();
    }
    std::vector<Piece> ordered;
    if (!pieces.empty()) {
        // Keeps the first piece in front and reverses the rest. When the walk comes back to the
        // contour it started on, that last piece then directly follows the first and can continue
        // it across the seam.
        ordered.push_back(pieces.front());
        for (size_t k = pieces.size(); k-- > 1;) {
            ordered.push_back(pieces[k]);
        }
    }
    RawPath out;
    const Piece* previous = nullptr;
    for (const Piece& piece : ordered) {
        const auto& contour = contours[piece.contour];
        float to = std::min(piece.b, contour.length);
        if (piece.a >= to) {
            continue;
        }
        bool continuing = previous != nullptr && previous->contour == piece.contour && contour.closed;
        measure.extract(piece.contour, piece.a, to, continuing, out);
        // A closed contour kept whole is closed again, so it has a join rather than two ends at
        // its start point.
        if ((piece.a == 0.0f && to >= contour.length && contour.closed) || isFill) {
            out.close();
        }
        previous = &piece;
    }
    return out;
}

// Applies the same fractions to each contour by its own length, so all of them are trimmed in
// parallel.
RawPath trimSynchronized(const ContourMeasure& measure, float start, float end, float offset, bool isFill) {
    RawPath out;
    const auto& contours = measure.contours();
    for (size_t i = 0; i < contours.size(); ++i) {
        const float length = contours[i].length;
        float a = length * (start + offset);
        float b = length * (end + offset);
        if (b < a) {
            std::swap(a, b);
        }
        if (a >= length) {
            a -= length;
            b -= length;
        }
        if (a < std::min(b, length)) {
            measure.extract(i, a, std::min(b, length), false, out);
        }
        // The part beyond the end starts again at 0. For length 100 and the range 75..125, the
        // code above emits 75..100 and this loop 0..25, joined on if the contour is closed and
        // with its own move if open.
        for (int step = 0; b > length && step < kMaxSteps; ++step) {
            b -= length;
            measure.extract(i, 0.0f, std::min(b, length), contours[i].closed, out);
        }
        if ((start == 0.0f && end == 1.0f && contours[i].closed) || isFill) {
            out.close();
        }
    }
    return out;
}

RawPath trim(const TrimPath& effect, const RawPath& input, bool isFill) {
    ContourMeasure measure(input);
    // Equal start and end select nothing. An empty measure must stop here too, because
    // trimSequential indexes the contours without checking.
    if (measure.contours().empty() || effect.start() == effect.end()) {
        return RawPath();
    }
    // The double fmod brings negative offsets into 0..1 as well: -0.25 becomes 0.75, and 1.25
    // becomes 0.25.
    float offset = std::fmod(std::fmod(effect.offset(), 1.0f) + 1.0f, 1.0f);
    RawPath out = effect.modeValue() == 2 ? trimSynchronized(measure, effect.start(), effect.end(), offset, isFill)
                                          : trimSequential(measure, effect.start(), effect.end(), offset, isFill);
    return cleaned(out);
}

// Emits the span between global distances from and to (from < to <= total).
void emitSpan(const ContourMeasure& measure, float from, float to, bool joinFirst, RawPath& out) {
    float contourStart = 0.0f;
    bool first = true;
    for (size_t i = 0; i < measure.contours().size(); ++i) {
        float length = measure.contours()[i].length;
        float contourEnd = contourStart + length;
        if (contourEnd > from && contourStart < to) {
            float a = std::max(0.0f, from - contourStart);
            float b = std::min(length, to - contourStart);
            if (a < b) {
                // joinFirst applies only to the first piece; a span that runs on into another
                // contour needs a new move there.
                measure.extract(i, a, b, first && joinFirst, out);
                first = false;
            }
        }
        contourStart = contourEnd;
    }
}

RawPath dash(const DashPath& effect, const RawPath& input) {
    ContourMeasure measure(input);
    const float total = measure.totalLength();
    std::vector<float> pattern;
    bool anyPositive = false;
    for (const Component* child : effect.children()) {
        if (!child->is<Dash>()) {
            continue;
        }
        const auto* d = child->as<Dash>();
        float length = d->lengthIsPercentage() ? d->length() * total : d->length();
        // No entry is longer than the path, so a dash passes the end at most once and a single
        // subtraction of total wraps it.
        length = std::min(length, total);
        anyPositive = anyPositive || length > 0.0f;
        pattern.push_back(std::max(0.0f, length));
    }
    RawPath out;
    // With only zero lengths the walk below would never advance, and a zero total would break the
    // fmod on the offset.
    if (!anyPositive || total <= 0.0f) {
        return out;
    }
    float offset = effect.offset();
    if (effect.offsetIsPercentage()) {
        offset = std::fmod(std::fmod(offset, 1.0f) + 1.0f, 1.0f) * total;
    } else {
        offset = std::fmod(std::fmod(offset, total) + total, total);
    }
    const bool singleClosed = measure.contours().size() == 1 && measure.contours()[0].closed;
    float distance = offset;
    float covered = 0.0f;
    bool draw = true;
    size_t index = 0;
    // Starts at the offset and goes once round the path, gaps included. Dashes and gaps alternate
    // independently of the pattern index, so an odd number of entries swaps their roles on each
    // repeat.
    for (int step = 0; covered < total && step < kMaxSteps; ++step) {
        float length = pattern[index];
        index = (index + 1) % pattern.size();
        float endAt = distance + length;
        if (endAt > total) {
            endAt -= total;
            if (draw) {
                // A dash over the end is drawn in two spans: with total 100, a dash of 20 from 90
                // gives 90..100 and 0..10. The second joins the first only on a single closed
                // contour. If the dash starts exactly at the end, there is no first span to join.
                if (distance < total) {
                    emitSpan(measure, distance, total, false, out);
                    emitSpan(measure, 0.0f, endAt, singleClosed, out);
                } else {
                    emitSpan(measure, 0.0f, endAt, false, out);
                }
            }
        } else if (draw && distance < endAt) {
            emitSpan(measure, distance, endAt, false, out);
        }
        distance = endAt;
        covered += length;
        draw = !draw;
    }
    return cleaned(out);
}
} // namespace

RawPath applyPathEffect(const Component& effect, const RawPath& input, bool isFill) {
    if (effect.is<TrimPath>()) {
        return trim(*effect.as<TrimPath>(), input, isFill);
    }
    if (effect.is<DashPath>() && !isFill) {
        return dash(*effect.as<DashPath>(), input);
    }
    return input;
}

} // namespace rive
