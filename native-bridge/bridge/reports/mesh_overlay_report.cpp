#include "reports/mesh_overlay_report.hpp"

#include "jni/jni_support.hpp"
#include "tessivo/runtime_mesh_overlay_collector.hpp"

#include <string>

namespace kelvara::bridge {

jstring getMeshOverlayJson(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint viewWidth, jint viewHeight) {
    if (handle == nullptr || handle->file == nullptr) {
        throwRuntimeException(env, "Invalid file handle");
        return nullptr;
    }
    if (artboard < 0 || static_cast<size_t>(artboard) >= handle->file->artboardCount()) {
        throwRuntimeException(env, "Invalid artboard index");
        return nullptr;
    }
    if (handle->artboard == nullptr || handle->artboardIndex != artboard) {
        throwRuntimeException(env, "Mesh overlay artboard is not active");
        return nullptr;
    }
    const std::string json =
        quorlin::tessivo::buildRuntimeMeshOverlayJson(handle->artboard.get(), artboard, viewWidth, viewHeight);
    return newJavaString(env, json);
}

} // namespace kelvara::bridge
