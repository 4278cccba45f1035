# Checks the dynamic symbol table of the JNI library: it defines exactly the
# names in EXPECTED (one per line), and libGL.so.1 is among its needed libraries.
# Arguments: LIBRARY, EXPECTED, NM, READELF.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE nm_output RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" nm_lines "${nm_output}")
set(exported "")
foreach(line IN LISTS nm_lines)
  # "address type name"; the name is the last field.
  string(REGEX REPLACE "^.* " "" name "${line}")
  list(APPEND exported "${name}")
endforeach()
list(SORT exported)

file(STRINGS ${EXPECTED} expected)
list(SORT expected)

set(missing ${expected})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${expected})
list(LENGTH exported exported_count)
list(LENGTH expected expected_count)
if(missing OR extra OR NOT exported_count EQUAL expected_count)
  message(FATAL_ERROR "exports differ: ${exported_count} exported, ${expected_count} expected\n"
                      "missing: ${missing}\nunexpected: ${extra}")
endif()

execute_process(COMMAND ${READELF} -d ${LIBRARY}
  OUTPUT_VARIABLE readelf_output RESULT_VARIABLE readelf_result)
if(NOT readelf_result EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
if(NOT readelf_output MATCHES "\\(NEEDED\\)[^\n]*\\[libGL\\.so\\.1\\]")
  message(FATAL_ERROR "libGL.so.1 is not among the needed libraries:\n${readelf_output}")
endif()
message(STATUS "${exported_count} JNI exports, libGL.so.1 needed")
