# camvox_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>])
#
# Builds one Qt Test executable and registers it with CTest. Every test runs
# through tests/isolated.sh, which gives it a fresh temporary HOME and data
# root (CAMVOX_DATA_ROOT) and the offscreen platform, so no test touches the
# real home folder.
function(camvox_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
  set_target_properties(${T_NAME} PROPERTIES BUILD_RPATH "${CAMVOX_OUTPUT_DIR}")
  add_test(NAME ${T_NAME}
           COMMAND bash "${PROJECT_SOURCE_DIR}/tests/isolated.sh" $<TARGET_FILE:${T_NAME}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "CAMVOX_BIN_DIR=${CAMVOX_OUTPUT_DIR};CAMVOX_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
