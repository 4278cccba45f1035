// The Windows GL entry-point lookup, run over fake Windows calls.
#include "render/gl/gl_proc_lookup.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace kelvara::bridge;

namespace {

// The addresses of these three ints stand for a driver entry point, a library export and a module
// handle. Tests compare pointers only, so the ints' values never matter, but the three must stay
// separate objects to tell the sources apart.
int driverEntry = 0;
int moduleEntry = 0;
int moduleToken = 0;

// What the fake calls answer and how often they were made.
struct FakeWindows {
    // The counters are atomic because eight threads reach the fakes at once in one test. The plain
    // members are not, so loadedName relies on the lookup letting only one thread make the load
    // call.
    std::atomic<int> loads{0};
    std::atomic<int> moduleLookups{0};
    bool loadFails = false;
    void* driverAnswerForMisses = nullptr;
    std::string loadedName;
};

// The fakes are plain functions with no context argument, so they reach their state through this
// one static object. It outlives each test, which is why SetUp resets it.
FakeWindows& fake() {
    static FakeWindows state;
    return state;
}

// This driver knows one name. Any other gets driverAnswerForMisses, which is null unless a test
// sets it.
void* fakeWglGetProcAddress(const char* name) {
    return std::strcmp(name, "glGenerateMipmap") == 0 ? static_cast<void*>(&driverEntry)
                                                       : fake().driverAnswerForMisses;
}

void* fakeLoadLibraryA(const char* fileName) {
    ++fake().loads;
    fake().loadedName = fileName;
    // Widens the window in which racing first callers could load twice.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fake().loadFails ? nullptr : static_cast<void*>(&moduleToken);
}

void* fakeGetProcAddress(void* module, const char* name) {
    ++fake().moduleLookups;
    // Answers only for the handle that fakeLoadLibraryA returned, so passing on a wrong module
    // shows up as a failed lookup.
    if (module != &moduleToken)
        return nullptr;
    return std::strcmp(name, "glClear") == 0 ? static_cast<void*>(&moduleEntry) : nullptr;
}

constexpr WglCalls kFakeCalls{fakeWglGetProcAddress, fakeLoadLibraryA, fakeGetProcAddress};

class WglLookup : public ::testing::Test {
protected:
    void SetUp() override {
        fake().loads = 0;
        fake().moduleLookups = 0;
        fake().loadFails = false;
        fake().driverAnswerForMisses = nullptr;
        fake().loadedName.clear();
    }
    // A new fixture object per test gives a fresh module, so a load or a failed load in one test
    // cannot decide the next.
    OpenGl32Module library;
};

} // namespace

TEST_F(WglLookup, TakesTheDriversAnswerWithoutLoadingTheLibrary) {
    EXPECT_EQ(wglLookup(kFakeCalls, library, "glGenerateMipmap"), &driverEntry);
    EXPECT_EQ(fake().loads, 0);
    EXPECT_EQ(fake().moduleLookups, 0);
}

TEST_F(WglLookup, FallsBackToTheExportsOfOpenGl32) {
    EXPECT_EQ(wglLookup(kFakeCalls, library, "glClear"), &moduleEntry);
    EXPECT_EQ(fake().loadedName, "opengl32.dll");
    EXPECT_EQ(wglLookup(kFakeCalls, library, "glNoSuchEntryPoint"), nullptr);
    EXPECT_EQ(fake().loads, 1);
}

TEST_F(WglLookup, DriverMissSentinelsAreMisses) {
    // wglGetProcAddress may report failure with 1, 2, 3 or -1 as well as null. A lookup testing
    // only for null would hand these out as callable pointers.
    for (std::intptr_t sentinel : {1, 2, 3, -1}) {
        fake().driverAnswerForMisses = reinterpret_cast<void*>(sentinel);
        EXPECT_EQ(wglLookup(kFakeCalls, library, "glClear"), &moduleEntry) << sentinel;
        EXPECT_EQ(wglLookup(kFakeCalls, library, "glNoSuchEntryPoint"), nullptr) << sentinel;
    }
}

TEST_F(WglLookup, LoadsTheLibraryOnceAcrossCallsAndThreads) {
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                if (wglLookup(kFakeCalls, library, "glClear") != &moduleEntry)
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(fake().loads, 1);
    // Only the module is kept, not the found addresses: each of the 1600 calls asks it again.
    EXPECT_EQ(fake().moduleLookups, 8 * 200);
}

TEST_F(WglLookup, AFailedLoadIsNotRetried) {
    fake().loadFails = true;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(wglLookup(kFakeCalls, library, "glClear"), nullptr);
    EXPECT_EQ(fake().loads, 1);
    // With no module, the export lookup must not be called at all.
    EXPECT_EQ(fake().moduleLookups, 0);
    // The driver still answers what it knows.
    EXPECT_EQ(wglLookup(kFakeCalls, library, "glGenerateMipmap"), &driverEntry);
}
