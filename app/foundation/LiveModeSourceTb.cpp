/*
 * Starts a live-mode source row with zeros, except outputId, which is 1.
 */
#include "foundation/LiveModeSourceTb.h"

LiveModeSourceTb::LiveModeSourceTb()
    : lsid(0)
    , liveModeLayout(0)
    , sourceOrder(0)
    , deviceTbCamDid(0)
    , camView(0)
    , outputId(1)
{
}
