/*
 * Each test feeds bytes to RevReader through a file on disk and checks what comes back, along with
 * the diagnostics collected on the way. RevFixture assembles the bytes, TempRevFile supplies a
 * path for them, and the helpers run either readDocument, which yields sections with string
 * attributes, or readEvidence, which yields resource and animation lists. The later tests swap the
 * small fixtures for corpus files and randomly damaged bytes, where the checks shrink to not
 * throwing and to the base sections being present. The logging test also changes Logger's static
 * settings and has to put them back.
 */
#include "rive_preview/rev/rev_reader.hpp"

#include "rive_preview/core/logger.hpp"
#include "rev_fixture_builder.hpp"
#include "support/corpus.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace quorlin::rive_preview;
using kelvara::test::RevFixture;
using kelvara::test::TempRevFile;

namespace {

std::vector<std::string> sectionNames(const RevDocument& document) {
    std::vector<std::string> names;
    for (const RevSection& section : document.sections) {
        names.push_back(section.name);
    }
    return names;
}

// Returns the first section with this name, or null when there is none. The pointer refers into
// the document's own vector, so the document must outlive it and its sections must not change
// meanwhile.
const RevSection* section(const RevDocument& document, const std::string& name) {
    for (const RevSection& s : document.sections) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

// The temporary file is a named local so that it stays alive until readDocument has returned.
RevDocument readBytes(const std::vector<std::uint8_t>& bytes, Diagnostics& diagnostics) {
    const TempRevFile file(bytes);
    return RevReader().readDocument(file.path(), diagnostics);
}

EvidenceModel evidenceOf(const std::vector<std::uint8_t>& bytes) {
    const TempRevFile file(bytes);
    Diagnostics diagnostics;
    return RevReader().readEvidence(file.path(), diagnostics);
}

// The order matters as well as the names: tests compare the whole list or go through it by index,
// and candidate sections are expected only after these five.
const std::vector<std::string> kBaseSections = {"header", "resources", "strings", "length-prefixed-strings",
                                                "focus-regions"};

} // namespace

TEST(RevReader, MissingFileGivesEmptyDocumentAndOneError) {
    const std::string path = (std::filesystem::temp_directory_path() / "kelvara_rev_missing" / "none.rev").string();
    Diagnostics diagnostics;
    const RevDocument document = RevReader().readDocument(path, diagnostics);
    EXPECT_EQ(document.path, path);
    EXPECT_EQ(document.fileKind, FileKind::unknown);
    EXPECT_EQ(document.fileSize, 0u);
    EXPECT_TRUE(document.sections.empty());
    // Fatal on a wrong count, because the next line indexes the first entry.
    ASSERT_EQ(diagnostics.entries().size(), 1u);
    EXPECT_EQ(diagnostics.entries()[0].code, "file.read_failed");

    // A second collector keeps the two reads apart, so the count of one below belongs to
    // readEvidence alone.
    Diagnostics evidenceDiagnostics;
    const EvidenceModel model = RevReader().readEvidence(path, evidenceDiagnostics);
    EXPECT_EQ(model.sourcePath, path);
    EXPECT_EQ(model.fileKind, FileKind::unknown);
    EXPECT_FALSE(model.hasResources());
    EXPECT_FALSE(model.hasAnimations());
    EXPECT_TRUE(model.resourceEvidence.empty());
    EXPECT_EQ(evidenceDiagnostics.entries().size(), 1u);
}

TEST(RevReader, EmptyFileHasTheFiveBaseSections) {
    Diagnostics diagnostics;
    // An empty file differs from a missing one: the sections are still produced, with their counts
    // given as the string "0".
    const RevDocument document = readBytes({}, diagnostics);
    EXPECT_EQ(sectionNames(document), kBaseSections);
    EXPECT_EQ(document.fileSize, 0u);
    EXPECT_EQ(document.fileKind, FileKind::unknown);
    EXPECT_EQ(section(document, "resources")->attributes.at("resourceCount"), "0");
    EXPECT_EQ(section(document, "strings")->attributes.at("stringCount"), "0");
    EXPECT_EQ(section(document, "length-prefixed-strings")->attributes.at("candidateCount"), "0");
    EXPECT_EQ(section(document, "focus-regions")->attributes.at("regionCount"), "0");
    // Only the header reader complains about an empty file.
    EXPECT_EQ(diagnostics.entries().size(), 2u);
}

TEST(RevReader, AnimationNamesBecomeEvidence) {
    // The prefix is written by hand here: 0x04 is the length of "Idle".
    const EvidenceModel one = evidenceOf(RevFixture().raw({0x04}).text("Idle").bytes());
    ASSERT_EQ(one.animationEvidence.size(), 1u);
    EXPECT_EQ(one.animationEvidence[0].name, "Idle");
    EXPECT_EQ(one.animationEvidence[0].reserved, 0u);
    EXPECT_EQ(one.animationEvidence[0].evidenceLevel, EvidenceLevel::inferred);
    EXPECT_EQ(one.animations, std::vector<std::string>{"Idle"});

    // Names keep their order in the file and repeats are not merged, so "Idle" is listed twice.
    const EvidenceModel twice =
        evidenceOf(RevFixture().name("Idle").fill(3).name("Timeline 1").fill(3).name("Idle").bytes());
    EXPECT_EQ(twice.animations, (std::vector<std::string>{"Idle", "Timeline 1", "Idle"}));

    // Neither a state machine name nor a bone name counts as animation evidence, even though both
    // are readable names.
    const EvidenceModel other = evidenceOf(RevFixture().name("State Machine 1").fill(2).name("L-bone").bytes());
    EXPECT_TRUE(other.animationEvidence.empty());
    EXPECT_FALSE(other.hasAnimations());
}

TEST(RevReader, EmbeddedResourcesBecomeEvidence) {
    const EvidenceModel model = evidenceOf(RevFixture().revHeader(1, 0, 0).fill(4).png1x1().fill(2).bytes());
    EXPECT_EQ(model.fileKind, FileKind::rev);
    ASSERT_EQ(model.resourceEvidence.size(), 1u);
    EXPECT_EQ(model.resourceEvidence[0].name, "png");
    EXPECT_EQ(model.resourceEvidence[0].kind, "png");
    // The size covers the image alone, without the header and filler around it.
    EXPECT_EQ(model.resourceEvidence[0].size, 67u);
    EXPECT_EQ(model.resourceEvidence[0].evidenceLevel, EvidenceLevel::verified);
    EXPECT_EQ(model.resources, std::vector<std::string>{"png"});

    // An incomplete PNG has an empty size attribute, read as 0.
    const EvidenceModel cut = evidenceOf(RevFixture().pngSignature().u32be(50).text("IDAT").fill(4).bytes());
    // The chunk announces 50 bytes of data but only 4 follow its type, so it runs past the end of
    // the file. The image is still reported as one resource.
    ASSERT_EQ(cut.resourceEvidence.size(), 1u);
    EXPECT_EQ(cut.resourceEvidence[0].size, 0u);
}

TEST(RevReader, SectionsComeInReadingOrder) {
    RevFixture fixture;
    // The 2000-byte fills split the content into separate groups: bone names, then three images,
    // then two keyed animation names with a state machine, then "Run" alone. The distance is what
    // makes "Run" a second animation candidate instead of part of the first.
    fixture.revHeader(1, 0, 7, "ARTBOARD").fill(20);
    fixture.keyedName(4, "L-bone 1").fill(4).keyedName(4, "R-Forearm").fill(3).name("Group 1");
    fixture.fill(2000).png1x1().fill(20).webpMinimal().fill(20).svg("<rect/>").fill(2000);
    fixture.keyedName(55, "Timeline 1").fill(4).keyedName(55, "Walk").fill(3).name("State Machine 1");
    fixture.fill(2000).keyedName(55, "Run").fill(100);

    Diagnostics diagnostics;
    const RevDocument document = readBytes(fixture.bytes(), diagnostics);
    EXPECT_TRUE(diagnostics.entries().empty());
    EXPECT_EQ(document.fileKind, FileKind::rev);
    EXPECT_EQ(document.fileSize, fixture.size());
    std::vector<std::string> expected = kBaseSections;
    // Skeleton candidates come before animation candidates, and each kind is numbered from 0.
    expected.insert(expected.end(), {"skeleton-candidate-0", "animation-candidate-0", "animation-candidate-1"});
    EXPECT_EQ(sectionNames(document), expected);

    EXPECT_EQ(section(document, "resources")->attributes.at("resourceCount"), "3");
    // One skeleton region plus two animation regions; the images add none.
    EXPECT_EQ(section(document, "focus-regions")->attributes.at("regionCount"), "3");
    const RevSection* skeleton = section(document, "skeleton-candidate-0");
    EXPECT_EQ(skeleton->title, "skeletonCandidateRegion");
    // "L-bone 1" and "R-Forearm" count, while "Group 1" in the same cluster does not. Both were
    // written with key 4, which the summary shows as #04, once for each kind of name.
    EXPECT_EQ(skeleton->attributes.at("relatedNameCount"), "2");
    EXPECT_EQ(skeleton->attributes.at("localPatternSummary"), "boneName#04=1;skeletonPartName#04=1");
    const RevSection* animation = section(document, "animation-candidate-0");
    EXPECT_EQ(animation->attributes.at("localCandidateCount"), "3");  // signal-only: the state machine too
    // Only "Timeline 1" and "Walk" are related names, so this is one less than the candidate count
    // above.
    EXPECT_EQ(animation->attributes.at("relatedNameCount"), "2");
    EXPECT_EQ(animation->attributes.at("signalRatio"), "1.000");
    EXPECT_GT(animation->startOffset, 0u);
    EXPECT_LE(animation->endOffset, fixture.size());
}

TEST(RevReader, DebugLineIsWrittenBeforeTheFileIsOpened) {
    const std::filesystem::path log = std::filesystem::temp_directory_path() / "kelvara_rev_reader_log.txt";
    // A log left by an earlier run could already contain the text searched for below.
    std::filesystem::remove(log);
    ASSERT_TRUE(Logger::setOutputFile(log.string()));
    Diagnostics diagnostics;
    RevReader().readDocument("/nonexistent/a.rev", diagnostics);  // at the default level: nothing
    Logger::setMinLevel(LogLevel::debug);
    // A different file name from the first call lets the log show which of the two reads wrote a
    // line.
    RevReader().readDocument("/nonexistent/b.rev", diagnostics);
    // The logger is shared by the whole process, so level and output are reset before later tests
    // run.
    Logger::setMinLevel(LogLevel::info);
    Logger::setOutputToStderr();

    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(log);
    EXPECT_EQ(text.str().find("a.rev"), std::string::npos);
    // The path does not exist, so the line cannot depend on the file being opened successfully.
    EXPECT_NE(text.str().find("[DEBUG] RevReader::readDocument - readDocument: /nonexistent/b.rev\n"),
              std::string::npos)
        << text.str();
}

// Not revision files, but the reader must take any bytes: diagnostics only.
TEST(RevReader, ReadsEveryCorpusFileWithoutThrowing) {
    KELVARA_REQUIRE_CORPUS();
    const auto files = kelvara::test::corpusRivFiles();
    // Without this, an empty list would let the loop pass with nothing read.
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        Diagnostics diagnostics;
        RevDocument document;
        ASSERT_NO_THROW(document = RevReader().readDocument(path.string(), diagnostics));
        EXPECT_EQ(document.fileSize, std::filesystem::file_size(path));
        // Fatal, since the loop below indexes the first five sections. More may follow them,
        // depending on the file.
        ASSERT_GE(document.sections.size(), kBaseSections.size());
        EXPECT_EQ(document.fileKind, FileKind::riv);
        for (std::size_t i = 0; i < kBaseSections.size(); ++i) {
            EXPECT_EQ(document.sections[i].name, kBaseSections[i]);
        }
        Diagnostics evidenceDiagnostics;
        EXPECT_NO_THROW(RevReader().readEvidence(path.string(), evidenceDiagnostics));
    }
}

TEST(RevReader, TakesMutatedBytes) {
    const auto base = RevFixture()
                          .revHeader(1, 0, 7)
                          .keyedName(4, "L-bone 1")
                          .png1x1()
                          .keyedName(55, "Idle")
                          .svg()
                          .webpMinimal()
                          .bytes();
    // The fixed seed repeats the same damage on each run, so the round number printed on failure
    // is enough to reproduce a case.
    std::mt19937 random(99);
    for (int round = 0; round < 40; ++round) {
        auto bytes = base;
        // Up to eight bytes change, as an index can be drawn twice or a byte replaced by its own
        // value.
        for (int k = 0; k < 8; ++k) {
            bytes[random() % bytes.size()] = std::uint8_t(random());
        }
        // The + 1 makes the full length possible as well as 0, so a round may cut nothing, cut
        // part or leave an empty file.
        bytes.resize(random() % (bytes.size() + 1));
        Diagnostics diagnostics;
        RevDocument document;
        ASSERT_NO_THROW(document = readBytes(bytes, diagnostics)) << round;
        // Holds for a round cut down to nothing too, because an empty file still gets the five
        // base sections.
        EXPECT_GE(document.sections.size(), kBaseSections.size());
    }
}
