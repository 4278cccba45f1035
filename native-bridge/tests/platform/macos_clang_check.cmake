# The macOS compiler is Clang: every source of the macOS library (the sources
# its build takes, the macOS ones included) is also checked with this
# machine's Clang, as the macOS build compiles it, warnings as errors, against
# the stand-ins' headers. A check only: nothing is built from it.
find_program(KELVARA_CLANGXX NAMES clang++)
if(NOT KELVARA_CLANGXX)
  message(STATUS "No clang++: the macOS sources are not checked with Clang")
  return()
endif()

set(root ${PROJECT_SOURCE_DIR})
file(GLOB_RECURSE macos_clang_sources CONFIGURE_DEPENDS
  ${root}/runtime/*.cpp ${root}/rive_preview/*.cpp ${root}/tessivo/*.cpp ${root}/bridge/*.cpp)
# What the macOS build leaves out (runtime/CMakeLists.txt, bridge/CMakeLists.txt).
list(FILTER macos_clang_sources EXCLUDE REGEX
  "/runtime/(gpu|gl|renderer/gl|renderer/cairo|text/directwrite)/|/renderer/rive_renderer\\.cpp$|/assets/image_decoder(_wic)?\\.cpp$|/bridge/render/gl/")
list(APPEND macos_clang_sources ${root}/runtime/renderer/cairo/mesh_raster.cpp)
file(GLOB_RECURSE macos_clang_headers CONFIGURE_DEPENDS
  ${root}/runtime/*.hpp ${root}/rive_preview/*.hpp ${root}/tessivo/*.hpp ${root}/bridge/*.hpp
  ${CMAKE_CURRENT_SOURCE_DIR}/stand_ins/macos/include/*.h)

pkg_check_modules(KELVARA_CLANG_TEXT_LIBS REQUIRED harfbuzz libunibreak fribidi)
set(include_flags)
foreach(dir ${root}/runtime/include ${root}/runtime/core/generated/include ${root}/runtime ${root}/bridge ${root}
    ${CMAKE_CURRENT_SOURCE_DIR}/stand_ins/macos/include ${KELVARA_JNI_INCLUDE_DIR} ${KELVARA_JNI_MD_INCLUDE_DIR}
    ${KELVARA_CLANG_TEXT_LIBS_INCLUDE_DIRS})
  list(APPEND include_flags -I${dir})
endforeach()

set(stamps)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/macos_clang_check)
foreach(source ${macos_clang_sources})
  file(RELATIVE_PATH name ${root} ${source})
  string(REPLACE "/" "~" name ${name})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/macos_clang_check/${name}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${KELVARA_CLANGXX} -std=c++17 -fsyntax-only -Wall -Wextra -Wpedantic -Werror
      -DKELVARA_CG_RENDER_PATH=1 ${include_flags} ${source}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${source} ${macos_clang_headers}
    COMMENT "Clang check (macOS) ${name}"
    VERBATIM)
  list(APPEND stamps ${stamp})
endforeach()
add_custom_target(macos_clang_check ALL DEPENDS ${stamps})
