#pragma once

#include <QString>

// One row of deviceTb: a single camera or microphone system with its address
// and account. Members are declared in table order. pwd is kept as given; the
// database file itself is encrypted, and the value is never logged.
class DeviceTb
{
public:
    DeviceTb();

    int did;                   // key, assigned by the database
    int deviceType;
    int connectType;
    QString ipAddress;
    QString account;
    QString pwd;
    QString ndiGroup;
    QString uniqueString;
    QString deviceName;        // NOT NULL
    int operateType;
    int enableTracking;
    int humanTrackingMaxMode;
    QString rtspUrl;
    int streamingType;
};
