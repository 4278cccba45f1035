// Handles under misuse by the host's threads: a call holds its handle, so a
// second call on it at the same time raises IllegalStateException and changes
// nothing, destroying it waits for the call, and handles of their own run
// side by side on many threads. The entry points are called as the JVM calls
// them.
#include "handles/handle_registry.hpp"
#include "handles/rive_file_handle.hpp"
#include "in_process_jvm.hpp"
#include "riv_writer.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Declares an entry point under its exported JNI symbol, so the tests link to it directly. The
// environment and receiver are filled in here; at least one further parameter must follow, because
// the macro puts a comma before them.
#define KELVARA_ENTRY(result, name, ...) \
    JNIEXPORT result JNICALL Java_com_quorlin_kelvara_bridge_RiveBridge_##name(JNIEnv*, jobject, __VA_ARGS__)

extern "C" {
KELVARA_ENTRY(jlong, loadFileForInspector, jstring);
KELVARA_ENTRY(void, destroyFile, jlong);
KELVARA_ENTRY(jint, getArtboardCount, jlong);
KELVARA_ENTRY(void, setStateMachine, jlong, jint, jint);
KELVARA_ENTRY(void, setSMInputBool, jlong, jint, jstring, jboolean);
KELVARA_ENTRY(jboolean, pointerDown, jlong, jfloat, jfloat);
KELVARA_ENTRY(jstring, getStateMachineGraphJson, jlong, jint, jint);
KELVARA_ENTRY(jstring, debugPointerHitJson, jlong, jint, jint, jfloat, jfloat);
}

using namespace kelvara::bridge;

namespace {

// One artboard with a machine: a bool input "on" that a pointer down on the
// artboard toggles, and states that follow it.
std::vector<uint8_t> switchFile() {
    kelvara::test::RivWriter writer;
    writer.object("Backboard");
    writer.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0);
    writer.object("LinearAnimation").prop("name", "idle");
    writer.object("LinearAnimation").prop("name", "go");
    writer.object("StateMachine").prop("name", "m");
    writer.object("StateMachineBool").prop("name", "on");
    writer.object("StateMachineLayer").prop("name", "layer");
    writer.object("EntryState");
    // State ids count the layer's states in the order written: 0 entry, 1 any, 2 the state playing
    // animation 0, 3 the one playing animation 1. Inserting a state earlier shifts the ids used
    // here and below.
    writer.object("StateTransition").prop("stateToId", 2.0);
    writer.object("AnyState");
    writer.object("AnimationState").prop("animationId", 0.0);
    writer.object("StateTransition").prop("stateToId", 3.0);
    writer.object("TransitionBoolCondition").prop("inputId", 0.0).prop("opValue", 0.0);
    writer.object("AnimationState").prop("animationId", 1.0);
    writer.object("ExitState");
    writer.object("StateMachineListenerSingle").prop("targetId", 0.0).prop("listenerTypeValue", 5.0);
    writer.object("ListenerBoolChange").prop("inputId", 0.0).prop("value", 2.0);
    return writer.bytes();
}

// Runs body on a thread attached to the test's JVM, with that thread's env.
void onAttachedThread(const std::function<void(JNIEnv*)>& body) {
    JavaVM* vm = nullptr;
    // A failed assertion returns from this helper before body runs, so the caller's thread goes on
    // without having tested anything, though the test is marked failed.
    ASSERT_EQ(inProcessJvm()->GetJavaVM(&vm), JNI_OK);
    JNIEnv* env = nullptr;
    ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr), JNI_OK);
    body(env);
    // A native thread has to detach before it exits. Detaching also drops the local references
    // body left behind, so none may be kept past this point.
    vm->DetachCurrentThread();
}

// The class name and message of the pending exception, cleared; "" for none.
std::string takeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (thrown == nullptr)
        return "";
    // The exception has to be cleared before the lookups below, since JNI forbids most calls while
    // one is pending.
    env->ExceptionClear();
    jclass type = env->GetObjectClass(thrown);
    jclass classClass = env->FindClass("java/lang/Class");
    auto name = static_cast<jstring>(
        env->CallObjectMethod(type, env->GetMethodID(classClass, "getName", "()Ljava/lang/String;")));
    auto message = static_cast<jstring>(env->CallObjectMethod(
        thrown, env->GetMethodID(env->FindClass("java/lang/Throwable"), "getMessage", "()Ljava/lang/String;")));
    const char* nameChars = env->GetStringUTFChars(name, nullptr);
    std::string text = nameChars;
    env->ReleaseStringUTFChars(name, nameChars);
    // A throwable may have no message; the text is then the class name alone, without the colon.
    if (message != nullptr) {
        const char* chars = env->GetStringUTFChars(message, nullptr);
        text += std::string(": ") + chars;
        env->ReleaseStringUTFChars(message, chars);
    }
    env->DeleteLocalRef(thrown);
    return text;
}

