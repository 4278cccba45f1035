// Playback of the corpus against the reference player's frame logs: the
// linear-animation times and loop flags, and the state-machine state
// changes, events and input values after each step.
#include "import_helpers.hpp"
#include "support/corpus.hpp"
#include "support/reference_json.hpp"

#include "rive/animation/layer_state.hpp"
#include "rive/animation/linear_animation_instance.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/event.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kelvara::test::ReferenceJson;

// Pairs a runtime file with its parsed frame log. The file is kept as a path and imported afresh
// for a comparison, so playback state does not carry over from one to the next.
struct CorpusCase {
    fs::path riv;
    ReferenceJson golden;
};

// Returns the corpus files that have a usable log. The result is empty when either folder is
// unknown, and a file without a log, with one that does not parse or with a status other than "ok"
// is left out silently.
std::vector<CorpusCase> loadCases() {
    std::vector<CorpusCase> cases;
    const fs::path rivDir = kelvara::test::corpusRivDir();
    const fs::path goldenDir = kelvara::test::corpusGoldenDir();
    if (rivDir.empty() || goldenDir.empty()) {
        return cases;
    }
    for (const fs::path& riv : kelvara::test::corpusRivFiles()) {
        // The logs mirror the folder tree of the corpus: a/b.riv under rivDir is matched with
        // a/b.json under goldenDir.
        fs::path json = goldenDir / fs::relative(riv, rivDir);
        json.replace_extension(".json");
        std::ifstream in(json);
        if (!in) {
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        CorpusCase entry{riv, {}};
        // The parse has to come first, since it fills entry.golden, which the status check then
        // reads.
        if (kelvara::test::parseReferenceJson(text.str(), entry.golden) && entry.golden["status"].string == "ok") {
            cases.push_back(std::move(entry));
        }
    }
    return cases;
}

// Keeps the subfolder and drops the extension, so a/b.riv becomes "a/b". Entries of the
// known-difference sets must be written in this form, and files with equal names in different
// folders stay apart.
std::string stem(const fs::path& riv) {
    return fs::relative(riv, kelvara::test::corpusRivDir()).replace_extension("").string();
}

rive::rcp<rive::File> importCase(const CorpusCase& entry) {
    const std::vector<unsigned char> bytes = kelvara::test::readFileBytes(entry.riv);
    return kelvara::test::importBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::unique_ptr<rive::ArtboardInstance> defaultArtboard(const rive::File& file, const ReferenceJson& golden) {
    auto instance = file.artboardNamed(golden["defaultArtboard"].string);
    // The explicit move is required: a local variable inside a conditional expression is not moved
    // automatically, and a unique_ptr cannot be copied. The file's own default artboard is used
    // when the logged name is not found.
    return instance != nullptr ? std::move(instance) : file.artboardDefault();
}

// First difference of the animation log, or "" when the whole log matches.
std::string compareAnimation(const CorpusCase& entry) {
    rive::rcp<rive::File> file = importCase(entry);
    if (file == nullptr) {
        return "import failed";
    }
    auto artboard = defaultArtboard(*file, entry.golden);
    auto animation = artboard != nullptr ? artboard->animationAt(0) : nullptr;
    if (animation == nullptr) {
        return "no animation";
    }
    // Steps are replayed in log order on one instance, because the time after a step builds on the
    // steps before it. The comparison stops at the first difference for the same reason.
    const ReferenceJson& steps = entry.golden["frames"]["main"]["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const float dt = static_cast<float>(steps[i]["dt"].number);
        animation->advance(dt);
        animation->apply(1.0f);
        const double expected = steps[i]["animationTime"].number;
        // The tolerance is relative for large times and absolute for small ones: an expected 0.5
        // allows 0.0001, an expected 20 allows 0.002. This leaves room for float times that are
        // summed over many steps.
        if (std::fabs(animation->time() - expected) > 1e-4 * std::max(1.0, std::fabs(expected))) {
            return "t=" + std::to_string(steps[i]["t"].number) + " time " + std::to_string(animation->time()) +
                   " expected " + std::to_string(expected);
        }
        // Read after the advance of the same step, as the log gives one loop flag per step.
        if (animation->didLoop() != steps[i]["didLoop"].boolean) {
            return "t=" + std::to_string(steps[i]["t"].number) + " didLoop differs";
        }
    }
    return "";
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ",") + item;
    }
    return "[" + text + "]";
}

