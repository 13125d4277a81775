#pragma once

#include <QObject>
#include <QVariant>

// The GA4 usage reporter, so far a stand-in: the process-wide object, its
// page and event codes and its reporting signal. Creating it records the
// running version as the settings' BigData/appVersion, as the reporter
// does; it sends nothing yet. Tests observe the events on sendCommand.
//
// GUI thread; created by the first RequireBigData() and never released.
class BigDataGA4 : public QObject
{
    Q_OBJECT

public:
    enum PAGE { Program_Start = 0x10000001 };
    Q_ENUM(PAGE)

    // This reporter's own codes (some differ from BigData's).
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
        Event_Maximize = 0x1100002F,
        Event_Minimize = 0x11000030,
        Event_UpgradePermission = 0x11000032,
        Event_VirtualCamLayout = 0x11000034,
        Event_PC = 0x1100005A,
        Event_PickupMode = 0x11000061,
        Event_SetInensityThreshold = 0x1100006E,
        Event_SetTalkerPositionAdvanced = 0x1100006F,
    };
    Q_ENUM(EVENT)

    static BigDataGA4 *RequireBigData();

    // Switches sending on or off (stand-in: nothing).
    void enableGoogleAnalytics(bool enable);

signals:
    // One usage event with this reporter's code; -1 marks a value that
    // carries nothing.
    void sendCommand(int command, QVariant data1, QVariant data2, QVariant data3, QVariant data4, QVariant data5,
                     QVariant data6);

public slots:
    void sendCommandForAnalytics(int command, QVariant data1, QVariant data2, QVariant data3, QVariant data4,
                                 QVariant data5, QVariant data6);

private:
    BigDataGA4();
};
