// The GL lookup, the loader it feeds and the render context made from them.
#include "render/gl/gl_proc_lookup.hpp"
#include "headless_egl.h"
#include "rive/gl/gl_loader.hpp"
#include "rive/gpu/render_context_gl_impl.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>
#include <string>

using namespace kelvara::bridge;

namespace {

// A function-local static lets recordingLookup, a plain function that can capture nothing, reach
// the set. The names outlive a test, so a test that counts them must clear the set first.
std::set<std::string>& requestedNames() {
    static std::set<std::string> names;
    return names;
}

// Hands the loader real addresses while noting each name it asks for. The set folds repeated
// requests, so a count is 0 or 1.
void* recordingLookup(const char* name) {
    requestedNames().insert(name);
    return gl_get_proc(name);
}

void* lookupWithoutTexStorage(const char* name) {
    return std::string(name) == "glTexStorage2D" ? nullptr : gl_get_proc(name);
}

void* lookupNothing(const char*) {
    return nullptr;
}

// A GL context current on this thread for the length of a test.
class CurrentGlContext {
public:
    // Keeps the failure message instead of asserting, since a constructor cannot use a fatal
    // ASSERT. Tests check failure() before they touch GL.
    CurrentGlContext() { m_failure = headlessEglOpen(&m_gl); }
    ~CurrentGlContext() {
        if (m_failure == nullptr)
            headlessEglClose(&m_gl);
    }
    const char* failure() const { return m_failure; }

private:
    HeadlessEgl m_gl{};
    const char* m_failure = nullptr;
};

} // namespace

TEST(GlProcLookup, TakesWhatTheProcessExports) {
    void* fromProcess = dlsym(RTLD_DEFAULT, "glGetString");
    // Without this check a null on both sides would satisfy the comparison below.
    ASSERT_NE(fromProcess, nullptr) << "the test links libGL.so.1";
    EXPECT_EQ(gl_get_proc("glGetString"), fromProcess);
    EXPECT_EQ(gl_get_proc("glNoSuchEntryPointAnywhere"), nullptr);
}

TEST(GlLoader, AsksForTheEntryPointsOfTheFrameRender) {
    requestedNames().clear();
    EXPECT_EQ(rive::gl::gladLoadCustomLoader(recordingLookup), 1);
    for (const char* name : {"glGenTextures", "glDeleteTextures", "glActiveTexture", "glBindTexture", "glTexParameteri",
                             "glTexStorage2D", "glTexSubImage2D", "glGetError", "glReadBuffer", "glReadPixels",
                             "glBindFramebuffer", "glFramebufferTexture2D", "glFlush", "glGetString"})
        EXPECT_EQ(requestedNames().count(name), 1u) << name;
    EXPECT_TRUE(rive::gl::glFunctions().complete());
    EXPECT_EQ(reinterpret_cast<void*>(rive::gl::glFunctions().GetString), gl_get_proc("glGetString"));
}

// The loaded functions are shared by the whole process, so the steps build on each other: each
// failed load must leave the table incomplete, and the last one fills it again for whatever runs
// next.
TEST(GlLoader, ReportsMissingEntryPoints) {
    EXPECT_EQ(rive::gl::gladLoadCustomLoader(nullptr), 0);
    EXPECT_EQ(rive::gl::gladLoadCustomLoader(lookupNothing), 0);
    EXPECT_FALSE(rive::gl::glFunctions().complete());
    EXPECT_EQ(rive::gl::gladLoadCustomLoader(lookupWithoutTexStorage), 0);
    EXPECT_FALSE(rive::gl::glFunctions().complete());
    EXPECT_EQ(rive::gl::gladLoadCustomLoader(gl_get_proc), 1);
    EXPECT_TRUE(rive::gl::glFunctions().complete());
}

TEST(RenderContextGLImpl, NeedsACurrentGlContext) {
    ASSERT_EQ(rive::gl::gladLoadCustomLoader(gl_get_proc), 1);
    // The entry points are loaded here, so the missing current context is what makes this null.
    EXPECT_EQ(rive::gpu::RenderContextGLImpl::MakeContext(), nullptr);
    {
        // Declared before the render context, so it is destroyed after it, while GL is still
        // current.
        CurrentGlContext gl;
        // The message is streamed only when the assertion fails, and then it is not null.
        ASSERT_EQ(gl.failure(), nullptr) << gl.failure();
        auto context = rive::gpu::RenderContextGLImpl::MakeContext();
        ASSERT_NE(context, nullptr);
        auto* impl = context->static_impl_cast<rive::gpu::RenderContextGLImpl>();
        EXPECT_FALSE(impl->glVersion().empty());
    }
    EXPECT_EQ(rive::gpu::RenderContextGLImpl::MakeContext(), nullptr);
}

TEST(RenderContextGLImpl, RefusesAContextWhoseEntryPointsAreMissing) {
    CurrentGlContext gl;
    ASSERT_EQ(gl.failure(), nullptr) << gl.failure();
    ASSERT_EQ(rive::gl::gladLoadCustomLoader(lookupWithoutTexStorage), 0);
    EXPECT_EQ(rive::gpu::RenderContextGLImpl::MakeContext(), nullptr);
    // Loading again under the same GL context shows that the refusal came from the missing entry
    // point and not from the context.
    ASSERT_EQ(rive::gl::gladLoadCustomLoader(gl_get_proc), 1);
    EXPECT_NE(rive::gpu::RenderContextGLImpl::MakeContext(), nullptr);
}