// Returns the first difference, or an empty string when the whole log matches. In a step it checks
// states, then events, then inputs, so a wrong state hides a later mismatch in that step.
std::string compareStateMachine(const CorpusCase& entry) {
    rive::rcp<rive::File> file = importCase(entry);
    if (file == nullptr) {
        return "import failed";
    }
    auto artboard = defaultArtboard(*file, entry.golden);
    auto machine = artboard != nullptr ? artboard->stateMachineAt(0) : nullptr;
    if (machine == nullptr) {
        return "no state machine";
    }
    const ReferenceJson& steps = entry.golden["frames"]["stateMachine"]["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string at = "t=" + std::to_string(steps[i]["t"].number) + " ";
        // Must come before the reads below, which collect what this one step changed and reported.
        machine->advanceAndApply(static_cast<float>(steps[i]["dt"].number));
        std::vector<std::string> states;
        for (size_t s = 0; s < machine->stateChangedCount(); ++s) {
            states.push_back(machine->stateName(machine->stateChangedByIndex(s)));
        }
        std::vector<std::string> expectedStates;
        for (const ReferenceJson& name : steps[i]["stateChanges"].array) {
            expectedStates.push_back(name.string);
        }
        // Order and repeats count: the same states in another order are a difference.
        if (states != expectedStates) {
            return at + "states " + joined(states) + " expected " + joined(expectedStates);
        }
        std::vector<std::string> events;
        for (size_t e = 0; e < machine->reportedEventCount(); ++e) {
            events.push_back(machine->reportedEventAt(e).event->name());
        }
        std::vector<std::string> expectedEvents;
        for (const ReferenceJson& event : steps[i]["events"].array) {
            // The log has two forms for an event, a bare name or an object with a "name" field,
            // and both are reduced to the name.
            expectedEvents.push_back(event.kind == ReferenceJson::Kind::string ? event.string : event["name"].string);
        }
        if (events != expectedEvents) {
            return at + "events " + joined(events) + " expected " + joined(expectedEvents);
        }
        for (const ReferenceJson& input : steps[i]["inputs"].array) {
            const std::string& type = input["type"].string;
            const std::string& name = input["name"].string;
            if (type == "bool") {
                const rive::SMIBool* value = machine->getBool(name);
                // An input the machine does not have counts as a difference, and the null test
                // also guards the value call behind it.
                if (value == nullptr || value->value() != input["value"].boolean) {
                    return at + "input " + name;
                }
            } else if (type == "number") {
                const rive::SMINumber* value = machine->getNumber(name);
                // Number inputs use a plain absolute tolerance of 0.0001, unlike the animation
                // times. Input types other than bool and number are not compared.
                if (value == nullptr || std::fabs(value->value() - input["value"].number) > 1e-4) {
                    return at + "input " + name;
                }
            }
        }
    }
    return "";
}

// Files whose logs this runtime does not reproduce yet, with the reason.
const std::set<std::string>& knownAnimationDifferences() {
    // An empty set means that any difference fails the test. An entry is the relative path without
    // extension that stem returns.
    static const std::set<std::string> known = {};
    return known;
}

const std::set<std::string>& knownStateMachineDifferences() {
    static const std::set<std::string> known = {};
    return known;
}

// Runs compare over the cases whose log was recorded with driverName and prints how many matched.
// driverKey must name the section of "frames" that compare reads, since here it only selects the
// cases.
void runCorpus(const std::string& driverKey, const std::string& driverName,
               std::string (*compare)(const CorpusCase&), const std::set<std::string>& known) {
    const std::vector<CorpusCase> cases = loadCases();
    size_t total = 0;
    size_t matched = 0;
    std::vector<std::string> unexpected;
    for (const CorpusCase& entry : cases) {
        const ReferenceJson& frames = entry.golden["frames"][driverKey];
        // Logs made with another driver are skipped before the count, so they affect neither the
        // printed total nor the check that something was compared.
        if (frames["driver"].string != driverName) {
            continue;
        }
        ++total;
        const std::string difference = compare(entry);
        if (difference.empty()) {
            ++matched;
        } else {
            // With this environment variable set, known differences are printed too, although they
            // do not fail the test.
            if (std::getenv("KELVARA_PLAYBACK_REPORT") != nullptr) {
                std::printf("%s: %s\n", stem(entry.riv).c_str(), difference.c_str());
            }
            if (known.count(stem(entry.riv)) == 0) {
                unexpected.push_back(stem(entry.riv) + ": " + difference);
            }
        }
    }
    std::printf("%s logs matched: %zu / %zu files\n", driverKey.c_str(), matched, total);
    // Without this check the test would pass when no log fitted the driver and nothing was
    // compared.
    EXPECT_GT(total, 0u);
    // Failures are collected and added at the end, one per file, so a single bad file does not
    // hide the others.
    for (const std::string& failure : unexpected) {
        ADD_FAILURE() << failure;
    }
}

TEST(AnimationCorpus, LinearAnimationTimesAndLoopsMatchTheReference) {
    // Stands before the run because loadCases returns nothing without the corpus folders, and the
    // total check in runCorpus would then fail.
    KELVARA_REQUIRE_CORPUS();
    // The section is called "main" while its driver is "animation", so the two names differ here.
    // compareAnimation reads "main" as well.
    runCorpus("main", "animation", compareAnimation, knownAnimationDifferences());
}

TEST(StateMachineCorpus, StateChangesEventsAndInputsMatchTheReference) {
    KELVARA_REQUIRE_CORPUS();
    runCorpus("stateMachine", "stateMachine", compareStateMachine, knownStateMachineDifferences());
}

} // namespace
