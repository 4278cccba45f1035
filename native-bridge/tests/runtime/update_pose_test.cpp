// The update pass against the reference player's world transforms, and its
// dirt handling on small fixtures.
#include "import_helpers.hpp"
#include "render_helpers.hpp"
#include "riv_writer.hpp"
#include "support/corpus.hpp"
#include "support/known_differences.hpp"
#include "support/reference_json.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/generated/transform_component_base.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

using kelvara::test::ReferenceJson;

// The tolerance is absolute for small values and relative for large ones: an expected 0.1 may be
// off by 0.002, an expected 500 by 1.0. The floor of 1.0 keeps values near zero from demanding an
// almost exact match. A NaN on either side makes the comparison false, so it counts as a mismatch.
bool near(double expected, float actual) {
    return std::fabs(expected - actual) <= 2e-3 * std::max(1.0, std::fabs(expected));
}

// A file that cannot be opened gives an empty string and no error, which leaves the caller's parse
// to decide what happens to it.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Compares the pose after the reference player's first step (t = 0) with
// the reference's; true when every recorded component matches.
bool poseMatches(const std::filesystem::path& riv, const ReferenceJson& pose, std::string& firstMismatch) {
    auto bytes = kelvara::test::readFileBytes(riv);
    auto file = kelvara::test::importBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (file == nullptr) {
        firstMismatch = "import failed";
        return false;
    }
    auto artboard = file->artboardDefault();
    if (artboard == nullptr) {
        firstMismatch = "no artboard";
        return false;
    }
    kelvara::test::poseAtStart(*artboard);
    // Indexing step 0 relies on the caller having checked that the pose has at least one step. If
    // no transforms are recorded, the loop below does not run and the pose counts as a match.
    const ReferenceJson& transforms = pose["main"]["steps"][0]["transforms"];
    for (const auto& [name, expected] : transforms.object) {
        auto* component = artboard->find<rive::TransformComponent>(name);
        rive::Mat2D world;
        // The null test has to come first, so that a name the artboard lacks is reported instead
        // of being passed on to the transform query.
        if (component == nullptr || !artboard->worldTransform(component, world)) {
            firstMismatch = name + ": not found";
            return false;
        }
        // The six matrix values are the 2 x 2 linear part (0 to 3) and then the translation (4 and
        // 5), so the index in the message tells a wrong rotation or scale from a wrong position.
        for (int i = 0; i < 6; ++i) {
            if (!near(expected[i].number, world[i])) {
                std::ostringstream text;
                text << name << "[" << i << "]: expected " << expected[i].number << ", got " << world[i];
                firstMismatch = text.str();
                return false;
            }
        }
    }
    return true;
}

TEST(UpdatePose, FirstPoseMatchesReferenceWorldTransformsAcrossCorpus) {
    KELVARA_REQUIRE_CORPUS();
    size_t compared = 0;
    size_t matched = 0;
    std::vector<std::string> mismatches;
    std::map<std::string, std::string> outcomes;
    for (const auto& riv : kelvara::test::corpusRivFiles()) {
        auto relative = std::filesystem::relative(riv, kelvara::test::corpusRivDir());
        // The golden tree mirrors the corpus tree: a/b.riv is compared with a/b.pose.json under
        // the golden directory.
        auto posePath = kelvara::test::corpusGoldenDir() / relative.parent_path() /
                        (relative.stem().string() + ".pose.json");
        if (!std::filesystem::exists(posePath)) {
            continue;
        }
        ReferenceJson pose;
        // A golden without steps has no first pose to compare. Skipping it here, before the count
        // goes up, also protects the step 0 lookup in poseMatches.
        if (!kelvara::test::parseReferenceJson(readText(posePath), pose) || pose["main"]["steps"].size() == 0) {
            continue;
        }
        ++compared;
        std::string why;
        if (poseMatches(riv, pose, why)) {
            ++matched;
            why.clear();
        } else {
            mismatches.push_back(relative.string() + " (" + why + ")");
        }
        // An empty outcome stands for a match, any other text is the reason for the difference.
        // The generic form of the path uses forward slashes, so the keys are the same on every
        // platform.
        outcomes[relative.generic_string()] = why;
    }
    std::cout << "pose matches reference t=0 pose in " << matched << " of " << compared << " files\n";
    for (const auto& m : mismatches) {
        std::cout << "  differs: " << m << "\n";
    }
    RecordProperty("pose_matches", static_cast<int>(matched));
    RecordProperty("pose_compared", static_cast<int>(compared));
    // Without this, a corpus with no usable goldens would compare nothing and could look like a
    // success.
    ASSERT_GT(compared, 0u);
    // The mismatches printed above do not fail the test by themselves; the outcomes are judged
    // here, against the recorded list.
    kelvara::test::expectKnownDifferences(
        std::filesystem::path(KELVARA_RUNTIME_TEST_DIR) / "update_pose_known_differences.tsv", "t0", outcomes);
}

} // namespace
