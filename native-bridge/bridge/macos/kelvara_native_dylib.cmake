# libkelvara_native.dylib (macOS arm64), placed where the Java module packages
# it. The JNI methods are the only exports. HarfBuzz, FriBidi and libunibreak
# are linked in; the rest comes from the system: CoreFoundation, CoreGraphics,
# CoreText, libc++ and libSystem. ImageIO is looked up at run time, not linked.
set(KELVARA_MACOS_OUTPUT_DIR ${PROJECT_SOURCE_DIR}/src/main/resources/darwin-aarch64)
set(KELVARA_EXPORT_LIST ${CMAKE_CURRENT_SOURCE_DIR}/macos/kelvara_native.exports)
add_library(kelvara_native SHARED ${KELVARA_BRIDGE_SOURCES})
target_include_directories(kelvara_native PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# The generator expression keeps multi-configuration generators from adding
# a folder per configuration.
set_target_properties(kelvara_native PROPERTIES
  OSX_ARCHITECTURES arm64
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LIBRARY_OUTPUT_DIRECTORY "$<1:${KELVARA_MACOS_OUTPUT_DIR}>"
  BUILD_WITH_INSTALL_NAME_DIR ON
  INSTALL_NAME_DIR "@rpath"
  LINK_DEPENDS ${KELVARA_EXPORT_LIST})
target_link_options(kelvara_native PRIVATE
  "LINKER:-exported_symbols_list,${KELVARA_EXPORT_LIST}"
  "LINKER:-dead_strip")
target_link_libraries(kelvara_native PRIVATE
  rive_preview tessivo rive_runtime kelvara_warnings kelvara_jni_headers
  "-framework CoreFoundation" "-framework CoreGraphics" "-framework CoreText")
