// Imports every corpus file and compares what the runtime reads with the
// reference player's metadata for the same file.
#include "support/corpus.hpp"
#include "support/reference_json.hpp"
#include "import_helpers.hpp"

#include "rive/rive.hpp"
#include "rive/generated/custom_property_boolean_base.hpp"
#include "rive/generated/custom_property_number_base.hpp"
#include "rive/generated/custom_property_string_base.hpp"
#include "rive/generated/viewmodel/data_enum_value_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_boolean_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_color_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_enum_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_number_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_string_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_enum_custom_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_viewmodel_base.hpp"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using kelvara::test::ReferenceJson;

// Records the in-band size of every asset the import offers.
class RecordingLoader : public rive::FileAssetLoader {
public:
    // Notes the asset and then returns false to decline it, so the import goes on with the in-band
    // bytes itself. compareFile later checks that the asset kept as many bytes as were offered
    // here.
    bool loadContents(rive::FileAsset& asset, rive::Span<const uint8_t> inBandBytes,
                      rive::Factory* factory) override {
        (void)factory;
        inBandSizes[&asset] = inBandBytes.size();
        order.push_back(&asset);
        return false;
    }
    // Keyed by address, so two assets with the same name keep separate sizes. The pointers are not
    // owned: the imported file has to stay alive while they are followed.
    std::map<const rive::FileAsset*, size_t> inBandSizes;
    // Assets in the order they were offered. compareFile pairs them with the reference list by
    // position, so this order matters.
    std::vector<const rive::FileAsset*> order;
};

// Gives the reference's spelling of a type, which is not always the constant's own name:
// symbolListIndex becomes "listIndex" and assetImage becomes "image". A type without a case
// becomes "none" and so shows up as a difference when the reference names it.
const char* dataTypeName(rive::DataType type) {
    switch (type) {
        case rive::DataType::string: return "string";
        case rive::DataType::number: return "number";
        case rive::DataType::boolean: return "boolean";
        case rive::DataType::color: return "color";
        case rive::DataType::list: return "list";
        case rive::DataType::enumType: return "enumType";
        case rive::DataType::trigger: return "trigger";
        case rive::DataType::viewModel: return "viewModel";
        case rive::DataType::integer: return "integer";
        case rive::DataType::symbolListIndex: return "listIndex";
        case rive::DataType::assetImage: return "image";
        case rive::DataType::artboard: return "artboard";
        case rive::DataType::assetFont: return "font";
        case rive::DataType::assetBlob: return "blob";
        default: return "none";
    }
}

// Asset kinds other than these three compare as "unknown", which must then also be the reference's
// word for them.
std::string assetTypeName(const rive::FileAsset& asset) {
    if (asset.is<rive::ImageAsset>()) return "image";
    if (asset.is<rive::FontAsset>()) return "font";
    if (asset.is<rive::AudioAsset>()) return "audio";
    return "unknown";
}

// Collects the differences of one file.
class Comparison {
public:
    // The file name starts each message, because the test joins the differences of many files into
    // one list.
    explicit Comparison(std::string file) : m_file(std::move(file)) {}

    // Records a mismatch instead of failing at once, so one run shows everything that differs in a
    // file. Both types need operator<< for the message, and the pair needs operator==.
    template <typename A, typename B> void same(const std::string& what, const A& actual, const B& expected) {
        if (!(actual == expected)) {
            std::ostringstream out;
            out << m_file << ": " << what << " is " << actual << ", reference " << expected;
            m_differences.push_back(out.str());
        }
    }
    // The tolerance is relative with an absolute floor: a reference of 2000 allows a deviation of
    // 2, while a reference of 0.5 still allows 0.001. A reference value that is not a number
    // counts as a difference, even when the actual value is 0.
    void near(const std::string& what, double actual, const ReferenceJson& expected) {
        if (expected.kind != ReferenceJson::Kind::number ||
            std::fabs(actual - expected.number) > 1e-3 * std::max(1.0, std::fabs(expected.number))) {
            std::ostringstream out;
            out << m_file << ": " << what << " is " << actual << ", reference " << expected.number;
            m_differences.push_back(out.str());
        }
    }
    const std::vector<std::string>& differences() const { return m_differences; }

private:
    std::string m_file;
    std::vector<std::string> m_differences;
};

