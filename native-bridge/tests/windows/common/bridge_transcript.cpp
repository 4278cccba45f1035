/*
 * Calls the bridge through its function pointers and turns each answer into text that can be
 * compared between platforms. A section name selects one of four runs: null and zero arguments,
 * queries over corpus files, inspection of generated and corpus files, and preview building. Each
 * run makes a bridge call and then passes the result to a Transcript, which prints it, adds the
 * exception taken from the environment and releases the environment's references. A call must
 * therefore be recorded before the next one is made, or its exception would land on the wrong
 * line. Values that may differ between runs or are too large to print, such as handles and byte
 * arrays, are reduced to a fixed word or to a size and hash.
 */
#include "bridge_transcript.hpp"

#include "rive_preview/rev_fixture_builder.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kelvara::test {

namespace {

namespace fs = std::filesystem;

// Gives exactly two lowercase digits and ignores bits above the low eight: 0x1f gives 1 from the
// high half and f from the low half, so "1f".
std::string hex2(unsigned value) {
    static const char digits[] = "0123456789abcdef";
    return {digits[(value >> 4) & 0xF], digits[value & 0xF]};
}

// Makes a string printable on one line of plain ASCII, whatever bytes it holds. A quote or
// backslash gets a backslash before it; control bytes and bytes from 0x7f up become \x and two
// digits. A line feed shows as \x0a, while the four typed characters \x0a show as \\x0a, so the
// two cannot be confused.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Reading as unsigned char makes the range tests below see 0 to 255 whether plain char is
    // signed on the platform or not.
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            out += "\\x" + hex2(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The 64-bit FNV-1a hash: each byte is XORed in before the multiplication, and swapping the two
// steps would give a different hash. The product wraps modulo 2^64, which is well defined for
// unsigned integers. Empty input returns the starting value cbf29ce484222325. It serves to spot
// differences, not to resist deliberate collisions.
std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Describes a file by size and hash in the same form as Transcript::bytes, or as "absent" when it
// cannot be opened. Binary mode matters on Windows, where text mode would translate line endings
// and change both figures.
std::string fileSummary(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "absent";
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The longest text is 20 digits for the size, 11 fixed characters and 16 hash digits, 47 in
    // all plus the terminator, so 64 is enough.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%zu bytes fnv %016llx", bytes.size(),
                  static_cast<unsigned long long>(fnv1a(bytes)));
    return buffer;
}

// Writes "label = value", or the JSON text on the following lines, then the
// exception the call left pending, if any.
class Transcript {
public:
    // Keeps a reference, so the environment must outlive the transcript. It must also be the one
    // whose env() the bridge calls use, since exceptions are taken from it.
    explicit Transcript(MinimalJniEnv& jni) : m_jni(jni) {}

    // The bridge call usually stands in the argument list of this method or of one that forwards
    // to it. It has therefore finished before the body runs, and its exception is there for
    // finishCall to collect.
    void value(const std::string& label, const std::string& shown) {
        m_out << label << " = " << shown;
        finishCall();
    }
    // For methods that return void: make the call first, then record it with this, so that an
    // exception from the call ends up on its own line.
    void none(const std::string& label) {
        m_out << label;
        finishCall();
    }
    void integer(const std::string& label, long long number) { value(label, std::to_string(number)); }
    // Nine significant digits are enough to tell any two different float values apart; 0.1f, for
    // instance, prints as 0.100000001.
    void real(const std::string& label, double number) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.9g", number);
        value(label, buffer);
    }
    void boolean(const std::string& label, jboolean flag) { value(label, flag ? "true" : "false"); }
    // Shows only whether the handle is zero, because its number may change from run to run.
    void handle(const std::string& label, jlong handle) { value(label, handle != 0 ? "handle" : "0"); }
    // A null reference prints as the bare word null and a string with that content as "null" in
    // quotes, so the two stay distinct. The text is copied out before value() reaches the release
    // of references.
    void string(const std::string& label, jstring text) {
        value(label, text == nullptr ? "null" : quoted(m_jni.stringOf(text)));
    }
    // The text goes out unescaped and starts on its own line, so line breaks inside it are kept
    // and a difference shows at the line where it occurs. An exception, if there is one, follows
    // directly after the last character.
    void json(const std::string& label, jstring text) {
        if (text == nullptr) {
            value(label, "null");
            return;
        }
        m_out << label << " =\n" << m_jni.stringOf(text);
        finishCall();
    }
    void strings(const std::string& label, jobjectArray array) {
        if (array == nullptr) {
            value(label, "null");
            return;
        }
        std::string shown = "[";
        // A length above 1 means that something already follows the opening bracket, so a comma is
        // due. Items a and b give ["a", "b"], and an empty array gives [].
        for (const std::string& item : m_jni.stringsOf(array))
            shown += (shown.size() > 1 ? ", " : "") + quoted(item);
        value(label, shown + "]");
    }
    // Prints the size and hash in place of the content, which keeps rendered frames and asset data
    // to one line each. A null array gives "null", and an empty one gives "0 bytes" with the
    // hash's starting value.
    void bytes(const std::string& label, jbyteArray array) {
        if (array == nullptr) {
            value(label, "null");
            return;
        }
        const std::vector<std::uint8_t> content = m_jni.bytesOf(array);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%zu bytes fnv %016llx", content.size(),
                      static_cast<unsigned long long>(fnv1a(content)));
        value(label, buffer);
    }
    // Writes a line that belongs to no bridge call, so it neither takes an exception nor releases
    // references.
    void note(const std::string& text) { m_out << text << "\n"; }

    std::string text() const { return m_out.str(); }

