# camvox_add_fuzzer(NAME <name> SOURCES <files...> [LIBS <targets...>] [SECONDS <n>])
#
# Builds one libFuzzer program and registers a CTest test that runs it for a
# short fixed time (default 20 s) from an empty corpus in a temporary folder.
set(CAMVOX_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target runs under CTest")
function(camvox_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;SECONDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz/bin"
                                             BUILD_RPATH "${CAMVOX_OUTPUT_DIR}")
  if(NOT F_SECONDS)
    set(F_SECONDS ${CAMVOX_FUZZ_SECONDS})
  endif()
  add_test(NAME ${F_NAME}
           COMMAND bash "${PROJECT_SOURCE_DIR}/tests/isolated.sh" $<TARGET_FILE:${F_NAME}>
                   -max_total_time=${F_SECONDS} -rss_limit_mb=2048 -print_final_stats=0)
  math(EXPR F_TIMEOUT "${F_SECONDS} + 120")
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT ${F_TIMEOUT} LABELS fuzz)
endfunction()
