/*
 * Pins the writers that inspect a source without producing output: the calls whose result is
 * checked must return false, and what they found is readable only from the Diagnostics passed in.
 * A scratch file's path goes through inputOf into the keyframe or mesh/skin writer, which parses
 * it, reports the parse and then adds its own entry with the counts. The message texts are
 * compared whole, so rewording one in a writer breaks these tests.
 */
#include "rive_preview/pipeline/keyframe_writer.hpp"
#include "rive_preview/pipeline/mesh_skin_writer.hpp"
#include "rive_preview/pipeline/proxy_ownership_writer.hpp"
#include "rive_preview/rev/rev_writer.hpp"

#include "preview_fixture.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;
using kelvara::test::Bytes;
using kelvara::test::codesOf;
using kelvara::test::ScratchDir;

namespace {

using Codes = std::vector<std::string>;

PreviewPlan planFor(const std::string& source) {
    PreviewPlan plan;
    plan.sourcePath = source;
    return plan;
}

// Records of the given type keys, each without properties.
Bytes recordsOf(std::initializer_list<int> typeKeys) {
    // A record here is its type key as a varint followed by a 0 byte, which closes the empty
    // property list. Without that byte the next type key would be read as a property.
    kelvara::test::RevFixture fixture;
    for (const int key : typeKeys) {
        fixture.varint(static_cast<std::uint64_t>(key)).raw({0});
    }
    return fixture.bytes();
}

} // namespace

TEST(ProbeOnlyWriters, UnreadableSourceGivesZeroCounts) {
    const ScratchDir scratch;
    const PreviewPlan plan = planFor(scratch.path("missing.rev"));
    Diagnostics d;
    // A failed read does not end the call early: the writer still adds its own entry after the
    // read error, with every count at 0. That fixed order is why the message is looked up at index
    // 1.
    EXPECT_FALSE(KeyframeWriter().writeKeyframes(kelvara::test::inputOf(plan.sourcePath), d));
    ASSERT_EQ(codesOf(d), (Codes{"file.read_failed", "keyframe_writer.probe_only"}));
    EXPECT_EQ(d.entries()[1].severity, DiagnosticSeverity::warning);
    EXPECT_EQ(d.entries()[1].message,
              "keyframe source probe: records=0 animations=0 keyedObjects=0 keyedProperties=0 keyFrames=0; writing "
              "is not enabled until animation ownership/isolation checks are migrated");
    Diagnostics m;
    EXPECT_FALSE(MeshSkinWriter().writeMeshSkinClosure(kelvara::test::inputOf(plan.sourcePath), m));
    EXPECT_EQ(m.entries()[1].message,
              "mesh/skin/tendon/weight source probe: records=0 mesh=0 vertices=0 skin=0 tendon=0 weight=0; writing "
              "is not enabled until ownership and layer order checks are migrated");
}

TEST(ProbeOnlyWriters, CountRecordsOfARevLikeSource) {
    const ScratchDir scratch;
    // These are 19 records. The keyframe writer sorts 1 + 1 + 1 + 6 = 9 of them into its groups
    // and the mesh/skin writer 1 + 2 + 1 + 1 + 2 = 7, yet both report records=19, because that
    // total includes types they have no group for.
    const Bytes body = recordsOf({23, 1, 31, 25, 26, 24, 28, 29, 30, 34, 37, 27, 109, 108, 111, 43, 44, 45, 45});
    const PreviewPlan plan = planFor(scratch.write("s.rev", kelvara::test::revLikeArt(body)));
    Diagnostics k;
    EXPECT_FALSE(KeyframeWriter().writeKeyframes(kelvara::test::inputOf(plan.sourcePath), k));
    ASSERT_EQ(codesOf(k), (Codes{"runtime_record_parser.rev_like_art_probe", "keyframe_writer.probe_only"}));
    EXPECT_EQ(k.entries()[1].message,
              "keyframe source probe: records=19 animations=1 keyedObjects=1 keyedProperties=1 keyFrames=6; writing "
              "is not enabled until animation ownership/isolation checks are migrated");
    Diagnostics m;
    EXPECT_FALSE(MeshSkinWriter().writeMeshSkinClosure(kelvara::test::inputOf(plan.sourcePath), m));
    EXPECT_EQ(m.entries().back().message,
              "mesh/skin/tendon/weight source probe: records=19 mesh=1 vertices=2 skin=1 tendon=1 weight=2; writing "
              "is not enabled until ownership and layer order checks are migrated");
}

TEST(ProbeOnlyWriters, RuntimeFileIsParsedAsARuntimeStream) {
    const ScratchDir scratch;
    Bytes riv = {'R', 'I', 'V', 'E', 7, 0, 1, 0};
    const Bytes records = recordsOf({23, 1, 31});
    // The records start right after the eight leading bytes. The total of 3 expected below shows
    // that those bytes are not counted as records.
    riv.insert(riv.end(), records.begin(), records.end());
    Diagnostics d;
    KeyframeWriter().writeKeyframes(kelvara::test::inputOf(scratch.write("a.riv", riv)), d);
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // exact code open.
    EXPECT_EQ(codesOf(d).front().rfind("runtime_record_parser.", 0), 0u);
    EXPECT_EQ(kelvara::test::findEntry(d, "runtime_record_parser.rev_like_art_probe"), nullptr);
    EXPECT_NE(d.entries().back().message.find("records=3 animations=1 "), std::string::npos);

    // Three bytes go to the rev-like parse whatever they are.
    Diagnostics shortFile;
    // The file is named .riv like the one above but takes the other parse, so the extension alone
    // does not decide. Its content stops before the fourth letter of RIVE.
    KeyframeWriter().writeKeyframes(kelvara::test::inputOf(scratch.write("b.riv", {'R', 'I', 'V'})), shortFile);
    EXPECT_NE(kelvara::test::findEntry(shortFile, "runtime_record_parser.not_rev_like_art"), nullptr);
}

TEST(ProbeOnlyWriters, StubsSupportNothing) {
    Diagnostics d;
    // A default plan with no source path is enough here, and the single entry shows that no read
    // is reported first.
    EXPECT_FALSE(ProxyOwnershipWriter().writeProxyOwnership(PreviewPlan{}, d));
    ASSERT_EQ(codesOf(d), Codes{"proxy_ownership_writer.not_implemented"});
    EXPECT_EQ(d.entries()[0].message, "proxy ownership writing is not implemented yet");
    EXPECT_FALSE(RevWriter().isSupported());
}
