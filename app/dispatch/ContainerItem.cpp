/*
 * Resets parts of a slot in place; resetGetPtz ends in armReadBack, so the read-back start values
 * are set by one method.
 */
#include "dispatch/ContainerItem.h"

void ContainerItem::clearActivePositionSamples()
{
    activePositionList1.clear();
    activePositionList2.clear();
    activePositionList3.clear();
    activePositionList4.clear();
    activePositionCount = 0;
}

void ContainerItem::resetGetPtz()
{
    channelId = -1;
    presetValue = -1;
    humanTrackingMode = 0;
    armReadBack();
}

void ContainerItem::armReadBack()
{
    lastPan = -1;
    lastTilt = -1;
    lastZoom = -1;
    stableReadCount = 2;
}
