/*
 * Ends one timed stage and hands back the start of the next, so successive calls chain into a
 * stage-by-stage timing.
 */
#include "rive_preview/probes/weight/rev_weight_probe_profile.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorlin::rive_preview::weight_probe {

ProfileClock::time_point endProfileStage(const char* label, ProfileClock::time_point start) {
    const ProfileClock::time_point now = ProfileClock::now();
    const char* flag = std::getenv("KELVARA_DEEP_INSPECT_PROFILE");
    if (flag != nullptr && std::strcmp(flag, "1") == 0) {
        // Integer division drops the fraction: 2,999,999 ns prints as 2ms, and a stage under a
        // millisecond prints as 0ms.
        const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now - start).count();
        std::fprintf(stderr, "quorlin-rev-weight-profile %s=%lldms\n", label,
                     static_cast<long long>(nanos / 1000000));
    }
    return ProfileClock::now();
}

} // namespace quorlin::rive_preview::weight_probe
