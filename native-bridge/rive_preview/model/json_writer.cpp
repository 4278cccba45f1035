/*
 * Turns diagnostics, preview results and preview plans into JSON strings through a JsonStream.
 * Each public method opens one object, writes its members in a fixed order, closes it and takes
 * the finished text. The helpers write just a value, so their caller must have written the key, or
 * opened the array, they belong to. Nested arrays and objects have to be closed in the reverse
 * order of their opening.
 */
#include "rive_preview/model/json_writer.hpp"

#include "rive_preview/core/json_stream.hpp"

namespace quorlin::rive_preview {

namespace {

// An empty list still gives an empty array, so the key before it is not left without a value.
void writeStringArray(JsonStream& json, const std::vector<std::string>& values) {
    json.beginArray();
    for (const std::string& value : values)
        json.value(value);
    json.endArray();
}

// Writes the entries in the order in which diagnostics holds them; the severity goes out as its
// text form, not as a number.
void writeEntries(JsonStream& json, const Diagnostics& diagnostics) {
    json.beginArray();
    for (const Diagnostic& entry : diagnostics.entries()) {
        json.beginObject().member("severity", toString(entry.severity)).member("code", entry.code);
        json.member("message", entry.message).endObject();
    }
    json.endArray();
}

void writeCapability(JsonStream& json, const CapabilityResult& capability) {
    json.beginObject().member("name", capability.name).member("status", toString(capability.status));
    json.member("evidenceLevel", toString(capability.evidenceLevel)).member("fallback", toString(capability.fallback));
    json.key("dependencies");
    writeStringArray(json, capability.dependencies);
    json.key("reasons");
    writeStringArray(json, capability.reasons);
    json.endObject();
}

} // namespace

std::string JsonWriter::diagnosticsToJson(const Diagnostics& diagnostics) {
    JsonStream json(NonFiniteNumber::null);
    // The chain stops after the key on purpose: writeEntries supplies its array.
    json.beginObject().member("ok", diagnostics.ok()).key("diagnostics");
    writeEntries(json, diagnostics);
    json.endObject();
    return json.take();
}

std::string JsonWriter::previewResultToJson(const PreviewResult& result) {
    JsonStream json(NonFiniteNumber::null);
    json.beginObject().member("ok", result.ok);
    // Pairs each key with a pointer to its string, which spares copying them; the pointers stay
    // valid because result outlives the table. The order of the rows is the order in the JSON.
    const std::pair<const char*, const std::string*> strings[] = {
        {"outputPath", &result.outputPath},
        {"rawfilePath", &result.rawfilePath},
        {"reportPath", &result.reportPath},
        {"classificationCode", &result.classificationCode},
        {"classificationStatus", &result.classificationStatus},
        {"classificationReason", &result.classificationReason},
        {"outputSha256", &result.outputSha256},
        {"rawfileSha256", &result.rawfileSha256},
    };
    // Empty strings are passed on like the others, with no test that would skip them.
    for (const auto& [key, value] : strings)
        json.member(key, *value);
    json.key("diagnostics");
    writeEntries(json, result.diagnostics);
    json.endObject();
    return json.take();
}

std::string JsonWriter::previewPlanToJson(const PreviewPlan& plan) {
    JsonStream json(NonFiniteNumber::null);
    json.beginObject().member("allowWrite", plan.allowWrite);
    // Same scheme as in previewResultToJson: adding a path or classification string to the output
    // takes one new row here.
    const std::pair<const char*, const std::string*> strings[] = {
        {"sourcePath", &plan.sourcePath},
        {"templatePath", &plan.templatePath},
        {"outputPath", &plan.outputPath},
        {"rawfilePath", &plan.rawfilePath},
        {"reportPath", &plan.reportPath},
        {"classificationCode", &plan.classificationCode},
        {"classificationStatus", &plan.classificationStatus},
        {"classificationReason", &plan.classificationReason},
        {"expectedTemplateSha256", &plan.expectedTemplateSha256},
    };
    for (const auto& [key, value] : strings)
        json.member(key, *value);
    // Ends on an open key for the array of phases that follows.
    json.member("expectedResourceCount", plan.expectedResourceCount).key("writePhases");
    writeStringArray(json, plan.writePhases);
    json.key("capabilities").beginArray();
    for (const CapabilityResult& capability : plan.capabilities)
        writeCapability(json, capability);
    // Closes the capabilities array first, then the plan object.
    json.endArray().endObject();
    return json.take();
}

} // namespace quorlin::rive_preview
