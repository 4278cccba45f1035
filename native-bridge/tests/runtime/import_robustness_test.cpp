// Damaged real files: every prefix and scattered byte changes must import or
// fail cleanly, never crash or hang.
#include "import_helpers.hpp"
#include "support/corpus.hpp"

#include "rive/rive.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

// Damages a few real files by cutting them short or overwriting bytes, imports each result and
// then builds instances from whatever loaded. Either outcome is accepted, as long as the result
// code and the file pointer agree.
const char* const kFiles[] = {"unit/event_on_listener.riv", "unit/light_switch.riv", "artwork/car_demo.riv",
                              "unit/component_stateful_vm_instance.riv", "unit/hosted_image_file.riv"};

// Builds the instances and discards them, since damage that passed the import may first matter
// here. An artboard without an instance is skipped.
void exercise(const rive::rcp<rive::File>& file) {
    if (!file) {
        return;
    }
    for (size_t i = 0; i < file->artboardCount(); ++i) {
        std::unique_ptr<rive::ArtboardInstance> instance = file->artboardAt(i);
        if (instance != nullptr) {
            for (size_t k = 0; k < instance->animationCount(); ++k) {
                instance->animationAt(k);
            }
            for (size_t k = 0; k < instance->stateMachineCount(); ++k) {
                instance->stateMachineAt(k);
            }
        }
        file->createDefaultViewModelInstance(file->artboard(i));
    }
}

TEST(ImportRobustness, TruncatedFilesImportOrFailCleanly) {
    KELVARA_REQUIRE_CORPUS();
    for (const char* name : kFiles) {
        const auto whole = kelvara::test::readFileBytes(kelvara::test::corpusRivDir() / name);
        ASSERT_FALSE(whole.empty()) << name;
        // Spreads about 400 cuts over a file: 10000 bytes give a step of 25. Below 400 bytes the
        // division gives 0, and the minimum of 1 keeps the loop moving.
        const size_t step = std::max<size_t>(1, whole.size() / 400);
        for (size_t size = 0; size < whole.size(); size += step) {
            std::vector<uint8_t> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            rive::ImportResult result;
            rive::rcp<rive::File> file = kelvara::test::importBytes(prefix, &result);
            EXPECT_EQ(result == rive::ImportResult::success, static_cast<bool>(file)) << name << " cut at " << size;
            exercise(file);
        }
    }
}

TEST(ImportRobustness, CorruptedFilesImportOrFailCleanly) {
    KELVARA_REQUIRE_CORPUS();
    // The fixed seed makes failures repeatable. The sequence runs on across files, so reordering
    // the list changes the damage.
    std::mt19937 random(1234);
    for (const char* name : kFiles) {
        const auto whole = kelvara::test::readFileBytes(kelvara::test::corpusRivDir() / name);
        ASSERT_FALSE(whole.empty()) << name;
        for (int round = 0; round < 200; ++round) {
            // Starts again from the undamaged bytes, so changes do not pile up over the rounds.
            std::vector<uint8_t> bytes(whole.begin(), whole.end());
            for (int change = 0; change < 4; ++change) {
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            }
            rive::ImportResult result;
            rive::rcp<rive::File> file = kelvara::test::importBytes(bytes, &result);
            EXPECT_EQ(result == rive::ImportResult::success, static_cast<bool>(file)) << name;
            exercise(file);
        }
    }
}

} // namespace