private:
    // Ends the record of one call. Any jstring or array the call returned must have been read by
    // now, because the environment's references are released here. For the same reason callers
    // make their argument strings anew with jni.string for each call instead of keeping one across
    // records.
    void finishCall() {
        const std::string exception = m_jni.takeException();
        if (!exception.empty())
            m_out << " ! " << exception;
        m_out << "\n";
        m_jni.releaseAll();
    }

    MinimalJniEnv& m_jni;
    std::ostringstream m_out;
};

// Builds a label from index arguments: "getSMInputName" with {0, -1, 2} gives "getSMInputName(0,
// -1, 2)". Callers leave out the file handle, whose value is not stable.
std::string call(const char* name, std::initializer_list<long long> arguments) {
    std::string label = name;
    label += "(";
    bool first = true;
    for (const long long argument : arguments) {
        label += (first ? "" : ", ") + std::to_string(argument);
        first = false;
    }
    return label + ")";
}

// Every corpus file as (relative name, path from the corpus folder string).
std::vector<std::pair<std::string, std::string>> corpusFiles(const TranscriptInputs& inputs) {
    std::vector<std::pair<std::string, std::string>> files;
    // Without a corpus the list is empty, so the loops over it record nothing. A folder that is
    // named but cannot be opened makes the iterator below throw.
    if (inputs.corpusRivDir.empty())
        return files;
    const fs::path root(inputs.corpusRivDir);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".riv") {
            // generic_string uses forward slashes on Windows too, so labels and sort order agree
            // between platforms.
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            // Joined by hand from the folder string as given, since entry.path() could bring in
            // the platform's own separator and the path is passed on to the library.
            files.emplace_back(relative, inputs.corpusRivDir + "/" + relative);
        }
    }
    // Directory iteration has no specified order; sorting by relative name gives each run the same
    // sequence.
    std::sort(files.begin(), files.end());
    return files;
}

