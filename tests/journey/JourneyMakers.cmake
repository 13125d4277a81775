# The journey's further makers and settings: one fake system of each maker
# beside the journey's peers (MakerPeers) and the steps of further groups
# and of the settings dialog (MakerSteps), on top of CamvoxJourneyDriver.
# The journey tests and camvox-screens --journey link it; like the driver it
# never links the test kit. Included from the top level after
# JourneyDriver.cmake.
set(journey_makers_dir "${CMAKE_CURRENT_LIST_DIR}")
add_library(CamvoxJourneyMakers STATIC
  "${journey_makers_dir}/MakerPeers.cpp" "${journey_makers_dir}/MakerPeers.h"
  "${journey_makers_dir}/MakerSteps.cpp" "${journey_makers_dir}/MakerSteps.h")
target_include_directories(CamvoxJourneyMakers PUBLIC "${journey_makers_dir}")
target_link_libraries(CamvoxJourneyMakers PUBLIC CamvoxJourneyDriver CamvoxFakes)
