/*
 * Resolves OpenGL entry points through a caller's lookup and publishes them as one table behind an
 * atomic pointer. gladLoadCustomLoader fills a private table, compares it with the published one
 * under a mutex and swaps the pointer only when an entry differs. glFunctions hands out whichever
 * table is current, and the shared macro lists keep resolving, comparing and checking in step.
 */
#include "rive/gl/gl_loader.hpp"

#include <atomic>
#include <memory>
#include <mutex>

namespace rive::gl {
namespace {

const GLFunctions& emptyTable() {
    static const GLFunctions table;
    return table;
}

// Readers never lock: a table, once published, is immutable and never freed.
// A load that finds the same entry points as the published table publishes
// nothing, so the number of tables stays bounded by the distinct lookups.
std::atomic<const GLFunctions*>& publishedTable() {
    // Starts at the empty table, not at null, so glFunctions can dereference the pointer even
    // before a first load.
    static std::atomic<const GLFunctions*> table{&emptyTable()};
    return table;
}

bool sameEntryPoints(const GLFunctions& a, const GLFunctions& b) {
#define RIVE_GL_COMPARE(name, type)                                                                                    \
    if (a.name != b.name)                                                                                              \
        return false;
    RIVE_GL_FUNCTIONS(RIVE_GL_COMPARE)
    RIVE_GL_RENDERER_FUNCTIONS(RIVE_GL_COMPARE)
    RIVE_GL_OPTIONAL_FUNCTIONS(RIVE_GL_COMPARE)
#undef RIVE_GL_COMPARE
    return true;
}

} // namespace

bool GLFunctions::complete() const {
#define RIVE_GL_CHECK(name, type)                                                                                      \
    if (name == nullptr)                                                                                               \
        return false;
    RIVE_GL_FUNCTIONS(RIVE_GL_CHECK)
#undef RIVE_GL_CHECK
    return true;
}

bool GLFunctions::rendererComplete() const {
#define RIVE_GL_CHECK(name, type)                                                                                      \
    if (name == nullptr)                                                                                               \
        return false;
    RIVE_GL_RENDERER_FUNCTIONS(RIVE_GL_CHECK)
#undef RIVE_GL_CHECK
    return complete();
}

const GLFunctions& glFunctions() {
    // Acquire pairs with the release store in gladLoadCustomLoader, so a thread that sees a new
    // pointer also sees the entries filled in before it.
    return *publishedTable().load(std::memory_order_acquire);
}

// Returns 1 only when the whole base list resolved. Missing renderer or optional entries do not
// lower the result, and a null lookup gives 0 without touching the published table.
int gladLoadCustomLoader(GLProcLookup lookup) {
    if (lookup == nullptr)
        return 0;

    auto loaded = std::make_unique<GLFunctions>();
#define RIVE_GL_RESOLVE(name, type) loaded->name = reinterpret_cast<type>(lookup("gl" #name));
    RIVE_GL_FUNCTIONS(RIVE_GL_RESOLVE)
    RIVE_GL_RENDERER_FUNCTIONS(RIVE_GL_RESOLVE)
    RIVE_GL_OPTIONAL_FUNCTIONS(RIVE_GL_RESOLVE)
#undef RIVE_GL_RESOLVE
    const bool complete = loaded->complete();

    static std::mutex publishMutex;
    // Compare and store form one step under this lock, so two loads running together cannot both
    // publish the same new table.
    std::lock_guard<std::mutex> lock(publishMutex);
    // release() empties the unique_ptr, hence completeness is read beforehand.
    if (!sameEntryPoints(*loaded, glFunctions()))
        publishedTable().store(loaded.release(), std::memory_order_release);
    return complete ? 1 : 0;
}

} // namespace rive::gl
