# How the project adds its executables. Every one lands in <build>/bin/
# (CMAKE_RUNTIME_OUTPUT_DIRECTORY), beside libTraceHub and the language files,
# and is named after the folder that defines it:
#
#   tests          tst_<folder>_<thing>   camvox_add_test, camvox_add_test_helper
#   benchmarks     bench_<folder>         camvox_add_bench
#   tools          camvox-<folder>        camvox_add_tool
#
# A name outside this scheme stops the configuration, as does a listed source
# that does not exist: nothing is left out of the build quietly.

# Fails the configuration unless `name` matches `pattern`.
function(_camvox_check_name kind name pattern expected)
  if(NOT name MATCHES "${pattern}")
    message(FATAL_ERROR "${kind} '${name}' in ${CMAKE_CURRENT_SOURCE_DIR}: "
                        "the name must be ${expected}")
  endif()
endfunction()

# The folder of the calling CMakeLists.txt, as a name part.
macro(_camvox_folder out)
  get_filename_component(${out} "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
endmacro()

# A sanitizer build's report fails the test that caused it, and goes to
# standard output (some tests capture standard error). Qt's own
# allocations that live until exit are not reported as leaks. The program
# runs several times slower under a checker, so the tests' waits for what
# the program does stretch by CAMVOX_TEST_WAIT_SCALE (TestEnvironment::
# waitMs); the normal build keeps them as written.
set(CAMVOX_SANITIZER_ENV "")
if(CAMVOX_ASAN)
  set(CAMVOX_SANITIZER_ENV ";ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:log_path=stdout;CAMVOX_TEST_WAIT_SCALE=3")
elseif(CAMVOX_TSAN)
  # glib's slice allocator hands memory between threads under its own locks,
  # out of the checker's sight; G_SLICE=always-malloc makes it use malloc.
  # The suppressions name library functions only (see the file).
  set(CAMVOX_SANITIZER_ENV
      ";TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:log_path=stdout:suppressions=${PROJECT_SOURCE_DIR}/tests/kit/ThreadSanitizer.supp;CAMVOX_TEST_WAIT_SCALE=6;G_SLICE=always-malloc")
endif()

# camvox_add_test(NAME tst_<folder>_<thing> SOURCES <files...> [LIBS <targets...>]
#                 [RUNS <targets...>] [TIMEOUT <s>])
#
# Builds one Qt Test executable and registers it with CTest under the same
# name. Every test runs through tests/isolated.sh, which gives it a fresh
# temporary HOME and data root (CAMVOX_DATA_ROOT) and the offscreen platform,
# so no test touches the real home folder. CAMVOX_BIN_DIR tells it where the
# built programs are; RUNS names the programs it starts, so they are built
# before it.
function(camvox_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;RUNS" ${ARGN})
  _camvox_folder(folder)
  _camvox_check_name("Test" "${T_NAME}" "^tst_${folder}_[a-z0-9_]+$" "tst_${folder}_<thing>")
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBS})
  if(CAMVOX_TSAN)
    # Qt's locks and handovers between threads made visible to the checker.
    target_sources(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests/kit/QtLocksForThreadSanitizer.cpp"
                                     "${PROJECT_SOURCE_DIR}/tests/kit/QtHandoversForThreadSanitizer.cpp"
                                     "${PROJECT_SOURCE_DIR}/tests/kit/ThreadSanitizerKit.h")
  endif()
  if(T_RUNS)
    add_dependencies(${T_NAME} ${T_RUNS})
  endif()
  add_test(NAME ${T_NAME}
           COMMAND bash "${PROJECT_SOURCE_DIR}/tests/isolated.sh" $<TARGET_FILE:${T_NAME}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "CAMVOX_BIN_DIR=${CAMVOX_OUTPUT_DIR};CAMVOX_SOURCE_DIR=${PROJECT_SOURCE_DIR}${CAMVOX_SANITIZER_ENV}")
endfunction()

# camvox_add_test_helper(NAME tst_<folder>_<thing> SOURCES <files...> [LIBS <targets...>])
#
# A program that a test of the same folder starts (not a test itself, so not
# registered with CTest).
function(camvox_add_test_helper)
  cmake_parse_arguments(H "" "NAME" "SOURCES;LIBS" ${ARGN})
  _camvox_folder(folder)
  _camvox_check_name("Test helper" "${H_NAME}" "^tst_${folder}_[a-z0-9_]+$" "tst_${folder}_<thing>")
  add_executable(${H_NAME} ${H_SOURCES})
  target_link_libraries(${H_NAME} PRIVATE ${H_LIBS})
endfunction()

# camvox_add_cipher_run(TEST <test>)
#
# Registers an already added database suite a second time, as
# <test>_SQLITECIPHER, on the encrypted driver. The suites take their driver
# from CAMVOX_TEST_SQL_DRIVER (see tests/database/TestDatabase.h); Qt finds
# the plugin through QT_PLUGIN_PATH.
function(camvox_add_cipher_run)
  cmake_parse_arguments(C "" "TEST" "" ${ARGN})
  if(NOT TARGET ${C_TEST})
    message(FATAL_ERROR "camvox_add_cipher_run: no test '${C_TEST}' was added before")
  endif()
  add_test(NAME ${C_TEST}_SQLITECIPHER
    COMMAND bash "${PROJECT_SOURCE_DIR}/tests/isolated.sh" $<TARGET_FILE:${C_TEST}>)
  set_tests_properties(${C_TEST}_SQLITECIPHER PROPERTIES TIMEOUT 300
    ENVIRONMENT "CAMVOX_BIN_DIR=${CAMVOX_OUTPUT_DIR};CAMVOX_SOURCE_DIR=${PROJECT_SOURCE_DIR};QT_PLUGIN_PATH=${CAMVOX_OUTPUT_DIR};CAMVOX_TEST_SQL_DRIVER=SQLITECIPHER;CAMVOX_TEST_SQL_OPTIONS=QSQLITE_USE_CIPHER=sqlcipher\\;SQLCIPHER_LEGACY=4;CAMVOX_TEST_SQL_PASSWORD=camvox-suite-test-key")
endfunction()

# camvox_add_bench(NAME bench_<folder> SOURCES <files...> [LIBS <targets...>]
#                  [RUNS <targets...>])
#
# A timed harness that prints its figures; never run by CTest. RUNS names the
# programs it starts, so they are built before it.
function(camvox_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS;RUNS" ${ARGN})
  _camvox_folder(folder)
  _camvox_check_name("Benchmark" "${B_NAME}" "^bench_${folder}$" "bench_${folder}")
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS})
  if(B_RUNS)
    add_dependencies(${B_NAME} ${B_RUNS})
  endif()
endfunction()

# camvox_add_tool(NAME camvox-<folder> SOURCES <files...> [LIBS <targets...>])
#
# A program a person starts by hand (fake devices, harnesses on loopback).
function(camvox_add_tool)
  cmake_parse_arguments(O "" "NAME" "SOURCES;LIBS" ${ARGN})
  _camvox_folder(folder)
  _camvox_check_name("Tool" "${O_NAME}" "^camvox-${folder}$" "camvox-${folder}")
  add_executable(${O_NAME} ${O_SOURCES})
  target_link_libraries(${O_NAME} PRIVATE ${O_LIBS})
endfunction()
