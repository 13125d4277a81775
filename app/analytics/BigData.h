#pragma once

#include <QObject>
#include <QVariant>

// The older usage reporter (measurement protocol), so far a stand-in: the
// process-wide object, its page and event codes and the slot the main
// window hands events to. Creating it records the running version as the
// settings' BigData/appVersion, as the reporter does; it sends nothing yet.
// Tests observe the events on MainWindow::sendCommand, the signal the window
// relays them through.
//
// GUI thread; created by the first RequireBigData() and never released.
class BigData : public QObject
{
    Q_OBJECT

public:
    enum PAGE { Program_Start = 0x10000001 };
    Q_ENUM(PAGE)

    // This reporter's own codes (some differ from BigDataGA4's).
    enum EVENT {
        Event_ProgramStart = 0x11000001,
        Event_FirstStart = 0x11000002,
        Event_DailyStart = 0x11000003,
        Event_ProgramExit = 0x11000004,
        Event_LinkMore = 0x1100000B,
        Event_IconHint = 0x1100000C,
        Event_EditLink = 0x1100000F,
        Event_MicDeviceConnected = 0x11000017,
        Event_SetChannelNumber = 0x11000024,
        Event_ScreenWidgetClick = 0x11000028,
        Event_Maximize = 0x1100002E,
        Event_Minimize = 0x1100002F,
        Event_UpgradePermission = 0x11000031,
        Event_VirtualCamLayout = 0x11000033,
        Event_PC = 0x11000058,
        Event_PickupMode = 0x1100005E,
    };
    Q_ENUM(EVENT)

    static BigData *RequireBigData();

    // Stores the usage-data consent (stand-in: nothing).
    void enableGoogleAnalytic(bool enable);

public slots:
    // One usage event; -1 marks a value that carries nothing.
    void receiveCommand(int command, QVariant data1 = -1, QVariant data2 = -1, QVariant data3 = -1,
                        QVariant data4 = -1, QVariant data5 = -1, QVariant data6 = -1);

private:
    BigData();
};