// Reads the saved settings from the file's artboard and needs the instance just for the time at
// which a new animation starts. Both must come from the same artboard, since index i is used on
// each.
void compareAnimations(Comparison& c, const std::string& at, const rive::Artboard& artboard,
                       rive::ArtboardInstance& instance, const ReferenceJson& expected) {
    // A wrong count is reported once here. The loop then stops at the shorter list, so the shared
    // entries are still compared and no index runs past either end. The other comparisons below
    // follow the same pattern.
    c.same(at + " animation count", artboard.animationCount(), expected.size());
    for (size_t i = 0; i < std::min(artboard.animationCount(), expected.size()); ++i) {
        const rive::LinearAnimation* animation = artboard.animation(i);
        const ReferenceJson& e = expected[i];
        const std::string an = at + " animation " + std::to_string(i);
        c.same(an + " name", animation->name(), e["name"].string);
        c.near(an + " fps", animation->fps(), e["fps"]);
        c.near(an + " duration", animation->duration(), e["duration"]);
        // The reference reports the whole timeline here, work area or not.
        const double seconds = animation->fps() == 0 ? 0.0 : double(animation->duration()) / animation->fps();
        // Duration is in frames, so 90 frames at 60 fps give 1.5 seconds. The cast to double keeps
        // the fraction, and an fps of 0 gives 0 instead of a division by zero.
        c.near(an + " durationSeconds", seconds, e["durationSeconds"]);
        c.near(an + " loop", static_cast<double>(animation->loop()), e["loop"]);
        c.near(an + " speed", animation->speed(), e["speed"]);
        c.near(an + " workStart", animation->workStart(), e["workStart"]);
        c.near(an + " workEnd", animation->workEnd(), e["workEnd"]);
        c.same(an + " enableWorkArea", animation->enableWorkArea(), e["enableWorkArea"].boolean);
        // animationAt makes a new animation that has not been advanced, so its time is still the
        // start time.
        c.near(an + " initialTime", instance.animationAt(i)->time(), e["initialTime"]);
    }
}

// Works on the saved state machines, without making instances, so the input values compared are
// the ones the file starts with.
void compareStateMachines(Comparison& c, const std::string& at, const rive::Artboard& artboard,
                          const ReferenceJson& expected) {
    c.same(at + " state machine count", artboard.stateMachineCount(), expected.size());
    for (size_t i = 0; i < std::min(artboard.stateMachineCount(), expected.size()); ++i) {
        const rive::StateMachine* machine = artboard.stateMachine(i);
        const ReferenceJson& e = expected[i];
        const std::string sm = at + " state machine " + std::to_string(i);
        c.same(sm + " name", machine->name(), e["name"].string);
        const ReferenceJson& inputs = e["inputs"];
        // The machine's input list can hold null entries, which the reference does not count.
        // Dropping them first lines up the positions: inputs A, null, B are compared as A with
        // entry 0 and B with entry 1.
        std::vector<const rive::StateMachineInput*> present;
        for (size_t k = 0; k < machine->inputCount(); ++k) {
            if (machine->input(k) != nullptr) {
                present.push_back(machine->input(k));
            }
        }
        c.same(sm + " input count", present.size(), inputs.size());
        for (size_t k = 0; k < std::min(present.size(), inputs.size()); ++k) {
            const rive::StateMachineInput* input = present[k];
            const ReferenceJson& ei = inputs[k];
            const std::string in = sm + " input " + std::to_string(k);
            c.same(in + " name", input->name(), ei["name"].string);
            if (input->is<rive::StateMachineBool>()) {
                c.same(in + " type", std::string("bool"), ei["type"].string);
                c.same(in + " value", input->as<rive::StateMachineBool>()->value(), ei["value"].boolean);
            } else if (input->is<rive::StateMachineNumber>()) {
                c.same(in + " type", std::string("number"), ei["type"].string);
                c.near(in + " value", input->as<rive::StateMachineNumber>()->value(), ei["value"]);
            } else {
                // An input that is neither a bool nor a number is taken for a trigger, which has
                // no value to compare.
                c.same(in + " type", std::string("trigger"), ei["type"].string);
            }
        }
    }
}

