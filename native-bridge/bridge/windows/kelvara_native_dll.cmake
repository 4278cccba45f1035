# kelvara_native.dll: the JNI methods are the only exports (JNIEXPORT is
# dllexport, so nothing else is exported), and the run-time is linked
# statically so that the DLL needs no MinGW DLLs, only system ones.
add_library(kelvara_native SHARED ${KELVARA_BRIDGE_SOURCES})
target_include_directories(kelvara_native PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
set_target_properties(kelvara_native PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_options(kelvara_native PRIVATE -static -static-libgcc -static-libstdc++ "LINKER:--no-undefined")
target_link_libraries(kelvara_native PRIVATE
  rive_preview tessivo rive_runtime kelvara_warnings kelvara_jni_headers opengl32)