// Goes through the whole method table in its order with zero handles, zero numbers and null
// references, and records what each method answers. The receiver object is null throughout, here
// and in the other sections. A method added to the table needs its line here by hand.
void failureValues(const BridgeMethods& b, MinimalJniEnv& jni, Transcript& t) {
    JNIEnv* e = jni.env();
    t.handle("createContext()", b.createContext(e, nullptr));
    // Void calls stand on a line before their record; the other way round, an exception would be
    // reported under the next label.
    b.destroyContext(e, nullptr, 0);
    t.none("destroyContext(0)");
    t.handle("loadFile(0, null)", b.loadFile(e, nullptr, 0, nullptr));
    t.handle("loadFileWithAssets(0, null, null, null)", b.loadFileWithAssets(e, nullptr, 0, nullptr, nullptr, nullptr));
    t.handle("loadFileForInspector(null)", b.loadFileForInspector(e, nullptr, nullptr));
    b.destroyFile(e, nullptr, 0);
    t.none("destroyFile(0)");
    t.strings("getAnimationNames(null)", b.getAnimationNames(e, nullptr, nullptr));
    t.bytes("renderFrame(0, 0, 0, 0)", b.renderFrame(e, nullptr, 0, 0, 0, 0));
    b.setAnimation(e, nullptr, 0, 0, 0);
    t.none("setAnimation(0, 0, 0)");
    b.setStateMachine(e, nullptr, 0, 0, 0);
    t.none("setStateMachine(0, 0, 0)");
    b.setAnimationSpeed(e, nullptr, 0, 0.0f);
    t.none("setAnimationSpeed(0, 0)");
    b.pauseAnimation(e, nullptr, 0);
    t.none("pauseAnimation(0)");
    b.resumeAnimation(e, nullptr, 0);
    t.none("resumeAnimation(0)");
    b.setSMInputBool(e, nullptr, 0, 0, nullptr, JNI_FALSE);
    t.none("setSMInputBool(0, 0, null, false)");
    b.setSMInputNumber(e, nullptr, 0, 0, nullptr, 0.0f);
    t.none("setSMInputNumber(0, 0, null, 0)");
    b.fireSMTrigger(e, nullptr, 0, 0, nullptr);
    t.none("fireSMTrigger(0, 0, null)");
    t.boolean("pointerDown(0, 0, 0)", b.pointerDown(e, nullptr, 0, 0.0f, 0.0f));
    t.boolean("pointerMove(0, 0, 0)", b.pointerMove(e, nullptr, 0, 0.0f, 0.0f));
    t.boolean("pointerUp(0, 0, 0)", b.pointerUp(e, nullptr, 0, 0.0f, 0.0f));
    t.boolean("setViewModelBool(0, null, false)", b.setViewModelBool(e, nullptr, 0, nullptr, JNI_FALSE));
    t.boolean("setViewModelNumber(0, null, 0)", b.setViewModelNumber(e, nullptr, 0, nullptr, 0.0f));
    t.boolean("setViewModelString(0, null, null)", b.setViewModelString(e, nullptr, 0, nullptr, nullptr));
    t.boolean("setViewModelColor(0, null, 0)", b.setViewModelColor(e, nullptr, 0, nullptr, 0));
    t.boolean("setViewModelEnum(0, null, null)", b.setViewModelEnum(e, nullptr, 0, nullptr, nullptr));
    t.boolean("fireViewModelTrigger(0, null)", b.fireViewModelTrigger(e, nullptr, 0, nullptr));
    t.string("getLastViewModelApplyError(0)", b.getLastViewModelApplyError(e, nullptr, 0));
    t.integer("getFileRuntimeVersion(0)", b.getFileRuntimeVersion(e, nullptr, 0));
    t.integer("getArtboardCount(0)", b.getArtboardCount(e, nullptr, 0));
    t.string("getArtboardName(0, 0)", b.getArtboardName(e, nullptr, 0, 0));
    t.real("getArtboardWidth(0, 0)", b.getArtboardWidth(e, nullptr, 0, 0));
    t.real("getArtboardHeight(0, 0)", b.getArtboardHeight(e, nullptr, 0, 0));
    t.boolean("isDefaultArtboard(0, 0)", b.isDefaultArtboard(e, nullptr, 0, 0));
    t.string("getDefaultViewModelName(0, 0)", b.getDefaultViewModelName(e, nullptr, 0, 0));
    t.integer("getDefaultViewModelPropertyCount(0, 0)", b.getDefaultViewModelPropertyCount(e, nullptr, 0, 0));
    t.string("getDefaultViewModelPropertyName(0, 0, 0)", b.getDefaultViewModelPropertyName(e, nullptr, 0, 0, 0));
    t.integer("getDefaultViewModelPropertyType(0, 0, 0)", b.getDefaultViewModelPropertyType(e, nullptr, 0, 0, 0));
    t.integer("getAnimationCount(0, 0)", b.getAnimationCount(e, nullptr, 0, 0));
    t.string("getAnimationName(0, 0, 0)", b.getAnimationName(e, nullptr, 0, 0, 0));
    t.real("getAnimationDuration(0, 0, 0)", b.getAnimationDuration(e, nullptr, 0, 0, 0));
    t.real("getAnimationFPS(0, 0, 0)", b.getAnimationFPS(e, nullptr, 0, 0, 0));
    t.integer("getAnimationLoop(0, 0, 0)", b.getAnimationLoop(e, nullptr, 0, 0, 0));
    t.integer("getStateMachineCount(0, 0)", b.getStateMachineCount(e, nullptr, 0, 0));
    t.string("getStateMachineName(0, 0, 0)", b.getStateMachineName(e, nullptr, 0, 0, 0));
    t.integer("getSMInputCount(0, 0, 0)", b.getSMInputCount(e, nullptr, 0, 0, 0));
    t.string("getSMInputName(0, 0, 0, 0)", b.getSMInputName(e, nullptr, 0, 0, 0, 0));
    t.integer("getSMInputType(0, 0, 0, 0)", b.getSMInputType(e, nullptr, 0, 0, 0, 0));
    t.boolean("getSMInputDefaultBool(0, 0, 0, 0)", b.getSMInputDefaultBool(e, nullptr, 0, 0, 0, 0));
    t.real("getSMInputDefaultNumber(0, 0, 0, 0)", b.getSMInputDefaultNumber(e, nullptr, 0, 0, 0, 0));
    t.integer("getEventCount(0, 0)", b.getEventCount(e, nullptr, 0, 0));
    t.string("getEventName(0, 0, 0, 0)", b.getEventName(e, nullptr, 0, 0, 0, 0));
    t.integer("getEventType(0, 0, 0, 0)", b.getEventType(e, nullptr, 0, 0, 0, 0));
    t.integer("getNestedArtboardCount(0, 0)", b.getNestedArtboardCount(e, nullptr, 0, 0));
    t.string("getNestedArtboardName(0, 0, 0)", b.getNestedArtboardName(e, nullptr, 0, 0, 0));
    t.string("getNestedArtboardSourceName(0, 0, 0)", b.getNestedArtboardSourceName(e, nullptr, 0, 0, 0));
    t.integer("getAssetCount(0)", b.getAssetCount(e, nullptr, 0));
    t.string("getAssetName(0, 0)", b.getAssetName(e, nullptr, 0, 0));
    t.integer("getAssetType(0, 0)", b.getAssetType(e, nullptr, 0, 0));
    // The one query in this run that takes neither a handle nor an index.
    t.integer("getAssetSizeBytes()", b.getAssetSizeBytes(e, nullptr));
    t.string("getAssetCdnUuid(0, 0)", b.getAssetCdnUuid(e, nullptr, 0, 0));
    t.string("getAssetCdnUrl(0, 0)", b.getAssetCdnUrl(e, nullptr, 0, 0));
    t.bytes("getAssetBytes(0, 0)", b.getAssetBytes(e, nullptr, 0, 0));
    // From here on the answers are JSON documents, recorded with json() so that a document would
    // keep its own lines.
    t.json("getStateMachineGraphJson(0, 0, 0)", b.getStateMachineGraphJson(e, nullptr, 0, 0, 0));
    t.json("debugPointerHitJson(0, 0, 0, 0, 0)", b.debugPointerHitJson(e, nullptr, 0, 0, 0, 0.0f, 0.0f));
    t.json("getSkeletonJson(0, 0, 0, 0)", b.getSkeletonJson(e, nullptr, 0, 0, 0, 0));
    t.json("getMeshOverlayJson(0, 0, 0, 0)", b.getMeshOverlayJson(e, nullptr, 0, 0, 0, 0));
    t.json("exportSkeletonMotionJson(null, 0, 0, 0, 0, null)",
           b.exportSkeletonMotionJson(e, nullptr, nullptr, 0, 0, 0.0f, 0.0f, nullptr));
    t.json("getDeepInspectJson(null)", b.getDeepInspectJson(e, nullptr, nullptr));
    t.json("buildRevPreviewJson(null, null, null, null)",
           b.buildRevPreviewJson(e, nullptr, nullptr, nullptr, nullptr, nullptr));
}