void compareEvents(Comparison& c, const std::string& at, const rive::Artboard& artboard,
                   const ReferenceJson& expected) {
    // The search also returns types derived from Event, such as the OpenUrlEvent handled at the
    // end of the loop. Events are paired with the reference by position, so the order of the
    // result matters.
    const std::vector<rive::Event*> events = artboard.find<rive::Event>();
    c.same(at + " event count", events.size(), expected.size());
    for (size_t i = 0; i < std::min(events.size(), expected.size()); ++i) {
        const rive::Event* event = events[i];
        const ReferenceJson& e = expected[i];
        const std::string ev = at + " event " + std::to_string(i);
        c.same(ev + " name", event->name(), e["name"].string);
        c.near(ev + " type", event->coreType(), e["type"]);
        const ReferenceJson& payload = e["properties"];
        // Counts the children that were compared. Lookups below go from child to reference, so a
        // property that exists just in the reference would go unnoticed without the count check
        // after the loop.
        size_t payloadCount = 0;
        for (const rive::Component* child : event->children()) {
            if (child->name().empty()) {
                continue; // the reference keys its payload by name
            }
            const std::string key = ev + " property " + child->name();
            // Looked up by name, so the order of the children does not matter.
            const ReferenceJson& value = payload[child->name()];
            if (child->is<rive::CustomPropertyNumber>()) {
                c.near(key, child->as<rive::CustomPropertyNumber>()->propertyValue(), value);
            } else if (child->is<rive::CustomPropertyString>()) {
                c.same(key, child->as<rive::CustomPropertyString>()->propertyValue(), value.string);
            } else if (child->is<rive::CustomPropertyBoolean>()) {
                c.same(key, child->as<rive::CustomPropertyBoolean>()->propertyValue(), value.boolean);
            } else {
                // Children that are not a number, string or boolean property are no part of the
                // payload, so they skip the counter too.
                continue;
            }
            ++payloadCount;
        }
        c.same(ev + " property count", payloadCount, payload.size());
        if (event->is<rive::OpenUrlEvent>()) {
            c.same(ev + " url", event->as<rive::OpenUrlEvent>()->url(), e["url"].string);
            c.same(ev + " target", std::string(event->as<rive::OpenUrlEvent>()->targetName()),
                   e["target"].string);
        }
    }
}

