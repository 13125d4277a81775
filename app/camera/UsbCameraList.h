#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// One USB camera the camera setting tool reported, in the tool's order.
struct UsbCameraItem
{
    QString modelName;
    QString cameraId;  // the value a USB group stores in cameraID
    QString uniqueId;  // the value a USB group stores in uniqueID
    bool isNew = false; // uniqueId was not in the previous list
};

// A camera list of the setting tool read: "N/p" then N triples of model,
// camera id and unique id. Only complete triples count (a count larger than
// the triples present yields those present; a count that is no number reads
// 0; a negative count none). A model rated 0 by
// Util::getCameraModelSupportedValue is skipped; any other becomes a
// selector row; a triple with all three fields non-empty is also listed.
// Pure; any thread.
struct UsbCameraListReply
{
    int count = 0;
    QStringList selectorModels;
    QList<UsbCameraItem> cameras;

    // `previous`: the list the new one replaces (sets isNew).
    static UsbCameraListReply parse(const QString &text, const QList<UsbCameraItem> &previous);
};
