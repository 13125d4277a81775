# The road and the soak through the program's own main window: a window
# over seeded groups (RigWindow) and the two rigs built on it. Benchmarks
# and tools link it too, so it links no test framework.
set(window_rigs_dir "${CMAKE_CURRENT_LIST_DIR}")
add_library(CamvoxWindowRigs STATIC
  "${window_rigs_dir}/RigProcess.cpp" "${window_rigs_dir}/RigProcess.h"
  "${window_rigs_dir}/RigWindow.cpp" "${window_rigs_dir}/RigWindow.h"
  "${window_rigs_dir}/SoakGroupRig.cpp" "${window_rigs_dir}/SoakGroupRig.h"
  "${window_rigs_dir}/VoiceRoadRig.cpp" "${window_rigs_dir}/VoiceRoadRig.h")
target_include_directories(CamvoxWindowRigs PUBLIC "${window_rigs_dir}")
target_link_libraries(CamvoxWindowRigs PUBLIC CamvoxFakes CamvoxGui)
get_target_property(window_rig_links CamvoxWindowRigs LINK_LIBRARIES)
if(window_rig_links MATCHES "Qt5::Test|CamvoxTestKit")
  message(FATAL_ERROR "CamvoxWindowRigs must not link QtTest or the test kit")
endif()