// Values of the default instance, where the reference prints them as plain values.
void compareDefaultValues(Comparison& c, const std::string& vm, const rive::File& file,
                          const rive::ViewModel& model, const ReferenceJson& expected) {
    // The instance owns the values read below, so this reference has to be held until the loop
    // ends.
    rive::rcp<rive::ViewModelInstance> instance = file.createViewModelInstance(&model);
    if (!instance) {
        c.same(vm + " default instance", std::string("none"), std::string("made"));
        return;
    }
    // Goes through the model's properties rather than the instance's values, so a property for
    // which the instance has no value is reported instead of being passed over.
    for (const rive::ViewModelProperty* property : model.properties()) {
        const std::string key = vm + " default " + property->name();
        const ReferenceJson& e = expected[property->name()];
        const rive::ViewModelInstanceValue* value = instance->propertyValue(property->name());
        if (value == nullptr) {
            c.same(key, std::string("no value"), std::string("a value"));
            continue;
        }
        // Picks the comparison by the type of the value. Types without a branch, such as lists and
        // triggers, are passed over without a difference.
        if (value->is<rive::ViewModelInstanceNumber>()) {
            c.near(key, value->as<rive::ViewModelInstanceNumber>()->propertyValue(), e);
        } else if (value->is<rive::ViewModelInstanceString>()) {
            c.same(key, value->as<rive::ViewModelInstanceString>()->propertyValue(), e.string);
        } else if (value->is<rive::ViewModelInstanceBoolean>()) {
            c.same(key, value->as<rive::ViewModelInstanceBoolean>()->propertyValue(), e.boolean);
        } else if (value->is<rive::ViewModelInstanceColor>()) {
            // The text needs 10 bytes: the #, eight hex digits and the closing zero. Padding keeps
            // leading zeros, so 0x000000FF becomes #000000FF.
            char text[16];
            std::snprintf(text, sizeof(text), "#%08" PRIX32, value->as<rive::ViewModelInstanceColor>()->propertyValue());
            c.same(key, std::string(text), e.string);
        } else if (value->is<rive::ViewModelInstanceEnum>() && property->is<rive::ViewModelPropertyEnumCustom>()) {
            // The enum id is an index into the file's enum list and comes from the file, so it is
            // checked against the list size before use. An id out of range leaves dataEnum null.
            const uint32_t enumId = property->as<rive::ViewModelPropertyEnumCustom>()->enumId();
            const rive::DataEnum* dataEnum = enumId < file.enums().size() ? file.enums()[enumId] : nullptr;
            // The reference names enum values by their keys.
            const uint32_t index = value->as<rive::ViewModelInstanceEnum>()->propertyValue();
            // A missing enum or an index past its values compares as an empty key, so it shows up
            // as a difference when the reference names a key.
            c.same(key,
                   dataEnum != nullptr && index < dataEnum->values().size() ? dataEnum->values()[index]->key()
                                                                            : std::string(),
                   e.string);
        } else if (property->is<rive::ViewModelPropertyViewModel>()) {
            // Compares just the name of the view model the property refers to; the values inside
            // the nested instance are not followed.
            const rive::ViewModel* referenced =
                file.viewModel(property->as<rive::ViewModelPropertyViewModel>()->viewModelReferenceId());
            c.same(key, referenced != nullptr ? referenced->name() : std::string("(none)"), e["viewModel"].string);
        }
    }
}

void compareViewModels(Comparison& c, const rive::File& file, const ReferenceJson& expected) {
    c.same("view model count", file.viewModelCount(), expected.size());
    for (size_t i = 0; i < std::min(file.viewModelCount(), expected.size()); ++i) {
        const rive::ViewModelRuntime* model = file.viewModelRuntime(i);
        const ReferenceJson& e = expected[i];
        const std::string vm = "view model " + std::to_string(i);
        c.same(vm + " name", model->name(), e["name"].string);
        // Properties are paired by position, so the same properties in another order count as
        // differences.
        const std::vector<rive::PropertyData> properties = model->properties();
        c.same(vm + " property count", properties.size(), e["properties"].size());
        for (size_t k = 0; k < std::min(properties.size(), e["properties"].size()); ++k) {
            c.same(vm + " property name", properties[k].name, e["properties"][k]["name"].string);
            c.same(vm + " property type", std::string(dataTypeName(properties[k].type)),
                   e["properties"][k]["type"].string);
        }
        c.near(vm + " instance count", static_cast<double>(model->instanceCount()), e["instanceCount"]);
        compareDefaultValues(c, vm, file, *model->viewModel(), e["defaultInstanceValues"]);
        // The names have no size check of their own: the instance count is compared just above,
        // and this loop covers the names both sides have.
        const std::vector<std::string> names = model->instanceNames();
        for (size_t k = 0; k < std::min(names.size(), e["instanceNames"].size()); ++k) {
            c.same(vm + " instance name", names[k], e["instanceNames"][k].string);
        }
    }
}

