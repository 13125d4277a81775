#pragma once

#include "groups/CameraCapability.h"

#include <QList>
#include <QString>

class DBManager;

// Stores a group's human-tracking capabilities in the database. The record
// written is a copy of the first group of the list with that camera id and
// group id (a fresh record when none matches). GUI thread; the manager and
// the list are not owned and must outlive the store.
class HumanTrackingStore
{
public:
    HumanTrackingStore(DBManager *&manager, const QList<PTZDevice> &deviceList)
        : manager(manager), deviceList(deviceList)
    {
    }

    // Logs the request, writes it; true when the write succeeded. A failed
    // write rolls the transaction back; no manager is a failed write.
    bool store(const QString &cameraId, int deviceId, const CameraCapability &capability);

private:
    DBManager *&manager;
    const QList<PTZDevice> &deviceList;
};
