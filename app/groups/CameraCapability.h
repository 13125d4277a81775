#pragma once

#include "foundation/PTZDevice.h"

#include <QString>

// A group's human-tracking capabilities (supportTracking,
// supportTrackingMode, maxModeValue), as the camera reports let us derive
// them and as the record stores them. Value type; any thread.
struct CameraCapability
{
    int supportTracking = 0;
    int supportTrackingMode = 0;
    int maxModeValue = 0;

    // From a camera report: a name rated -1 gets nothing; else model type 2
    // tracks (1, 0, 1), 3 tracks with modes (1, 1, 3), others nothing.
    static CameraCapability fromReport(int modelType, const QString &cameraName);
    // The triple stored in a record (empty text reads as 0).
    static CameraCapability storedIn(const PTZDevice &group);
    // Writes the triple into a record as decimal text.
    void writeTo(PTZDevice &group) const;

    bool operator==(const CameraCapability &o) const
    {
        return supportTracking == o.supportTracking && supportTrackingMode == o.supportTrackingMode
            && maxModeValue == o.maxModeValue;
    }
};
