# camvox_add_fuzzer(NAME <name> SOURCES <files...> [LIBS <targets...>] [SECONDS <n>]
#                   [CORPUS <folder>] [DICT <file>])
#
# Builds one libFuzzer program and registers a CTest test (label "fuzz") that
# runs it for a short fixed time (CAMVOX_FUZZ_SECONDS unless SECONDS says
# otherwise). The seed corpus is CORPUS, by default corpus/<name>/ beside the
# calling CMakeLists.txt when that folder exists; the dictionary is DICT, by
# default <name>.dict beside it when that file exists. The run copies the
# seeds into a fresh temporary folder, the only corpus folder libFuzzer
# writes to, and reads the seed folder as a second, read-only corpus: nothing
# is written into the source tree. Inputs that crash or break an invariant
# are kept under <build>/fuzz/artifacts/<name>/.
set(CAMVOX_FUZZ_SECONDS 30 CACHE STRING "How long each fuzz target runs under CTest")
# All targets run at the same time: 16 of them stay well inside 24 GB.
set(CAMVOX_FUZZ_RSS_LIMIT_MB 1024 CACHE STRING "Memory limit of one fuzz target under CTest")
# One input that takes longer than this counts as a hang (a tight loop).
set(CAMVOX_FUZZ_INPUT_TIMEOUT 15 CACHE STRING "Seconds one fuzz input may take under CTest")

function(camvox_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;SECONDS;CORPUS;DICT" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz/bin"
                                             BUILD_RPATH "${CAMVOX_OUTPUT_DIR}")
  if(NOT F_SECONDS)
    set(F_SECONDS ${CAMVOX_FUZZ_SECONDS})
  endif()
  if(NOT F_CORPUS AND IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME}")
    set(F_CORPUS "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME}")
  endif()
  if(NOT F_DICT AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${F_NAME}.dict")
    set(F_DICT "${CMAKE_CURRENT_SOURCE_DIR}/${F_NAME}.dict")
  endif()
  foreach(path IN ITEMS F_CORPUS F_DICT)
    if(${path})
      get_filename_component(${path} "${${path}}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    else()
      set(${path} "-")
    endif()
  endforeach()
  add_test(NAME ${F_NAME}
           COMMAND bash "${PROJECT_SOURCE_DIR}/tests/isolated.sh"
                   bash "${PROJECT_SOURCE_DIR}/fuzz/run_fuzzer.sh" $<TARGET_FILE:${F_NAME}>
                   "${CMAKE_BINARY_DIR}/fuzz/artifacts/${F_NAME}" "${F_CORPUS}" "${F_DICT}"
                   -max_total_time=${F_SECONDS} -rss_limit_mb=${CAMVOX_FUZZ_RSS_LIMIT_MB}
                   -timeout=${CAMVOX_FUZZ_INPUT_TIMEOUT} -print_final_stats=0)
  math(EXPR F_TIMEOUT "${F_SECONDS} + 120")
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT ${F_TIMEOUT} LABELS fuzz)
endfunction()
