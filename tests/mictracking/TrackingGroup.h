#pragma once

#include "foundation/PTZDevice.h"

#include <QString>

// The group every tracking test uses, whether it drives the engine or the
// tracking rules alone.
namespace TrackingGroup {

constexpr int kDeviceId = 7;

// The group's IP camera (loopback).
QString cameraIp();

// A linked group with 8 channels, channel k bound to preset k (stored
// "k+1#0"), a trigger time of 1000 ms and no go-back time.
PTZDevice makeDevice(const QString &brandText);

} // namespace TrackingGroup
