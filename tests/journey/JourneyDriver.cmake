# The journey's input-event driver and its loopback peers: the journey tests
# and camvox-screens --journey drive the real window through it. It links
# QtTest for the input events, never the test kit, so a tool may link it.
# Included from the top level, like WindowRigs.cmake.
set(journey_driver_dir "${CMAKE_CURRENT_LIST_DIR}")
add_library(CamvoxJourneyDriver STATIC
  "${journey_driver_dir}/JourneyDriver.cpp" "${journey_driver_dir}/JourneyDriver.h"
  "${journey_driver_dir}/JourneyPeers.cpp" "${journey_driver_dir}/JourneyPeers.h")
target_include_directories(CamvoxJourneyDriver PUBLIC "${journey_driver_dir}")
target_link_libraries(CamvoxJourneyDriver PUBLIC CamvoxFakes CamvoxGui Qt5::Test)
get_target_property(journey_driver_links CamvoxJourneyDriver LINK_LIBRARIES)
if(journey_driver_links MATCHES "CamvoxTestKit")
  message(FATAL_ERROR "CamvoxJourneyDriver must not link the test kit")
endif()
