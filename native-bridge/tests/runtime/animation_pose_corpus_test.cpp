// World transforms after each playback step against the reference player's
// pose logs: the animation side (advance, apply, state machines) driving the
// artboard's update pass.
#include "import_helpers.hpp"
#include "support/corpus.hpp"
#include "support/known_differences.hpp"
#include "support/reference_json.hpp"

#include "rive/animation/artboard_stepping.hpp"
#include "rive/animation/linear_animation_instance.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/component.hpp"
#include "rive/math/mat2d.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// One frame's advance: nested artboards and animation, as a new frame.
constexpr uint32_t kFrameAdvance =
    rive::AdvanceFlag::AdvanceNested | rive::AdvanceFlag::Animate | rive::AdvanceFlag::NewFrame;

namespace fs = std::filesystem;
using kelvara::test::ReferenceJson;

// False covers both a log that cannot be opened and one that does not parse; runPoses skips the
// file in either case.
bool readJson(const fs::path& path, ReferenceJson& out) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return kelvara::test::parseReferenceJson(text.str(), out);
}

// Components by name, for names that only one component has.
std::map<std::string, const rive::Core*> namedComponents(const rive::Artboard& artboard) {
    // The pointers are borrowed from the artboard and are valid only while it lives.
    std::map<std::string, const rive::Core*> found;
    std::set<std::string> shared;
    for (const rive::Core* object : artboard.objects()) {
        if (object == nullptr || !object->is<rive::Component>()) {
            continue;
        }
        const std::string& name = object->as<rive::Component>()->name();
        if (!found.emplace(name, object).second) {
            shared.insert(name);
        }
    }
    // Shared names are removed after the scan, not during it. Erasing one at its second appearance
    // would let a third component with that name enter the map as if it were unique.
    for (const std::string& name : shared) {
        found.erase(name);
    }
    return found;
}

// First difference between the poses and the log, or "".
std::string comparePoses(const fs::path& riv, const ReferenceJson& poses, const std::string& driver) {
    const std::vector<unsigned char> bytes = kelvara::test::readFileBytes(riv);
    auto file = kelvara::test::importBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (file == nullptr) {
        return "import failed";
    }
    auto artboard = file->artboardNamed(poses["artboard"].string);
    if (artboard == nullptr) {
        return "no artboard";
    }
    std::unique_ptr<rive::LinearAnimationInstance> animation;
    std::unique_ptr<rive::StateMachineInstance> machine;
    // The "main" log states which kind of driver produced it. Any other case plays the artboard's
    // first state machine, so just one of the two pointers is ever set.
    if (driver == "main" && poses["main"]["driver"].string == "animation") {
        animation = artboard->animationAt(0);
    } else {
        machine = artboard->stateMachineAt(0);
    }
    if (animation == nullptr && machine == nullptr) {
        return "no driver";
    }
    const std::map<std::string, const rive::Core*> components = namedComponents(*artboard);
    const ReferenceJson& steps = poses[driver]["steps"];
    float previous = 0.0f;
    for (size_t i = 0; i < steps.size(); ++i) {
        const float t = static_cast<float>(steps[i]["t"].number);
        // Log times are absolute while the players take increments: steps at 0.5 and 0.75 advance
        // by 0.5 and then 0.25.
        const float dt = t - previous;
        previous = t;
        if (animation != nullptr) {
            // The order matters: the playhead moves, its values are written to the artboard, and
            // the artboard then updates its world transforms from them. Updating first would
            // compare the pose of the step before. The state machine does all this in one call.
            animation->advance(dt);
            animation->apply(1.0f);
            artboard->advance(dt, kFrameAdvance);
        } else {
            machine->advanceAndApply(dt);
        }
        for (const auto& [name, expected] : steps[i]["transforms"].object) {
            auto component = components.find(name);
            rive::Mat2D actual;
            // Names that are missing or shared, and components without a world transform, are
            // passed over and do not count as differences.
            if (component == components.end() || !artboard->worldTransform(component->second, actual)) {
                continue;
            }
            for (int k = 0; k < 6; ++k) {
                const double want = expected[static_cast<size_t>(k)].number;
                // The first four entries hold rotation and scale and get a fixed tolerance. The
                // last two are translation, where the allowance grows with distance: 0.02 near the
                // origin, 0.12 at 1000.
                const double tolerance = k < 4 ? 2e-3 : 2e-2 + 1e-4 * std::fabs(want);
                if (std::fabs(actual[k] - want) > tolerance) {
                    return "t=" + std::to_string(t) + " " + name + "[" + std::to_string(k) + "] " +
                           std::to_string(actual[k]) + " expected " + std::to_string(want);
                }
            }
        }
    }
    return "";
}

void runPoses(const std::string& driver) {
    const fs::path rivDir = kelvara::test::corpusRivDir();
    const fs::path goldenDir = kelvara::test::corpusGoldenDir();
    size_t total = 0;
    size_t matched = 0;
    std::map<std::string, std::string> outcomes;
    for (const fs::path& riv : kelvara::test::corpusRivFiles()) {
        // The log mirrors the animation's place in the corpus: a/b.riv is compared with
        // a/b.pose.json under the golden directory.
        fs::path posePath = goldenDir / fs::relative(riv, rivDir);
        posePath.replace_extension(".pose.json");
        ReferenceJson poses;
        // Reading comes first in the condition because the later tests look into the parsed log.
        // Files without steps for this driver are left out of the total as well.
        if (!readJson(posePath, poses) || poses["status"].string != "ok" || poses[driver]["steps"].size() == 0) {
            continue;
        }
        ++total;
        const std::string difference = comparePoses(riv, poses, driver);
        const std::string name = fs::relative(riv, rivDir).string();
        // Matching files are recorded too, with an empty string. The key uses forward slashes on
        // every platform, so the listed names stay the same.
        outcomes[fs::path(name).generic_string()] = difference;
        if (difference.empty())
            ++matched;
        else if (std::getenv("KELVARA_PLAYBACK_REPORT") != nullptr)
            std::printf("%s: %s\n", name.c_str(), difference.c_str());
    }
    std::printf("%s poses matched: %zu / %zu files\n", driver.c_str(), matched, total);
    // Without this check, a corpus with no usable logs would pass with nothing compared.
    EXPECT_GT(total, 0u);
    // Files whose poses need systems that are not built yet, listed per driver.
    kelvara::test::expectKnownDifferences(
        fs::path(KELVARA_RUNTIME_TEST_DIR) / "animation_pose_known_differences.tsv", driver, outcomes);
}

TEST(AnimationPoseCorpus, WorldTransformsAfterAnimationSteps) {
    KELVARA_REQUIRE_CORPUS();
    // These files may be played by an animation or a state machine, as each log says.
    runPoses("main");
}

TEST(AnimationPoseCorpus, WorldTransformsAfterStateMachineSteps) {
    KELVARA_REQUIRE_CORPUS();
    runPoses("stateMachine");
}

} // namespace