// Has the form takeException builds, class name, colon, message, so the tests compare the whole
// text and not just the type.
constexpr const char* kBusy = "java.lang.IllegalStateException: File handle is in use by another call";

class HandleThreads : public testing::Test {
protected:
    void SetUp() override {
        env = inProcessJvm();
        ASSERT_NE(env, nullptr) << "no in-process JVM";
        // The process id in the name keeps test processes running side by side from overwriting or
        // removing each other's file.
        path = std::filesystem::temp_directory_path() /
               ("kelvara-handle-threads-" + std::to_string(::getpid()) + ".riv");
        const std::vector<uint8_t> bytes = switchFile();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before any test loads the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override { std::filesystem::remove(path); }

    // Takes the environment of the calling thread, since one thread's must not be used on another.
    // The caller owns the handle returned and gives it to destroyFile; the tests take 0 as a
    // failed load.
    jlong load(JNIEnv* on) {
        jstring javaPath = on->NewStringUTF(path.c_str());
        const jlong file = Java_com_quorlin_kelvara_bridge_RiveBridge_loadFileForInspector(on, nullptr, javaPath);
        on->DeleteLocalRef(javaPath);
        return file;
    }

    JNIEnv* env = nullptr;
    std::filesystem::path path;
};

} // namespace

// A call in progress is stood in for by a lease the test holds.
TEST_F(HandleThreads, ASecondCallWhileOneRunsRaisesAndChangesNothing) {
    const jlong file = load(env);
    ASSERT_NE(file, 0);
    {
        // The lease lasts until the end of this block. It has to be gone before the calls after
        // the block, which expect a free handle, and before destroyFile, which would wait for it.
        const HandleLease running(HandleKind::file, file);
        ASSERT_EQ(running.state(), HandleLease::State::held);
        const RiveFileHandle* handle = running.as<RiveFileHandle>();

        Java_com_quorlin_kelvara_bridge_RiveBridge_setStateMachine(env, nullptr, file, 0, 0);
        EXPECT_EQ(takeException(env), kBusy);
        // The handle was loaded for the inspector and has no live instance yet, so a pointer set
        // here would mean the refused call had done its work before raising.
        EXPECT_EQ(handle->artboard, nullptr);
        EXPECT_EQ(handle->stateMachine, nullptr);
        // A refused call also returns a neutral value: 0 here, null for the JSON and false for the
        // pointer. The file really has one artboard, as the count after the block shows.
        EXPECT_EQ(Java_com_quorlin_kelvara_bridge_RiveBridge_getArtboardCount(env, nullptr, file), 0);
        EXPECT_EQ(takeException(env), kBusy);
        EXPECT_EQ(Java_com_quorlin_kelvara_bridge_RiveBridge_getStateMachineGraphJson(env, nullptr, file, 0, 0),
                  nullptr);
        EXPECT_EQ(takeException(env), kBusy);

        // The same from another thread of the host.
        std::thread other([&] {
            onAttachedThread([&](JNIEnv* otherEnv) {
                EXPECT_EQ(Java_com_quorlin_kelvara_bridge_RiveBridge_pointerDown(otherEnv, nullptr, file, 5, 5),
                          JNI_FALSE);
                EXPECT_EQ(takeException(otherEnv), kBusy);
            });
        });
        // Joined while the lease is still held, so the other thread's call is certain to meet a
        // busy handle.
        other.join();
        // Leases do not nest: even the thread that holds the handle gets busy, at once and without
        // waiting for itself.
        EXPECT_EQ(HandleLease(HandleKind::file, file).state(), HandleLease::State::busy);
    }
    // Let go, the handle answers again.
    EXPECT_EQ(Java_com_quorlin_kelvara_bridge_RiveBridge_getArtboardCount(env, nullptr, file), 1);
    EXPECT_EQ(takeException(env), "");
    Java_com_quorlin_kelvara_bridge_RiveBridge_destroyFile(env, nullptr, file);
}

