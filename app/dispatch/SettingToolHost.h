#pragma once

#include <QString>
#include <QStringList>

// What the USB camera and virtual camera rules ask of the window around
// them: the camera setting tool's sink, the device list rows, the layout
// setting, the USB cameras the tool reported, and the steps of the Active
// Position set-up. The main window implements it; tests hand in a recording
// host. GUI thread only; called synchronously from the rule that needs it.
class SettingToolHost
{
public:
    virtual ~SettingToolHost() = default;

    // The sink of every composed command (transmits nothing here).
    virtual void sendToTool(const QString &message) = 0;
    // Device list: the camera state of a group's row (0 without a row), and
    // a new state for row `index` (ignored for a row that does not exist).
    virtual int rowState(int deviceId) const = 0;
    virtual void updateCameraState(int index, int state, const QString &reason) = 0;
    // Virtual-camera layout, read at every use: true for SideBySide.
    virtual bool sideBySide(int outputId) = 0;
    // Unique ids of the USB cameras of the last camera list.
    virtual QStringList usbCameraUniqueIds() const = 0;
    // The set-up dialog's overlay is shown (blocks the shown group's moves).
    virtual bool isBlockViewShown() const = 0;
    virtual int shownGroupIndex() const = 0;
    // Active Position: a camera position for a group (needCheck arms the
    // read-back).
    virtual void sendCoordinate(QStringList list, int deviceId, QString uniqueString, bool needCheck) = 0;
};
