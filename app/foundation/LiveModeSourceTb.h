#pragma once

// One row of liveModeSourceTb: an ordered camera source of a live-mode
// layout. Members are declared in table order.
class LiveModeSourceTb
{
public:
    LiveModeSourceTb();

    int lsid;            // key, assigned by the database
    int liveModeLayout;
    int sourceOrder;
    int deviceTbCamDid;  // deviceTb.did of the camera
    int camView;
    int outputId;
};
