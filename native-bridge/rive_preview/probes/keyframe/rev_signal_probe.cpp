/*
 * Walks a byte buffer once, takes each position as a possible length prefix, and counts the
 * printable strings behind it that look like animation or state machine names.
 * RevSignalProbe::analyze drives the walk and asks ForwardCursors whether a text is fully
 * printable and where the state machine phrase comes next. A text holding that phrase is counted
 * as a state machine and goes no further, while an animation name is also tested for nearby key
 * bytes that make it a block. Sets of names give the unique counts.
 */
#include "rive_preview/probes/keyframe/rev_signal_probe.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quorlin::rive_preview {

namespace {

// Keys are compared as single raw bytes, so a match is evidence of a field and not a parsed field.
constexpr std::uint8_t kTypeKeyLinearAnimation = 31;
constexpr std::uint8_t kFieldKeyFps = 54;
constexpr std::uint8_t kFieldKeyName = 55;
constexpr std::uint8_t kFieldKeyDuration = 57;
constexpr std::uint8_t kFieldKeyLoop = 59;
// The look-back is measured from the length prefix, the two look-aheads from the end of the text.
constexpr std::size_t kTypeKeyLookBack = 160;
constexpr std::size_t kDurationLookAhead = 48;
constexpr std::size_t kLoopLookAhead = 64;

// Both words must stay lower case, because equalsLowered folds only the scanned text and not the
// word.
constexpr std::string_view kStateMachine = "state machine";
constexpr std::string_view kTimeline = "timeline";

bool isPrintable(std::uint8_t b) { return b >= 0x20 && b <= 0x7E; }

std::uint8_t lower(std::uint8_t b) { return (b >= 'A' && b <= 'Z') ? static_cast<std::uint8_t>(b + 32) : b; }

bool equalsLowered(const std::uint8_t* text, std::size_t length, std::string_view word) {
    if (length != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (lower(text[i]) != static_cast<std::uint8_t>(word[i])) {
            return false;
        }
    }
    return true;
}

// Timeline counts as a prefix, so "Timeline 12" passes, while the other words must fill the whole
// text: "Idle" passes, "idle2" does not. The size test before the prefix compare keeps it from
// reading beyond a shorter text.
bool isAnimationName(const std::uint8_t* text, std::size_t length) {
    if (length >= kTimeline.size() && equalsLowered(text, kTimeline.size(), kTimeline)) {
        return true;
    }
    static const std::array<std::string_view, 8> kWords = {"run",    "idle",   "walk",   "jump",
                                                           "staff",  "attack", "action", "eyeblink"};
    return std::any_of(kWords.begin(), kWords.end(),
                       [&](std::string_view word) { return equalsLowered(text, length, word); });
}

bool containsByte(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to, std::uint8_t value) {
    // An empty window, as when the text ends at the last byte, is answered before any memory is
    // searched.
    return from < to && std::memchr(bytes.data() + from, value, to - from) != nullptr;
}

// Every position is a possible length prefix and strings may overlap, so the
// printable-run end and the next "state machine" are kept as forward cursors:
// the text start never moves backwards, which keeps the scan linear.
class ForwardCursors {
public:
    // Only a reference is kept, so the buffer must outlive the cursors and stay unchanged while
    // they are in use.
    explicit ForwardCursors(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

    // First position at or after start whose byte is not printable ASCII.
    std::size_t printableEnd(std::size_t start) {
        // A cursor already at or past start is still the right answer, since all bytes from the
        // earlier start up to it were found printable.
        if (m_printableEnd < start) {
            m_printableEnd = start;
            while (m_printableEnd < m_bytes.size() && isPrintable(m_bytes[m_printableEnd])) {
                ++m_printableEnd;
            }
        }
        return m_printableEnd;
    }

    // Start of the first case-insensitive "state machine" at or after start.
    std::size_t nextStateMachine(std::size_t start) {
        if (m_stateMachine < start) {
            m_stateMachine = start;
            while (m_stateMachine + kStateMachine.size() <= m_bytes.size() &&
                   !equalsLowered(m_bytes.data() + m_stateMachine, kStateMachine.size(), kStateMachine)) {
                ++m_stateMachine;
            }
            // With no match left, the cursor parks at the buffer size, so later calls return at
            // once and the caller's end test fails.
            if (m_stateMachine + kStateMachine.size() > m_bytes.size()) {
                m_stateMachine = m_bytes.size();
            }
        }
        return m_stateMachine;
    }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_printableEnd = 0;
    std::size_t m_stateMachine = 0;
};

} // namespace

const std::vector<RevSignalProbeReportField>& revSignalProbeReportFields() {
    static const std::vector<RevSignalProbeReportField> kFields = {
#define QUORLIN_REV_SIGNAL_PROBE_REPORT_FIELD(name, reportKey) {reportKey, &RevSignalProbeSummary::name},
        QUORLIN_REV_SIGNAL_PROBE_SUMMARY_FIELDS(QUORLIN_REV_SIGNAL_PROBE_REPORT_FIELD)
#undef QUORLIN_REV_SIGNAL_PROBE_REPORT_FIELD
    };
    return kFields;
}

RevSignalProbeSummary RevSignalProbe::analyze(const std::vector<std::uint8_t>& bytes,
                                              Diagnostics& diagnostics) const {
    RevSignalProbeSummary summary;
    const std::size_t n = bytes.size();
    const char* chars = reinterpret_cast<const char*>(bytes.data());
    // The sets hold views into bytes, which outlives them. They compare exact bytes, so "Idle" and
    // "idle" are two unique names although both match the same word.
    std::unordered_set<std::string_view> animationNames;
    std::unordered_set<std::string_view> blockNames;
    std::unordered_set<std::string_view> stateMachineNames;
    ForwardCursors cursors(bytes);

    // Nearest type-key and fps-key bytes before the current prefix.
    bool haveTypeKey = false;
    std::size_t lastTypeKey = 0;
    bool haveFpsKey = false;
    std::size_t lastFpsKey = 0;

    for (std::size_t p = 0; p < n; ++p) {
        // The trackers are updated before any skip below, so they see each earlier byte even when
        // its position was no usable prefix.
        if (p > 0) {
            if (bytes[p - 1] == kTypeKeyLinearAnimation) {
                haveTypeKey = true;
                lastTypeKey = p - 1;
            } else if (bytes[p - 1] == kFieldKeyFps) {
                haveFpsKey = true;
                lastFpsKey = p - 1;
            }
        }

        const std::size_t length = bytes[p];
        std::size_t start = 0;
        if (length >= 3 && length <= 127) {
            start = p + 1;
        } else if (length >= 128 && length <= 160 && p + 1 < n && bytes[p + 1] == 0x01) {
            start = p + 2;
        } else {
            continue;
        }
        // The first test keeps n - start from wrapping; the second drops a prefix whose text would
        // run past the buffer.
        if (start > n || length > n - start) {
            continue;
        }
        const std::size_t end = start + length;
        if (cursors.printableEnd(start) < end) {
            continue;
        }

        const std::string_view text(chars + start, length);
        const std::size_t stateMachineAt = cursors.nextStateMachine(start);
        // The phrase may sit anywhere in the text but must end inside it. This test comes first,
        // so "Timeline state machine" counts only as a state machine.
        if (stateMachineAt + kStateMachine.size() <= end) {
            ++summary.stateMachineNameAnchors;
            stateMachineNames.insert(text);
            continue;
        }
        if (!isAnimationName(bytes.data() + start, length)) {
            continue;
        }
        ++summary.animationNameAnchors;
        animationNames.insert(text);

        // Block test: name key just before the prefix, the nearest type key
        // within reach with an fps key after it, duration and loop keys after the text.
        if (p == 0 || bytes[p - 1] != kFieldKeyName) {
            continue;
        }
        // Clamped to zero near the start of the buffer, where p - 160 would wrap.
        const std::size_t lookBackStart = p > kTypeKeyLookBack ? p - kTypeKeyLookBack : 0;
        if (!haveTypeKey || lastTypeKey < lookBackStart) {
            continue;
        }
        // An fps key at or before the type key would belong to something earlier, so it does not
        // count for this block.
        if (!haveFpsKey || lastFpsKey <= lastTypeKey) {
            continue;
        }
        // Both windows start right after the text and are cut at the buffer end. The order of the
        // two keys within them is not checked.
        const bool hasDuration = containsByte(bytes, end, std::min(n, end + kDurationLookAhead), kFieldKeyDuration);
        const bool hasLoop = containsByte(bytes, end, std::min(n, end + kLoopLookAhead), kFieldKeyLoop);
        if (hasDuration && hasLoop) {
            ++summary.rawLinearAnimationBlocks;
            blockNames.insert(text);
        }
    }

    summary.uniqueAnimationNames = animationNames.size();
    summary.rawUniqueLinearAnimationNames = blockNames.size();
    summary.uniqueStateMachineNames = stateMachineNames.size();

    if (summary.animationNameAnchors != 0 || summary.stateMachineNameAnchors != 0) {
        diagnostics.info("deep_inspect.rev_raw_timeline_name_anchors",
                         "rev raw string scan found " + std::to_string(summary.animationNameAnchors) +
                             " animation/state name anchors across " +
                             std::to_string(summary.uniqueAnimationNames) + " unique names, plus " +
                             std::to_string(summary.stateMachineNameAnchors) +
                             " state machine name anchors across " +
                             std::to_string(summary.uniqueStateMachineNames) + " unique names");
    }
    if (summary.rawLinearAnimationBlocks != 0) {
        diagnostics.info("deep_inspect.rev_raw_linear_animation_blocks",
                         "rev raw animation block scan found " +
                             std::to_string(summary.rawLinearAnimationBlocks) +
                             " LinearAnimation-like blocks across " +
                             std::to_string(summary.rawUniqueLinearAnimationNames) +
                             " unique animation names using type=31, name=55, duration=57, loop=59");
    }
    return summary;
}

} // namespace quorlin::rive_preview
