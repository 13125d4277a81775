#pragma once

#include "dispatch/OnlineCameraList.h"
#include "foundation/PTZDevice.h"

#include <QHash>
#include <QList>
#include <QWidget>

class DBManager;

// The device list panel, so far only what the tracking dispatch asks of it:
// the rows' on/off switches and the online camera list. The rows, the forms
// and the database reload come with the panel itself.
//
// Until then the window hands its group list in (setDeviceList) instead of
// the panel reading the database; a row's switch starts as the group's
// stored linkState. GUI thread only.
class DeviceListWidget : public QWidget
{
    Q_OBJECT

public:
    // The manager is not used yet (nor owned).
    explicit DeviceListWidget(DBManager *manager = nullptr, bool supportAllModels = false,
                              QWidget *parent = nullptr);

    // The groups of the rows, in list order; switches start from linkState.
    void setDeviceList(const QList<PTZDevice> &list);

    // Camera state of row `index`, kept in the online camera list; nothing
    // for an index outside the group list.
    void updateCameraState(int index, int state, QString reason);
    int getComboBoxItemState(int deviceId) const;
    QList<OnlineItem> getOnlineCameraList() const { return onlineCameraList.entries(); }
    bool isCameraDeviceIdOnline(int deviceId) const { return onlineCameraList.contains(deviceId); }

    // The row's on/off switch; false when no row has the group.
    bool getComboBoxItemEnable(int deviceId) const;
    void setComboBoxItemEnable(int deviceId, bool enabled);

signals:
    // The user picked another priority group (settings already written).
    void emitPriorityIndexChange();

private:
    QList<PTZDevice> deviceList;
    QHash<int, bool> linkEnabled;
    QHash<int, int> cameraStates;
    OnlineCameraList onlineCameraList;
};
