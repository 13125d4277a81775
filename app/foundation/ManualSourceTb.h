#pragma once

// One row of manualSourceTb: an ordered camera source of a profile's manual
// mode. Members are declared in table order.
class ManualSourceTb
{
public:
    ManualSourceTb();

    int msid;            // key, assigned by the database
    int profileId;
    int sourceOrder;
    int deviceTbCamDid;  // deviceTb.did of the camera
    int preset;
    int humanTracking;
    int camView;
    int outputId;
};
