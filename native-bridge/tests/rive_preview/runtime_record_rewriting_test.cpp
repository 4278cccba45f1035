/*
 * Covers the small helpers around runtime records: name lookup, replacing a record in a list,
 * copying raw bytes to a writer and translating ids through a map. The tests are independent and
 * build their records by hand instead of parsing a stream. Several of them check that a failed or
 * empty operation leaves the caller's data as it was.
 */
#include "rive_preview/pipeline/riv_reader.hpp"
#include "rive_preview/runtime_stream/runtime_defs.hpp"
#include "rive_preview/runtime_stream/runtime_record_patcher.hpp"
#include "rive_preview/runtime_stream/runtime_record_writer.hpp"
#include "rive_preview/runtime_stream/runtime_reference_remapper.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

namespace {

// Sets only the id used for matching and the type key that tells records apart afterwards.
RuntimeRecord recordWith(std::uint64_t runtimeId, std::uint64_t typeKey) {
    RuntimeRecord record;
    record.runtimeId = runtimeId;
    record.typeKey = typeKey;
    return record;
}

} // namespace

// Unknown property keys fall back to a generic name with the number in it. Class names take that
// form here even for 31.
TEST(RuntimeDefs, Names) {
    const RuntimeDefs defs;
    EXPECT_EQ(defs.className(0), "type:0");
    EXPECT_EQ(defs.className(31), "type:31");
    EXPECT_EQ(defs.propertyName(18), "WorldTransformComponent.opacity");
    EXPECT_EQ(defs.propertyName(19), "property:19");
}

TEST(RivReader, OnlyReportsItIsNotBuilt) {
    Diagnostics d;
    // The path need not exist, since the reader only fills in path and kind and adds one warning.
    const EvidenceModel model = RivReader().readEvidence("/no/such/file.riv", d);
    EXPECT_EQ(model.sourcePath, "/no/such/file.riv");
    EXPECT_EQ(model.fileKind, FileKind::riv);
    EXPECT_FALSE(model.hasResources() || model.hasArtboards() || model.hasAnimations());
    ASSERT_EQ(d.entries().size(), 1u);
    EXPECT_EQ(d.entries()[0].severity, DiagnosticSeverity::warning);
    EXPECT_EQ(d.entries()[0].code, "riv_reader.not_implemented");
    EXPECT_EQ(d.entries()[0].message, "riv evidence reader is not implemented yet");
}

TEST(RuntimeRecordPatcher, ReplacesFirstMatchOnly) {
    const RuntimeRecordPatcher patcher;
    std::vector<RuntimeRecord> empty;
    Diagnostics d;
    EXPECT_FALSE(patcher.replaceRecord(empty, 0, recordWith(1, 2), d));
    EXPECT_TRUE(empty.empty());
    ASSERT_EQ(d.entries().size(), 1u);
    EXPECT_EQ(d.entries()[0].code, "runtime_record_patcher.missing_record");
    EXPECT_EQ(d.entries()[0].message, "target runtime record was not found");

    std::vector<RuntimeRecord> records{recordWith(0, 1), recordWith(3, 2), recordWith(3, 4)};
    Diagnostics ok;
    // Two records carry id 3. Only the one at index 1 may change, so the record at index 2 keeps
    // type key 4.
    ASSERT_TRUE(patcher.replaceRecord(records, 3, recordWith(9, 7), ok));
    EXPECT_EQ(records[1].typeKey, 7u);
    EXPECT_EQ(records[1].runtimeId, 9u); // the replacement's own id comes along
    EXPECT_EQ(records[2].typeKey, 4u);
    EXPECT_TRUE(ok.entries().empty());

    // Replacing with an element of the same list is safe.
    ASSERT_TRUE(patcher.replaceRecord(records, 0, records[2], ok));
    EXPECT_EQ(records[0].typeKey, 4u);
}

TEST(RuntimeRecordWriter, WritesRawBytesUnchanged) {
    ByteWriter writer;
    writer.writeU8(0xAA);
    RuntimeRecord record;
    RuntimeRecordWriter().writeRawRecord(writer, record);
    // A record without raw bytes adds nothing, so the offset stays behind the 0xAA already
    // written.
    EXPECT_EQ(writer.offset(), 1u);
    record.rawBytes = {2, 4, 3, 'a', 'b', 'c', 0};
    RuntimeRecordWriter().writeRawRecord(writer, record);
    EXPECT_EQ(writer.bytes(), (std::vector<std::uint8_t>{0xAA, 2, 4, 3, 'a', 'b', 'c', 0}));
}

TEST(RuntimeReferenceRemapper, LooksUpSourceIds) {
    IdMap map;
    map.put(5, 9);
    // A nonzero start value shows that a failed lookup leaves the output untouched rather than
    // clearing it.
    std::uint64_t out = 123;
    const RuntimeReferenceRemapper remapper;
    EXPECT_FALSE(remapper.remapId(map, 6, out));
    EXPECT_EQ(out, 123u);
    EXPECT_TRUE(remapper.remapId(map, 5, out));
    EXPECT_EQ(out, 9u);
}
