/*
 * Starts a manual source with preset -1, outputId 1 and zeros elsewhere.
 */
#include "foundation/ManualSourceTb.h"

ManualSourceTb::ManualSourceTb()
    : msid(0)
    , profileId(0)
    , sourceOrder(0)
    , deviceTbCamDid(0)
    , preset(-1)
    , humanTracking(0)
    , camView(0)
    , outputId(1)
{
}