// Every content query over the file, each index range walked from -1 to one
// past its end so that the failure answers are compared too.
void contentQueries(const BridgeMethods& b, MinimalJniEnv& jni, Transcript& t, const std::string& path) {
    JNIEnv* e = jni.env();
    // The queries below share this one handle, and destroyFile ends its use after the asset loop.
    const jlong file = b.loadFileForInspector(e, nullptr, jni.string(path));
    t.handle("loadFileForInspector", file);
    if (file == 0)
        return;
    t.integer("getFileRuntimeVersion", b.getFileRuntimeVersion(e, nullptr, file));
    const jint artboards = b.getArtboardCount(e, nullptr, file);
    t.integer("getArtboardCount", artboards);
    // With 2 artboards this visits -1, 0, 1 and 2, so the first and last passes ask about
    // artboards that do not exist. The inner counts are queried on those passes as well.
    for (jint a = -1; a <= artboards; ++a) {
        t.string(call("getArtboardName", {a}), b.getArtboardName(e, nullptr, file, a));
        t.real(call("getArtboardWidth", {a}), b.getArtboardWidth(e, nullptr, file, a));
        t.real(call("getArtboardHeight", {a}), b.getArtboardHeight(e, nullptr, file, a));
        t.boolean(call("isDefaultArtboard", {a}), b.isDefaultArtboard(e, nullptr, file, a));
        t.string(call("getDefaultViewModelName", {a}), b.getDefaultViewModelName(e, nullptr, file, a));
        const jint properties = b.getDefaultViewModelPropertyCount(e, nullptr, file, a);
        t.integer(call("getDefaultViewModelPropertyCount", {a}), properties);
        // A count of 0 still gives two probes, -1 and 0, so the out-of-range answers are recorded
        // even for an artboard without properties.
        for (jint p = -1; p <= properties; ++p) {
            t.string(call("getDefaultViewModelPropertyName", {a, p}),
                     b.getDefaultViewModelPropertyName(e, nullptr, file, a, p));
            t.integer(call("getDefaultViewModelPropertyType", {a, p}),
                      b.getDefaultViewModelPropertyType(e, nullptr, file, a, p));
        }
        const jint animations = b.getAnimationCount(e, nullptr, file, a);
        t.integer(call("getAnimationCount", {a}), animations);
        for (jint i = -1; i <= animations; ++i) {
            t.string(call("getAnimationName", {a, i}), b.getAnimationName(e, nullptr, file, a, i));
            t.real(call("getAnimationDuration", {a, i}), b.getAnimationDuration(e, nullptr, file, a, i));
            t.real(call("getAnimationFPS", {a, i}), b.getAnimationFPS(e, nullptr, file, a, i));
            t.integer(call("getAnimationLoop", {a, i}), b.getAnimationLoop(e, nullptr, file, a, i));
        }
        const jint machines = b.getStateMachineCount(e, nullptr, file, a);
        t.integer(call("getStateMachineCount", {a}), machines);
        for (jint m = -1; m <= machines; ++m) {
            t.string(call("getStateMachineName", {a, m}), b.getStateMachineName(e, nullptr, file, a, m));
            t.json(call("getStateMachineGraphJson", {a, m}), b.getStateMachineGraphJson(e, nullptr, file, a, m));
            // Asked for out-of-range machines too; the answer both goes into the text and bounds
            // the loop below.
            const jint inputs = b.getSMInputCount(e, nullptr, file, a, m);
            t.integer(call("getSMInputCount", {a, m}), inputs);
            for (jint i = -1; i <= inputs; ++i) {
                t.string(call("getSMInputName", {a, m, i}), b.getSMInputName(e, nullptr, file, a, m, i));
                t.integer(call("getSMInputType", {a, m, i}), b.getSMInputType(e, nullptr, file, a, m, i));
                t.boolean(call("getSMInputDefaultBool", {a, m, i}), b.getSMInputDefaultBool(e, nullptr, file, a, m, i));
                t.real(call("getSMInputDefaultNumber", {a, m, i}),
                       b.getSMInputDefaultNumber(e, nullptr, file, a, m, i));
            }
        }
        const jint events = b.getEventCount(e, nullptr, file, a);
        t.integer(call("getEventCount", {a}), events);
        for (jint i = -1; i <= events; ++i) {
            // The middle index is fixed at 0 and left out of the label, so {a, i} names the
            // artboard and the event only.
            t.string(call("getEventName", {a, i}), b.getEventName(e, nullptr, file, a, 0, i));
            t.integer(call("getEventType", {a, i}), b.getEventType(e, nullptr, file, a, 0, i));
        }
        const jint nested = b.getNestedArtboardCount(e, nullptr, file, a);
        t.integer(call("getNestedArtboardCount", {a}), nested);
        for (jint i = -1; i <= nested; ++i) {
            t.string(call("getNestedArtboardName", {a, i}), b.getNestedArtboardName(e, nullptr, file, a, i));
            t.string(call("getNestedArtboardSourceName", {a, i}),
                     b.getNestedArtboardSourceName(e, nullptr, file, a, i));
        }
    }
    const jint assets = b.getAssetCount(e, nullptr, file);
    t.integer("getAssetCount", assets);
    for (jint i = -1; i <= assets; ++i) {
        t.string(call("getAssetName", {i}), b.getAssetName(e, nullptr, file, i));
        t.integer(call("getAssetType", {i}), b.getAssetType(e, nullptr, file, i));
        t.string(call("getAssetCdnUuid", {i}), b.getAssetCdnUuid(e, nullptr, file, i));
        t.string(call("getAssetCdnUrl", {i}), b.getAssetCdnUrl(e, nullptr, file, i));
        t.bytes(call("getAssetBytes", {i}), b.getAssetBytes(e, nullptr, file, i));
    }
    // Destroyed before the last two calls because those take the path and not the handle.
    b.destroyFile(e, nullptr, file);
    t.none("destroyFile");
    t.strings("getAnimationNames", b.getAnimationNames(e, nullptr, jni.string(path)));
    // The label shows the four numbers passed but neither the path nor the final string argument.
    t.json("exportSkeletonMotionJson(0, 0, 30, 1)",
           b.exportSkeletonMotionJson(e, nullptr, jni.string(path), 0, 0, 30.0f, 1.0f, jni.string("parity")));
}

