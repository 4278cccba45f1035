// The reference's pointer runs (.ptr.json) replayed straight on the runtime,
// as the reference drove them: the default view-model instance bound, the
// pointer calls sent to the machine between advanceAndApply steps, nothing
// settled in between. After each step the states entered, the reported
// events, the input values and the bound view-model values must be the
// reference's.
#include "import_helpers.hpp"
#include "support/corpus.hpp"
#include "support/reference_json.hpp"

#include "rive/animation/state_machine_instance.hpp"
#include "rive/event.hpp"
#include "rive/viewmodel/viewmodel_instance_value_runtime.hpp"
#include "rive/viewmodel/viewmodel_runtime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kelvara::test::ReferenceJson;

// Each recorded run is replayed on a freshly imported file and compared step by step, with plain
// text as the result: an empty string means agreement and anything else describes the mismatch.
// The test finds and parses the logs, replayPointerRun drives the machine and gathers the problems
// of one step, and viewModelDifference adds those of the bound values. The view model has to be
// bound before the first call, and what a step reports is read straight after its advance, before
// the next call is sent. Only the test turns text into a failure, after looking the file up in
// knownDifferences.
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ",") + item;
    return "[" + text + "]";
}

// The tolerance is absolute for small values and relative for large ones: an expected 0.2 allows
// 0.001 either way, an expected 500 allows 0.5. A NaN on either side makes the comparison false,
// so it counts as a mismatch.
bool near(double ours, double expected) { return std::fabs(ours - expected) <= 1e-3 * std::max(1.0, std::fabs(expected)); }

std::string colourText(int argb) {
    // Ten bytes hold the hash, eight hex digits and the terminating null. The cast to unsigned
    // keeps the bit pattern of a negative int, so -65536 prints as #FFFF0000.
    char text[10];
    std::snprintf(text, sizeof text, "#%08X", static_cast<unsigned>(argb));
    return text;
}

// Where the bound view-model value at path differs from the reference's.
std::string viewModelDifference(rive::ViewModelInstanceRuntime& model, const std::string& path,
                                const ReferenceJson& expected) {
    // The kind of the reference value decides which property types are tried. A match returns at
    // once; a missing property or another value breaks out to the description below.
    switch (expected.kind) {
    case ReferenceJson::Kind::boolean:
        if (auto* value = model.propertyBoolean(path); value != nullptr && value->value() == expected.boolean)
            return "";
        break;
    case ReferenceJson::Kind::number:
        if (auto* value = model.propertyNumber(path); value != nullptr && near(value->value(), expected.number))
            return "";
        break;
    // Text, enum choices and colours are all strings in the log, so each of the three is tried in
    // turn. A colour matches only in the form colourText gives it, upper-case hex with the alpha
    // first.
    case ReferenceJson::Kind::string:
        if (auto* value = model.propertyString(path); value != nullptr && value->value() == expected.string)
            return "";
        if (auto* value = model.propertyEnum(path); value != nullptr && value->value() == expected.string)
            return "";
        if (auto* value = model.propertyColor(path); value != nullptr && colourText(value->value()) == expected.string)
            return "";
        break;
    default:
        return ""; // lists, images and the like are not compared
    }
    // Only mismatches get here. The lookup goes by what our model holds at the path, not by the
    // expected kind, so a property of the wrong type still shows its value; the question mark
    // stays when none of the five types is found.
    std::string ours = "?";
    if (auto* number = model.propertyNumber(path))
        ours = std::to_string(number->value());
    else if (auto* boolean = model.propertyBoolean(path))
        ours = boolean->value() ? "true" : "false";
    else if (auto* string = model.propertyString(path))
        ours = string->value();
    else if (auto* choice = model.propertyEnum(path))
        ours = choice->value();
    else if (auto* colour = model.propertyColor(path))
        ours = colourText(colour->value());
    const std::string theirs = expected.kind == ReferenceJson::Kind::number    ? std::to_string(expected.number)
                               : expected.kind == ReferenceJson::Kind::boolean ? (expected.boolean ? "true" : "false")
                                                                               : expected.string;
    return "view model " + path + " " + ours + " expected " + theirs + "; ";
}

