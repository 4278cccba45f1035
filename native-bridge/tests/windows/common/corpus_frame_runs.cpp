#include "corpus_frame_runs.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

namespace kelvara::test {

namespace {

// renderFrame steps by the time since the file's previous frame, at most
// 0.1 s, times the playback speed. Waiting longer than that cap before each
// round makes every step exactly 0.1 s times the speed, so a speed of
// dt / 0.1 steps by dt on any machine.
constexpr float kLargestStep = 0.1f;
constexpr auto kRoundWait = std::chrono::milliseconds(130);

const float kTimes[] = {0.0f, 0.25f, 0.5f, 1.0f, 2.0f};

struct Playing {
    jlong file = 0;
    CorpusFrameRun run;
};

jint defaultArtboard(const BridgeMethods& bridge, JNIEnv* env, jlong file) {
    const jint count = bridge.getArtboardCount(env, nullptr, file);
    for (jint i = 0; i < count; ++i) {
        if (bridge.isDefaultArtboard(env, nullptr, file, i))
            return i;
    }
    return 0;
}

} // namespace

const std::vector<std::string>& corpusFrameTimes() {
    static const std::vector<std::string> times = {"t0.00", "t0.25", "t0.50", "t1.00", "t2.00"};
    return times;
}

// Every corpus file up to 256 KiB (between them they draw every kind of thing
// the renderers know), and the larger ones that bring text (all of them: their
// fonts make them large), WebP pictures and many pictures and skins.
std::vector<std::string> corpusFrameFiles(const std::string& corpusRivDir) {
    namespace fs = std::filesystem;
    static const char* const larger[] = {
        "unit/bad_skin.riv",     "unit/data_binding_test.riv", "unit/double_line.riv",
        "unit/ellipsis.riv",     "unit/hunter_x_demo.riv",     "unit/new_text.riv",
        "unit/semantic/simpsons.riv", "unit/spotify_kids_demo.riv", "unit/superbowl.riv",
        "unit/text_stroke_test.riv",  "unit/walle.riv"};
    constexpr std::uintmax_t kLargestSmallFile = 256 * 1024;
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(corpusRivDir, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file() || it->path().extension() != ".riv")
            continue;
        const std::string relative = fs::relative(it->path(), corpusRivDir).generic_string();
        if (it->file_size() <= kLargestSmallFile || std::find(std::begin(larger), std::end(larger), relative) != std::end(larger))
            files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<CorpusFrameRun> playCorpusFrameRuns(const BridgeMethods& bridge, MinimalJniEnv& jni,
                                                const std::string& corpusRivDir) {
    JNIEnv* env = jni.env();
    std::vector<CorpusFrameRun> runs;
    const jlong context = bridge.createContext(env, nullptr);
    const std::string contextFailure = jni.takeException();
    if (context == 0) {
        for (const std::string& file : corpusFrameFiles(corpusRivDir))
            runs.push_back({file, {}, "createContext failed: " + contextFailure});
        return runs;
    }

    // All files play side by side, so that one wait serves a whole round.
    std::vector<Playing> playing;
    for (const std::string& file : corpusFrameFiles(corpusRivDir)) {
        Playing p;
        p.run.file = file;
        p.file = bridge.loadFile(env, nullptr, context, jni.string(corpusRivDir + "/" + file));
        const std::string failure = jni.takeException();
        if (p.file == 0) {
            p.run.failure = "loadFile failed: " + failure;
        } else {
            const jint artboard = defaultArtboard(bridge, env, p.file);
            if (bridge.getAnimationCount(env, nullptr, p.file, artboard) == 0 &&
                bridge.getStateMachineCount(env, nullptr, p.file, artboard) > 0)
                bridge.setStateMachine(env, nullptr, p.file, artboard, 0);
        }
        playing.push_back(std::move(p));
    }

    float previous = 0.0f;
    for (const float time : kTimes) {
        if (time > 0.0f)
            std::this_thread::sleep_for(kRoundWait);
        for (Playing& p : playing) {
            if (p.file == 0)
                continue;
            // The first frame after the load steps by 0.
            bridge.setAnimationSpeed(env, nullptr, p.file, (time - previous) / kLargestStep);
            p.run.frames.push_back(
                jni.bytesOf(bridge.renderFrame(env, nullptr, context, p.file, kCorpusFrameSize, kCorpusFrameSize)));
            const std::string failure = jni.takeException();
            if (!failure.empty() && p.run.failure.empty())
                p.run.failure = "renderFrame: " + failure;
        }
        previous = time;
        jni.releaseAll();
    }

    for (Playing& p : playing) {
        if (p.file != 0)
            bridge.destroyFile(env, nullptr, p.file);
        runs.push_back(std::move(p.run));
    }
    bridge.destroyContext(env, nullptr, context);
    jni.releaseAll();
    return runs;
}

std::string corpusFramePath(const std::string& dir, const std::string& file, std::size_t time) {
    std::string name = file;
    for (char& c : name) {
        if (c == '/')
            c = '~';
    }
    return dir + "/" + name + "." + corpusFrameTimes().at(time) + ".rgba";
}

} // namespace kelvara::test