using Bytes = std::vector<std::uint8_t>;

// Replaces an existing file, and creates an empty one when there are no bytes. Binary mode stops
// Windows from expanding 0x0a bytes. The stream closes on return, so the library can open the file
// straight afterwards.
void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A small PNG signature-and-chunks block (not a decodable picture: the
// readers only look at its chunks).
Bytes pictureBlock(std::uint32_t width, std::uint32_t height) {
    RevFixture picture;
    picture.pngSignature();
    RevFixture header;
    // Two big-endian sizes of 4 bytes and 5 more bytes make the 13 that a PNG IHDR chunk holds; 8
    // and 6 are the bit depth and the RGBA colour type.
    header.u32be(width).u32be(height).raw({8, 6, 0, 0, 0});
    picture.pngChunk("IHDR", header.bytes());
    // Filler of 64 equal bytes, not compressed pixel data. Parentheses are needed here, as braces
    // would make a vector of just two bytes.
    picture.pngChunk("IDAT", Bytes(64, 0x11));
    picture.pngChunk("IEND", {});
    return picture.bytes();
}

// A rev-like ART file whose body the runtime imports (a backboard and one
// artboard "A"), followed by an embedded picture.
Bytes revLikeSource() {
    RevFixture source;
    source.revHeader(1, 2, 5);
    source.raw({0x17, 0x00, 0x01, 0x04, 0x01, 'A', 0x07, 0x80, 0x80, 0x80, 0x42, 0x08, 0x80, 0x80, 0x80, 0x42, 0x00});
    // The size differs from the 8 by 8 picture in unknownSource, so the two fixtures can be told
    // apart by their picture.
    source.raw(pictureBlock(32, 16));
    return source.bytes();
}

// Bytes that start like no known file: name anchors and a picture only.
Bytes unknownSource() {
    RevFixture source;
    source.text("Timeline 1 Idle State Machine 1 Bones Skin Mesh");
    source.raw(pictureBlock(8, 8));
    return source.bytes();
}

// Joins with a forward slash on both platforms, because the result is handed to the library as a
// string.
std::string scratchPath(const TranscriptInputs& inputs, const std::string& name) {
    return inputs.scratchDir + "/" + name;
}

// Inspects three generated files, one path that is never written here, and then the corpus. Labels
// carry the short name and not the full path, so the scratch folder does not show in them.
void deepInspection(const BridgeMethods& b, MinimalJniEnv& jni, Transcript& t, const TranscriptInputs& inputs) {
    JNIEnv* e = jni.env();
    writeBytes(scratchPath(inputs, "rev-like.rev"), revLikeSource());
    writeBytes(scratchPath(inputs, "unknown.rev"), unknownSource());
    // A file of zero bytes, which is a different case from the missing one.
    writeBytes(scratchPath(inputs, "empty.rev"), {});
    for (const char* name : {"rev-like.rev", "unknown.rev", "empty.rev", "missing.rev"}) {
        t.json(std::string("getDeepInspectJson ") + name,
               b.getDeepInspectJson(e, nullptr, jni.string(scratchPath(inputs, name))));
    }
    for (const auto& [relative, path] : corpusFiles(inputs))
        t.json("getDeepInspectJson " + relative, b.getDeepInspectJson(e, nullptr, jni.string(path)));
}

// Builds a preview for four pairs of source and output, recording for each the returned JSON and
// then the state of the output file. The sources are written anew at the start, so an earlier run
// cannot influence them.
void preview(const BridgeMethods& b, MinimalJniEnv& jni, Transcript& t, const TranscriptInputs& inputs) {
    JNIEnv* e = jni.env();
    const std::string source = scratchPath(inputs, "preview-source.rev");
    const std::string unknown = scratchPath(inputs, "preview-unknown.rev");
    writeBytes(source, revLikeSource());
    writeBytes(unknown, unknownSource());
    // Without a corpus the template path names a file that this code does not create, so the calls
    // still run but with a template that is normally absent.
    const std::string templatePath =
        inputs.corpusRivDir.empty() ? scratchPath(inputs, "no-template.riv") : inputs.corpusRivDir + "/unit/library_export_test.riv";
    struct Case {
        const char* name;
        std::string source;
        std::string output;
        std::string resources;
    };
    // The third case passes one path as source, output and resources. The fourth uses a source
    // that is not written here and an empty, not null, resources string. The out/ subfolders are
    // not created on this side.
    const Case cases[] = {
        {"runtime stream", source, scratchPath(inputs, "out/stream/preview.riv"), source},
        {"unknown source", unknown, scratchPath(inputs, "out/unknown/preview.riv"), unknown},
        {"output is the source", source, source, source},
        {"missing source", scratchPath(inputs, "absent.rev"), scratchPath(inputs, "out/absent/preview.riv"), ""},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        // Removes an earlier output so that the summary below speaks for this call only. The check
        // spares the case where the output is the source, which would otherwise be deleted before
        // the call. The error code keeps a failed removal from throwing.
        if (c.output != c.source)
            fs::remove(fs::path(c.output), ignored);
        t.json(std::string("buildRevPreviewJson ") + c.name,
               b.buildRevPreviewJson(e, nullptr, jni.string(c.source), jni.string(templatePath),
                                     jni.string(c.output), jni.string(c.resources)));
        // Checks the file itself next to the JSON. In the case where both paths are equal, this
        // line shows whether the source was changed.
        t.note("output " + fileSummary(c.output));
    }
}

} // namespace

