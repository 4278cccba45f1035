// The preview entry's promise that the host always receives JSON: exceptions
// that escape the pipeline become a failed result.
#include "preview/preview_entry.hpp"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

using namespace kelvara::bridge;

using quorlin::rive_preview::PreviewResult;

namespace {

// The message goes in unescaped, so it must hold no quotes or backslashes. The tests compare the
// whole string, which fixes member order and the empty fields as well as the single error
// diagnostic.
std::string failedJson(const std::string& message) {
    return "{\"ok\":false,\"outputPath\":\"\",\"rawfilePath\":\"\",\"reportPath\":\"\",\"classificationCode\":\"\","
           "\"classificationStatus\":\"\",\"classificationReason\":\"\",\"outputSha256\":\"\",\"rawfileSha256\":\"\","
           "\"diagnostics\":[{\"severity\":\"error\",\"code\":\"rev_preview.pipeline_exception\",\"message\":\"" +
           message + "\"}]}";
}

} // namespace

TEST(PreviewEntry, EscapedExceptionsBecomeAFailedResult) {
    // The expected text is what() of the standard library in use; the C++ standard leaves that
    // wording to the implementation.
    EXPECT_EQ(previewResultJson([]() -> PreviewResult { throw std::bad_alloc(); }), failedJson("std::bad_alloc"));
    EXPECT_EQ(previewResultJson([]() -> PreviewResult { throw std::invalid_argument("stoull"); }),
              failedJson("stoull"));
    // An int has no what() to read, so a fixed message stands in for it.
    EXPECT_EQ(previewResultJson([]() -> PreviewResult { throw 7; }), failedJson("unknown native exception"));
}

TEST(PreviewEntry, ResultIsWrittenAsItIs) {
    PreviewResult result;
    result.ok = true;
    result.outputPath = "out.riv";
    result.diagnostics.info("riv_writer.phase_succeeded", "write phase succeeded: copy-template");
    const std::string json = previewResultJson([&] { return result; });
    // Searching backwards from position 0 can match only at the start, making this a prefix check.
    EXPECT_EQ(json.rfind("{\"ok\":true,\"outputPath\":\"out.riv\",", 0), 0u) << json;
    EXPECT_NE(json.find("\"code\":\"riv_writer.phase_succeeded\""), std::string::npos);
}
