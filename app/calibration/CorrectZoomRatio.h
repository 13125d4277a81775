#pragma once

#include "calibration/ZoomRatioRow.h"

#include <array>
#include <cstddef>

constexpr std::size_t kCorrectZoomRatioRows = 741;

// The process-wide zoom correction table, read by the zoom look-up of camera
// types 100 to 107 through each Calibration's own copy (zoomRatioMap).
//
// Keys (ratio times 100) run from 100 to 600 in steps of 1 and from 610 to
// 3000 in steps of 10, ascending. Column 1 runs from 240 to 35704, column 2
// from 0 to 28448 (reached at key 1200 and kept to the end), column 3 from
// 320 to 21696; every column rises monotonically. The rows at the keys 100,
// 101, 110, 150, 200, 300, 400, 600, 800, 1600 and 3000 are the measured
// ones; the rows between them lie on straight lines between their
// neighbours (truncated to whole values).
//
// Built at compile time (constant initialisation), so it is complete before
// any code runs and may be read from any thread.
extern const std::array<ZoomRatioRow, kCorrectZoomRatioRows> correct_zoom_ratio;