// These names are the ones writeTranscriptSection compares against, so a new section needs an
// entry here and a branch there. The list is static, so the returned reference stays valid.
const std::vector<std::string>& transcriptSections() {
    static const std::vector<std::string> sections{"failure-values", "content-queries", "deep-inspection", "preview"};
    return sections;
}

std::string writeTranscriptSection(const std::string& section, const BridgeMethods& bridge, MinimalJniEnv& jni,
                                   const TranscriptInputs& inputs) {
    // Each section starts with an empty text, so sections can be written singly and in whatever
    // order the caller likes.
    Transcript t(jni);
    if (section == "failure-values") {
        failureValues(bridge, jni, t);
    } else if (section == "content-queries") {
        for (const auto& [relative, path] : corpusFiles(inputs)) {
            // The labels inside contentQueries do not name the file, so this line marks where each
            // file's answers begin.
            t.note("file " + relative);
            contentQueries(bridge, jni, t, path);
        }
    } else if (section == "deep-inspection") {
        deepInspection(bridge, jni, t, inputs);
    } else if (section == "preview") {
        preview(bridge, jni, t, inputs);
    } else {
        // "content-queries" also gives an empty text when there are no corpus files, so an empty
        // result alone does not prove that the name was unknown.
        return {};
    }
    return t.text();
}

} // namespace kelvara::test
