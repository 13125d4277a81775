#pragma once

#include <cstdint>

// One row of the zoom correction table: a zoom ratio times 100 and the
// camera zoom value for that ratio in each of three camera families.
struct ZoomRatioRow
{
    std::int32_t ratioKey = 0;
    std::int32_t zoomColumn1 = 0;
    std::int32_t zoomColumn2 = 0;
    std::int32_t zoomColumn3 = 0;
};
