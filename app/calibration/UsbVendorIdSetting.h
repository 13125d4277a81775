#pragma once

// The maker's USB vendor id, which Calibration::mappingUSBCameraDevice
// compares a camera's vendor id with: key "MakerVendorId" of the group
// "UsbCamera" in PlatformPaths::settingsFile(), a decimal number. Missing or
// not a number: kDefaultVendorId, a placeholder that no USB vendor carries
// (0xffff is reserved), so no camera is recognised until the id is set.
// Nothing is written. Reads the file on every call; any thread.
class UsbVendorIdSetting
{
public:
    static constexpr int kDefaultVendorId = 0xffff;

    static int load();
};