// The first step whose log differs from the reference's, or "".
std::string replayPointerRun(const fs::path& riv, const ReferenceJson& golden) {
    const std::vector<unsigned char> bytes = kelvara::test::readFileBytes(riv);
    rive::rcp<rive::File> file = kelvara::test::importBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (file == nullptr)
        return "import failed";
    auto artboard = file->artboardNamed(golden["artboard"].string);
    // A missing artboard and an artboard without a state machine both end in the null check below
    // and give the same text.
    auto machine = artboard != nullptr ? artboard->stateMachineAt(0) : nullptr;
    if (machine == nullptr)
        return "no state machine";
    // Stays null when the file has no default instance, and the view-model comparison is then
    // skipped. Otherwise it wraps the very instance bound to the machine, so the values read after
    // a step belong to that binding.
    rive::rcp<rive::ViewModelInstanceRuntime> model;
    if (auto instance = file->createDefaultViewModelInstance(artboard.get())) {
        machine->bindViewModelInstance(instance);
        model = rive::make_rcp<rive::ViewModelInstanceRuntime>(instance, file.get());
    }
    const ReferenceJson& frames = golden["frames"];
    // Counts advanceAndApply calls only, since the log holds one frame for each of them and none
    // for pointer calls. With move, advance, down, up, advance, the second advance is compared
    // with frame 1.
    size_t frame = 0;
    std::string lastCall = "start";
    for (const ReferenceJson& call : golden["calls"].array) {
        const std::string& op = call["op"].string;
        const auto x = static_cast<float>(call["x"].number);
        const auto y = static_cast<float>(call["y"].number);
        // Pointer calls are sent without being checked; their effect is seen at the next advance.
        // An operation that is none of the three sends nothing but is still remembered for the
        // message.
        if (op != "advanceAndApply") {
            if (op == "pointerMove")
                machine->pointerMove(x, y);
            else if (op == "pointerDown")
                machine->pointerDown(x, y);
            else if (op == "pointerUp")
                machine->pointerUp(x, y);
            lastCall = op;
            continue;
        }
        machine->advanceAndApply(static_cast<float>(call["dt"].number));
        // An advance with no recorded frame left ends the replay: with 3 frames, the fourth
        // advance still runs but is not compared.
        if (frame >= frames.size())
            break;
        const ReferenceJson& step = frames[frame++];
        std::string problems;
        std::vector<std::string> states;
        // The order of the states counts as well as their names, because the two lists are
        // compared as whole vectors.
        for (size_t s = 0; s < machine->stateChangedCount(); ++s)
            states.push_back(machine->stateName(machine->stateChangedByIndex(s)));
        std::vector<std::string> expectedStates;
        for (const ReferenceJson& name : step["stateChanges"].array)
            expectedStates.push_back(name.string);
        if (states != expectedStates)
            problems += "states " + joined(states) + " expected " + joined(expectedStates) + "; ";
        std::vector<std::string> events;
        for (size_t e = 0; e < machine->reportedEventCount(); ++e)
            events.push_back(machine->reportedEventAt(e).event->name());
        std::vector<std::string> expectedEvents;
        // The log writes an event either as a bare name or as an object with a name field; both
        // come down to the name.
        for (const ReferenceJson& event : step["events"].array)
            expectedEvents.push_back(event.kind == ReferenceJson::Kind::string ? event.string : event["name"].string);
        if (events != expectedEvents)
            problems += "events " + joined(events) + " expected " + joined(expectedEvents) + "; ";
        for (const ReferenceJson& input : step["inputs"].array) {
            const std::string& name = input["name"].string;
            const std::string& type = input["type"].string;
            // Only the getter for the recorded type is called. An input of another type leaves
            // both pointers null and passes, while a bool or number our machine lacks is a
            // problem.
            const rive::SMIBool* boolean = type == "bool" ? machine->getBool(name) : nullptr;
            const rive::SMINumber* number = type == "number" ? machine->getNumber(name) : nullptr;
            if ((type == "bool" && (boolean == nullptr || boolean->value() != input["value"].boolean)) ||
                (type == "number" && (number == nullptr || !near(number->value(), input["value"].number))))
                problems += "input " + name + "; ";
        }
        if (model != nullptr) {
            for (const auto& [path, value] : step["viewModelValues"].object)
                problems += viewModelDifference(*model, path, value);
        }
        // All problems of one step are reported together, then the replay stops, because later
        // steps would mostly repeat the same divergence. The index was already moved on, hence the
        // minus one.
        if (!problems.empty())
            return "frame " + std::to_string(frame - 1) + " after " + lastCall + ": " + problems;
    }
    return "";
}

// Files whose logs differ for reasons outside pointer handling, with the
// reason. A listed file that matches again passes.
const std::map<std::string, std::string>& knownDifferences() {
    static const std::map<std::string, std::string> known = {
        {"unit/artboard_opacity_and_transform_test.riv", "view model: bound values the artboard writes back at t=0"},
        {"unit/gamepad_inputs_test.riv", "focus listeners: a focus listener's view-model change is not run"},
        {"unit/superbowl.riv", "view model: converted values written back into nested instances at t=0"},
        {"wild/nano-step__rive-playground__animation.riv", "view model: a layout position written back at t=0"},
        {"wild/theomelo__nekodoro__nekodoro.riv", "view model: nested booleans written back at t=0"},
    };
    return known;
}

TEST(PointerCorpus, StatesEventsInputsAndViewModelValuesMatchTheReferenceAfterEveryStep) {
    KELVARA_REQUIRE_CORPUS();
    const fs::path rivDir = kelvara::test::corpusRivDir();
    const fs::path goldenDir = kelvara::test::corpusGoldenDir();
    if (goldenDir.empty())
        GTEST_SKIP() << "reference data not found under " << kelvara::test::sharedDir().string();
    size_t played = 0;
    size_t matched = 0;
    for (const fs::path& riv : kelvara::test::corpusRivFiles()) {
        // The logs mirror the folder tree of the corpus: unit/a.riv is looked up as
        // unit/a.ptr.json under the golden directory.
        fs::path json = goldenDir / fs::relative(riv, rivDir);
        json.replace_extension(".ptr.json");
        std::ifstream in(json);
        // A file without a log is passed over and not counted as played; the same goes below for a
        // log that doesn't parse or whose status is not ok.
        if (!in)
            continue;
        std::stringstream text;
        text << in.rdbuf();
        ReferenceJson golden;
        if (!kelvara::test::parseReferenceJson(text.str(), golden) || golden["status"].string != "ok")
            continue;
        ++played;
        const std::string difference = replayPointerRun(riv, golden);
        // The generic form uses forward slashes on every platform, which the keys of
        // knownDifferences need in order to match.
        const std::string file = fs::relative(riv, rivDir).generic_string();
        if (difference.empty())
            ++matched;
        else if (knownDifferences().count(file) == 0)
            ADD_FAILURE() << file << ": " << difference;
    }
    std::printf("pointer run logs matched: %zu / %zu files\n", matched, played);
    // Without this, a run in which no log was found or could be read would pass with nothing
    // compared.
    EXPECT_GT(played, 0u);
}

} // namespace