// Imports one file and returns its differences; an empty result means it matches. The stem is used
// just to label the messages. Artboards come first, then assets, then view models, and a mismatch
// in one part does not stop the next.
std::vector<std::string> compareFile(const std::string& stem, const std::vector<unsigned char>& bytes,
                                     const ReferenceJson& golden) {
    Comparison c(stem);
    // Declared before the file, so it is destroyed after it and the pointer handed to the import
    // stays valid for the file's whole life.
    rive::NoOpFactory factory;
    auto loader = rive::make_rcp<RecordingLoader>();
    // Starts as a failure value. If the import returned no file and left the result untouched, the
    // comparison with 0 (success) below would still record a difference.
    rive::ImportResult result = rive::ImportResult::malformed;
    rive::rcp<rive::File> file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()),
                                                    &factory, &result, loader);
    if (!file) {
        // The cast is needed because the message prints the value, and the enum has no stream
        // operator.
        c.same("import result", static_cast<int>(result), 0);
        return c.differences();
    }
    c.near("artboard count", static_cast<double>(file->artboardCount()), golden["artboardCount"]);
    if (file->artboard() != nullptr) {
        c.same("default artboard", file->artboard()->name(), golden["defaultArtboard"].string);
    }
    const ReferenceJson& artboards = golden["artboards"];
    for (size_t i = 0; i < std::min(file->artboardCount(), artboards.size()); ++i) {
        const rive::Artboard* artboard = file->artboard(i);
        const ReferenceJson& e = artboards[i];
        const std::string at = "artboard " + std::to_string(i);
        c.same(at + " name", artboard->name(), e["name"].string);
        c.near(at + " width", artboard->width(), e["width"]);
        c.near(at + " height", artboard->height(), e["height"]);
        const rive::ViewModelRuntime* model = file->defaultArtboardViewModel(artboard);
        // Both sides turn "no view model" into the same text, so a null model matches a null in
        // the reference, and a null on one side alone is printed readably.
        c.same(at + " default view model", model != nullptr ? model->name() : std::string("(none)"),
               e["defaultViewModel"].isNull() ? std::string("(none)") : e["defaultViewModel"].string);
        // A fresh instance for each artboard, so that the animation start times are read from an
        // instance nothing has advanced.
        std::unique_ptr<rive::ArtboardInstance> instance = file->artboardAt(i);
        if (instance == nullptr) {
            c.same(at + " instance", std::string("none"), std::string("made"));
            // Skips the animations, state machines and events of this artboard, then goes on with
            // the next one.
            continue;
        }
        compareAnimations(c, at, *artboard, *instance, e["animations"]);
        compareStateMachines(c, at, *artboard, e["stateMachines"]);
        compareEvents(c, at, *artboard, e["events"]);
    }
    // The reference lists assets as its loader saw them (manifests too); the
    // file's asset list is the one referencers index, without manifests.
    const ReferenceJson& assets = golden["assets"];
    // Borrows the loader's list. The asset pointers in it stay valid because the file is held
    // until the function returns.
    const std::vector<const rive::FileAsset*>& fileAssets = loader->order;
    std::vector<const rive::FileAsset*> indexed;
    for (const rive::FileAsset* asset : fileAssets) {
        // Core type 642 is offered to the loader but is missing from the file's own list, so it is
        // left out before the two are compared.
        if (asset->coreType() != 642) {
            indexed.push_back(asset);
        }
    }
    // Compares the pointers themselves, so the same assets must appear in the same order, not just
    // equal names. A vector cannot be printed, so the result of the comparison is passed on, and a
    // mismatch reads as 0 against 1.
    c.same("indexed assets", indexed == std::vector<const rive::FileAsset*>(file->assets().begin(), file->assets().end()), true);
    // Uses the unfiltered list, since the reference counts what its loader was offered.
    c.same("asset count", fileAssets.size(), assets.size());
    for (size_t i = 0; i < std::min(fileAssets.size(), assets.size()); ++i) {
        const rive::FileAsset* asset = fileAssets[i];
        const ReferenceJson& e = assets[i];
        const std::string as = "asset " + std::to_string(i);
        c.same(as + " name", asset->name(), e["name"].string);
        c.same(as + " type", assetTypeName(*asset), e["type"].string);
        c.same(as + " uniqueFilename", asset->uniqueFilename(), e["uniqueFilename"].string);
        c.same(as + " cdnUuid", asset->cdnUuidStr(), e["cdnUuid"].string);
        // The entry is known to exist, because the loader fills the map and the order list in the
        // same call.
        c.near(as + " inBandBytes", static_cast<double>(loader->inBandSizes[asset]), e["inBandBytes"]);
        // Checked against the size the loader saw and not against the reference, so it shows
        // whether the import stored the bytes in full, whatever the reference says.
        c.same(as + " kept bytes", asset->contents().size(), loader->inBandSizes[asset]);
    }
    compareViewModels(c, *file, golden["viewModels"]);
    return c.differences();
}

