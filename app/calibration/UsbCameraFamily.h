#pragma once

// The maker's USB camera families: a product id, the word the information
// line names it by, and the camera type, pan and tilt scales and zoom limits
// a Calibration takes for it. A negative scale means the readings run
// opposite to the angle.
struct UsbCameraFamily
{
    int productId;
    const char *familyWord;
    int cameraType;
    double panUnitsPer90;
    double tiltUnitsPer90;
    int minZoom;
    int maxZoom;

    // The family of a product id; null for a product the table does not hold.
    static const UsbCameraFamily *find(int productId);
};