TEST_F(HandleThreads, DestroyDuringACallWaitsForItThenTheHandleIsZero) {
    const jlong file = load(env);
    ASSERT_NE(file, 0);
    std::atomic<bool> destroyed{false};
    // Declared outside the block because it can be joined only after the lease is gone. A join
    // inside would wait for the destroy, which itself waits for the lease.
    std::thread destroyer;
    {
        const HandleLease running(HandleKind::file, file);
        ASSERT_EQ(running.state(), HandleLease::State::held);
        destroyer = std::thread([&] {
            // This thread is not attached to the JVM, so there is no environment to pass;
            // destroying has to work without one.
            Java_com_quorlin_kelvara_bridge_RiveBridge_destroyFile(nullptr, nullptr, file);
            destroyed = true;
        });
        // Once the destroy has begun, new calls find no handle...
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Polls because the other thread starts at its own pace. The deadline turns a destroy that
        // never begins into a failed assertion instead of a hang.
        while (isLiveHandle(HandleKind::file, file) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(isLiveHandle(HandleKind::file, file));
        EXPECT_EQ(Java_com_quorlin_kelvara_bridge_RiveBridge_getArtboardCount(env, nullptr, file), 0);
        // The message differs from the busy one: the handle no longer counts as live, although a
        // call still holds it.
        EXPECT_EQ(takeException(env), "java.lang.RuntimeException: Invalid file handle");
        // ...while the running call still has its file.
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(running.as<RiveFileHandle>()->file->artboardCount(), 1u);
    }
    destroyer.join();
    EXPECT_TRUE(destroyed);
    // After the destroy the state is absent, not busy, so callers can tell a handle that is gone
    // from one to try again later.
    EXPECT_EQ(HandleLease(HandleKind::file, file).state(), HandleLease::State::absent);
    Java_com_quorlin_kelvara_bridge_RiveBridge_destroyFile(env, nullptr, file); // again: nothing
}

// Each thread plays its own handle while two more share one: the shared
// handle's calls either run or raise IllegalStateException, nothing else.
TEST_F(HandleThreads, ManyHandlesOnManyThreadsRunCleanAndASharedOneRaises) {
    // Threads 0 to 7 load a handle each; threads 8 and 9 both use the shared one.
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    const jlong shared = load(env);
    ASSERT_NE(shared, 0);
    std::atomic<int> ran{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads + 2; ++t) {
        const bool sharing = t >= kThreads;
        // The flag is a local of the loop and is captured by value. The rest is captured by
        // reference, which holds because the threads are joined before those locals end.
        threads.emplace_back([&, sharing] {
            onAttachedThread([&](JNIEnv* own) {
                const jlong file = sharing ? shared : load(own);
                ASSERT_NE(file, 0);
                jstring on = own->NewStringUTF("on");
                // Each call's exception is taken before the next call.
                const auto settle = [&] {
                    const std::string raised = takeException(own);
                    if (raised.empty()) {
                        ++ran;
                    } else {
                        EXPECT_EQ(raised, kBusy);
                        EXPECT_TRUE(sharing) << "a handle of its own was found busy";
                        ++refused;
                    }
                };
                for (int round = 0; round < kRounds; ++round) {
                    Java_com_quorlin_kelvara_bridge_RiveBridge_setStateMachine(own, nullptr, file, 0, 0);
                    settle();
                    Java_com_quorlin_kelvara_bridge_RiveBridge_setSMInputBool(own, nullptr, file, 0, on, JNI_TRUE);
                    settle();
                    Java_com_quorlin_kelvara_bridge_RiveBridge_pointerDown(own, nullptr, file, 50, 50);
                    settle();
                    // The JSON call returns a string reference that is dropped here. The local
                    // frame frees it each round, where 200 rounds would otherwise pile them up
                    // until the thread detaches.
                    own->PushLocalFrame(4);
                    Java_com_quorlin_kelvara_bridge_RiveBridge_debugPointerHitJson(own, nullptr, file, 0, 0, 50, 50);
                    settle();
                    own->PopLocalFrame(nullptr);
                }
                own->DeleteLocalRef(on);
                // The shared handle is left alone here, since the other sharing thread may still
                // be calling on it; the test destroys it after the joins.
                if (!sharing)
                    Java_com_quorlin_kelvara_bridge_RiveBridge_destroyFile(own, nullptr, file);
            });
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Ten threads times 200 rounds times 4 calls make 8000 settled calls. A thread that gave up
    // early would leave the sum short.
    EXPECT_EQ(ran + refused, (kThreads + 2) * kRounds * 4);
    // The eight threads with their own handles account for 6400 calls that must all run. How the
    // other 1600 split between run and refused depends on timing, so it is not checked.
    EXPECT_GE(ran, kThreads * kRounds * 4);
    Java_com_quorlin_kelvara_bridge_RiveBridge_destroyFile(env, nullptr, shared);
}