TEST(CorpusImport, EveryFileMatchesTheReferenceMetadata) {
    KELVARA_REQUIRE_CORPUS();
    const auto files = kelvara::test::corpusRivFiles();
    // Without this, an empty corpus would end in 0 matched of 0 compared and pass.
    ASSERT_FALSE(files.empty());
    size_t matched = 0;
    size_t compared = 0;
    std::vector<std::string> differences;
    for (const auto& path : files) {
        // The reference data mirrors the corpus folders, so unit/ball_test.riv is compared with
        // unit/ball_test.json below the golden directory.
        const auto rel = std::filesystem::relative(path, kelvara::test::corpusRivDir());
        auto goldenPath = kelvara::test::corpusGoldenDir() / rel;
        goldenPath.replace_extension(".json");
        std::ifstream in(goldenPath);
        if (!in) {
            continue; // no reference data for this file
        }
        std::stringstream text;
        text << in.rdbuf();
        ReferenceJson golden;
        // Reference data that cannot be parsed ends the whole test, as there is nothing to compare
        // the file with.
        ASSERT_TRUE(kelvara::test::parseReferenceJson(text.str(), golden)) << goldenPath;
        ++compared;
        if (golden["status"].string != "ok") {
            continue; // the reference itself failed on it
        }
        const std::vector<std::string> found = compareFile(rel.string(), kelvara::test::readFileBytes(path), golden);
        if (found.empty()) {
            ++matched;
        }
        differences.insert(differences.end(), found.begin(), found.end());
    }
    std::ostringstream summary;
    summary << "corpus: " << matched << " / " << compared << " files match the reference";
    // Caps the printed list at 400 lines. The verdict does not depend on the cap, since it uses
    // the counts. The explicit size_t is needed because the two arguments of min have different
    // types.
    for (size_t i = 0; i < std::min<size_t>(differences.size(), 400); ++i) {
        summary << "\n  " << differences[i];
    }
    // Printed on success as well, so the log shows how many files were compared.
    std::cout << summary.str() << std::endl;
    EXPECT_EQ(matched, compared) << summary.str();
}

// The name is relative to the corpus directory. Callers check the returned pointer before they use
// the file.
rive::rcp<rive::File> importCorpusFile(const char* name) {
    const auto bytes = kelvara::test::readFileBytes(kelvara::test::corpusRivDir() / name);
    return kelvara::test::importBytes(bytes);
}

