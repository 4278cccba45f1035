# kelvara_native.dll: the JNI methods are the only exports (JNIEXPORT is
# dllexport, so nothing else is exported), and the run-time is linked
# statically so that the DLL needs no MinGW DLLs, only system ones.
add_library(kelvara_native SHARED ${KELVARA_JNI_SOURCES})
set_target_properties(kelvara_native PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_options(kelvara_native PRIVATE -static -static-libgcc -static-libstdc++ "LINKER:--no-undefined")
target_link_libraries(kelvara_native PRIVATE
  kelvara_bridge kelvara_warnings kelvara_jni_headers opengl32)
