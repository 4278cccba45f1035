// renderFrame runs on the caller's thread: a context made with the default
// settings and a run of large frames start no thread, and the band threads
// come only when the host asks for them (and go with the context).
#include "handles/file_loading.hpp"
#include "headless_egl.h"
#include "in_process_jvm.hpp"
#include "render/frame_road.hpp"
#include "render/gl/frame_renderer_choice.hpp"
#include "render/rive_context.hpp"
#include "vector_frame_sink.hpp"

#include "support/corpus.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

using namespace kelvara::bridge;

namespace {

// The process's threads: id -> name.
std::map<std::string, std::string> processThreads() {
    std::map<std::string, std::string> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        threads[task.path().filename().string()] = name;
    }
    return threads;
}

std::string threadName(const char* path) {
    std::ifstream comm(path);
    std::string name;
    std::getline(comm, name);
    return name;
}

// Threads in after that were not in before and carry the name of this
// thread. A thread started with std::thread or pthread_create keeps the
// name of the thread that started it; the JVM and the GL driver name the
// threads they start themselves ("GC Thread#1", "llvmpipe-0"), and may
// start some at any time.
std::map<std::string, std::string> unnamedNewThreads(const std::map<std::string, std::string>& before,
                                                     const std::map<std::string, std::string>& after) {
    const std::string ours = threadName("/proc/thread-self/comm");
    std::map<std::string, std::string> started;
    for (const auto& [id, name] : after) {
        if (before.count(id) == 0 && name == ours)
            started[id] = name;
    }
    return started;
}

class RenderFrameThreadsTest : public testing::Test {
protected:
    void SetUp() override {
        env = inProcessJvm();
        ASSERT_NE(env, nullptr) << "no in-process JVM";
        if (const char* failure = headlessEglOpen(&gl)) {
            GTEST_SKIP() << "no headless GL context: " << failure;
        }
        glOpen = true;
        setenv(kRendererVariable, "cpu", 1);
    }
    void TearDown() override {
        unsetenv(kRendererVariable);
        unsetenv(kCpuThreadsVariable);
        if (glOpen)
            headlessEglClose(&gl);
    }

    // createContext, a corpus file and a few 1080p frames; the threads new
    // since the start, counted before the context goes, and those left once
    // it has gone.
    struct Counts {
        std::map<std::string, std::string> whileOpen;
        std::map<std::string, std::string> afterDestroy;
        size_t totalBefore = 0;
        size_t totalWhileOpen = 0;
    };
    Counts framesAndThreads() {
        Counts counts;
        const auto before = processThreads();
        counts.totalBefore = before.size();
        const Result<RiveContext*> made = createContext();
        EXPECT_TRUE(made.ok());
        if (!made.ok())
            return counts;
        RiveContext* context = made.value();
        const std::string path = (kelvara::test::corpusRivDir() / "artwork/Santa_Claus.riv").string();
        FileHandleResult loaded = loadFile(context, path);
        RiveFileHandle* file = loaded.ok() ? loaded.value().release() : nullptr;
        EXPECT_NE(file, nullptr);
        for (int frame = 0; frame < 4 && file != nullptr; ++frame)
            EXPECT_TRUE(kelvara::test::frameBytes(context, file, 1920, 1080).has_value());
        const auto during = processThreads();
        counts.totalWhileOpen = during.size();
        counts.whileOpen = unnamedNewThreads(before, during);
        destroyFile(file);
        destroyContext(context);
        counts.afterDestroy = unnamedNewThreads(before, processThreads());
        return counts;
    }

    JNIEnv* env = nullptr;
    HeadlessEgl gl{};
    bool glOpen = false;
};

} // namespace

TEST_F(RenderFrameThreadsTest, DefaultContextAndLargeFramesStartNoThread) {
    KELVARA_REQUIRE_CORPUS();
    unsetenv(kCpuThreadsVariable);
    const Counts counts = framesAndThreads();
    EXPECT_TRUE(counts.whileOpen.empty()) << counts.whileOpen.size() << " threads started";
    // Every thread, named or not: the JVM may add one of its own while the
    // frames allocate, nothing else may.
    EXPECT_LE(counts.totalWhileOpen, counts.totalBefore + 1);
}

TEST_F(RenderFrameThreadsTest, BandThreadsComeOnlyWhenAskedForAndGoWithTheContext) {
    KELVARA_REQUIRE_CORPUS();
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one core: frames are never banded";
    setenv(kCpuThreadsVariable, "1", 1);
    const Counts counts = framesAndThreads();
    // The count above would have seen them: the test can tell.
    EXPECT_FALSE(counts.whileOpen.empty());
    EXPECT_TRUE(counts.afterDestroy.empty());
}