// Which artboards each artboard nests, by name, in object order.
std::vector<std::pair<std::string, std::string>> nesting(const rive::File& file) {
    // Holds one pair per nested artboard, holder first. An artboard that nests the same one three
    // times gives three equal pairs, which the planets check below relies on.
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = 0; i < file.artboardCount(); ++i) {
        for (const rive::NestedArtboard* nested : file.artboard(i)->nestedArtboards()) {
            // A nested artboard without a source still adds a pair, so the number of pairs equals
            // the number of nested artboards.
            pairs.emplace_back(file.artboard(i)->name(),
                               nested->sourceArtboard() != nullptr ? nested->sourceArtboard()->name() : "(none)");
        }
    }
    return pairs;
}

TEST(CorpusImport, NestedArtboardsOfRealFiles) {
    KELVARA_REQUIRE_CORPUS();
    rive::rcp<rive::File> ball = importCorpusFile("unit/ball_test.riv");
    ASSERT_TRUE(ball);
    const auto ballPairs = nesting(*ball);
    ASSERT_EQ(ballPairs.size(), 2u);
    // The expected links are given by index: artboard 0 nests artboard 2, and artboard 3 nests
    // artboard 1. The names are read from the file itself, so they need not be repeated here.
    EXPECT_EQ(ballPairs[0].first, ball->artboard(size_t(0))->name());
    EXPECT_EQ(ballPairs[0].second, ball->artboard(size_t(2))->name());
    EXPECT_EQ(ballPairs[1].first, ball->artboard(size_t(3))->name());
    EXPECT_EQ(ballPairs[1].second, ball->artboard(size_t(1))->name());

    rive::rcp<rive::File> planets = importCorpusFile("artwork/planets.riv");
    ASSERT_TRUE(planets);
    size_t rovers = 0;
    for (const auto& pair : nesting(*planets)) {
        // The conditional is evaluated before the addition, so a matching pair adds 1 and another
        // pair adds 0. Other nestings in the file do not affect the result.
        rovers += pair.first == "Mars" && pair.second == "Rover Anim" ? 1 : 0;
    }
    EXPECT_EQ(rovers, 3u);
}

// Nested artboards link to file artboards by index, in every instance.
TEST(CorpusImport, NestedArtboardsLinkToTheirArtboards) {
    KELVARA_REQUIRE_CORPUS();
    const auto bytes = kelvara::test::readFileBytes(kelvara::test::corpusRivDir() / "artwork" / "car_demo.riv");
    rive::rcp<rive::File> file = kelvara::test::importBytes(bytes);
    ASSERT_TRUE(file);
    size_t nestedCount = 0;
    for (size_t i = 0; i < file->artboardCount(); ++i) {
        for (const rive::NestedArtboard* nested : file->artboard(i)->nestedArtboards()) {
            ++nestedCount;
            ASSERT_NE(nested->sourceArtboard(), nullptr);
            // The ids in this file lie between 1 and 3, so artboard 0, which is instanced below,
            // is not itself nested.
            EXPECT_GE(nested->artboardId(), 1u);
            EXPECT_LE(nested->artboardId(), 3u);
            EXPECT_EQ(nested->artboardInstance(), nullptr) << "sources hold no instances";
        }
    }
    // Proves that the checks in the loops above ran, since they would pass unseen if no nested
    // artboards were found.
    EXPECT_EQ(nestedCount, 9u);
    // Declared after the file and so destroyed before it, which keeps the source artboards
    // compared below valid for as long as the instance exists.
    std::unique_ptr<rive::ArtboardInstance> instance = file->artboardAt(0);
    ASSERT_NE(instance, nullptr);
    for (const rive::NestedArtboard* nested : instance->nestedArtboards()) {
        ASSERT_NE(nested->artboardInstance(), nullptr);
        // Both sides must be the same object, the file's own artboard; a copy with equal contents
        // would fail.
        EXPECT_EQ(nested->artboardInstance()->source(), nested->sourceArtboard());
        EXPECT_FALSE(nested->artboardInstance()->frameOrigin());
    }
}

} // namespace
