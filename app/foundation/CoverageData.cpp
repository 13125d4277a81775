/*
 * Starts a coverage record as the microphone icon, with zero edges.
 */
#include "foundation/CoverageData.h"

CoverageData::CoverageData()
    : cvid(0)
    , profileId(0)
    , did(0)
    , coverageIdx(-1)
    , left(0)
    , right(0)
    , top(0)
    , bottom(0)
{
}
