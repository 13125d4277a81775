#pragma once

#include <QMetaEnum>
#include <QObject>
#include <QString>
#include <QVariant>

class DeviceInfo;
class GoogleAnalytic;

// The older usage reporter: turns a usage code of its own PAGE and EVENT
// enumerations (only the key names leave the program) into at most one
// measurement-protocol hit, posted by its GoogleAnalytic while the user
// agrees to usage-data collection.
//
// One instance per process through RequireBigData(), made while the main
// window is built and never released; tests make their own with the
// constructor. GUI thread only: receiveCommand builds and hands over the hit
// before it returns. Owns its GoogleAnalytic and its DeviceInfo.
class BigData : public QObject
{
    Q_OBJECT

public:
    enum PAGE {
        Program_Start = 0x10000001,
    };
    Q_ENUM(PAGE)

    // The same key names as BigDataGA4::EVENT, without the ten keys only
    // the GA4 reporter has: from Event_ExportSetting on the numbers differ.
    enum EVENT {
        Event_ProgramStart = 0x11000001,
        Event_FirstStart = 0x11000002,
        Event_DailyStart = 0x11000003,
        Event_ProgramExit = 0x11000004,
        Event_System = 0x11000005,
        Event_Language = 0x11000006,
        Event_About = 0x11000008,
        Event_PrivacyPolicy = 0x11000009,
        Event_HelpCenter = 0x1100000A,
        Event_LinkMore = 0x1100000B,
        Event_IconHint = 0x1100000C,
        Event_SelectLink = 0x1100000D,
        Event_DeleteLink = 0x1100000E,
        Event_EditLink = 0x1100000F,
        Event_EnableLink = 0x11000010,
        Event_DisableLink = 0x11000011,
        Event_SetPreset = 0x11000012,
        Event_SetTriggerPresetTime = 0x11000013,
        Event_SetGoBackPresetTime = 0x11000014,
        Event_SetChannel = 0x11000015,
        Event_CamDeviceConnected = 0x11000016,
        Event_MicDeviceConnected = 0x11000017,
        Event_NavigationDone = 0x1100001B,
        Event_TourDone = 0x1100001C,
        Event_ReadUserManual = 0x1100001F,
        Event_SetHumanTracking = 0x11000022,
        Event_Search = 0x11000023,
        Event_SetChannelNumber = 0x11000024,
        Event_UsageData = 0x11000025,
        Event_Startup = 0x11000026,
        Event_ScreenWidget = 0x11000027,
        Event_ScreenWidgetClick = 0x11000028,
        Event_ExportSetting = 0x11000029,
        Event_ImportSetting = 0x1100002A,
        Event_HttpRequest = 0x1100002B,
        Event_HttpRequestEnable = 0x1100002C,
        Event_HttpRequestReceived = 0x1100002D,
        Event_Maximize = 0x1100002E,
        Event_Minimize = 0x1100002F,
        Event_Priority = 0x11000030,
        Event_UpgradePermission = 0x11000031,
        Event_SetRemarks = 0x11000032,
        Event_VirtualCamLayout = 0x11000033,
        Event_VirtualCamRemarks = 0x11000034,
        Event_VirtualCamMirror = 0x11000035,
        Event_VirtualCamSwitchDelayTime = 0x11000036,
        Event_VirtualCamAutoCenterSpeaker = 0x11000037,
        Event_AddDevice = 0x11000038,
        Event_DeviceTbInfo = 0x11000039,
        Event_ModeSettings = 0x1100003A,
        Event_ProfileSettings = 0x1100003B,
        Event_VideoOutputResolution = 0x1100003C,
        Event_TwoWayUac = 0x1100003D,
        Event_UsbOutput = 0x1100003E,
        Event_StreamVideoOutput = 0x1100003F,
        Event_Framerate = 0x11000040,
        Event_Bitrate = 0x11000041,
        Event_IvopInterval = 0x11000042,
        Event_EncodingType = 0x11000043,
        Event_RateControl = 0x11000044,
        Event_UpgradeFirmware = 0x11000045,
        Event_UpdateAdminAccount = 0x11000046,
        Event_UpdateUserAccount = 0x11000047,
        Event_ResetFactoryDefault = 0x11000048,
        Event_PoeConfirm = 0x11000049,
        Event_EthernetConfirm = 0x1100004A,
        Event_RtmpStream = 0x1100004B,
        Event_RtmpStream1 = 0x1100004C,
        Event_RtspSecurity = 0x1100004D,
        Event_HlsStream = 0x1100004E,
        Event_HttpHttps = 0x1100004F,
        Event_HttpUploadCertificate = 0x11000050,
        Event_ReceiveGroup = 0x11000051,
        Event_ReliableUdpConfirm = 0x11000052,
        Event_DiscoveryServerConfirm = 0x11000053,
        Event_MulticastServerConfirm = 0x11000054,
        Event_SaveDebugFiles = 0x11000055,
        Event_MTR = 0x11000056,
        Event_ZR = 0x11000057,
        Event_PC = 0x11000058,
        Event_MultipleSpeaker = 0x11000059,
        Event_MultipleSpeakerCountByAudioSignal = 0x1100005A,
        Event_MultipleSpeakerCheckPresetPosition = 0x1100005B,
        Event_MultipleSpeakerTriggerTime = 0x1100005C,
        Event_MultipleSpeakerQuitTime = 0x1100005D,
        Event_PickupMode = 0x1100005E,
        Event_PauseTracking = 0x1100005F,
        Event_ChannelMapSetting = 0x11000060,
        Event_AddCoverage = 0x11000061,
        Event_RemoveCoverage = 0x11000062,
        Event_CloseButtonBehavior = 0x11000063,
        Event_CurrentTabMode = 0x11000064,
        Event_SetTcpCommandPort = 0x11000065,
        Event_SetHotKey = 0x11000066,
        Event_SetDateTime = 0x11000067,
        Event_SyncDateTimeWithPC = 0x11000068,
        Event_SetAutoReboot = 0x11000069,
        Event_SetPowerSchedule = 0x1100006A,    };
    Q_ENUM(EVENT)

    // Makes the reporter (creation steps in order: logging filter rule, hit
    // client with its consent reconciliation, user id, device information
    // with its country lookup, enumerations).
    explicit BigData(QObject *parent = nullptr);
    ~BigData() override;

    // The process's reporter, made on the first call.
    static BigData *RequireBigData();

    void enableGoogleAnalytic(bool enable);
    // The id of the user-id file (Qt's user-scope INI of the organisation
    // "UserInfo", key "userID"): made and written when the file does not
    // exist; empty when the file exists without the key.
    QString getUserID();

    GoogleAnalytic *analytic() const { return client; }
    DeviceInfo *deviceInfo() const { return device; }
    // 0, or Program_Start once the start page view was sent.
    int currentPage() const { return page; }

public slots:
    // One usage code (BigData numbering) with its values; -1 is absent.
    // Only data1 and data2 are read.
    void receiveCommand(int command, QVariant data1 = -1, QVariant data2 = -1, QVariant data3 = -1,
                        QVariant data4 = -1, QVariant data5 = -1, QVariant data6 = -1);

signals:
    // Emitted at the start of every receiveCommand, before consent is
    // looked at: lets a recorder see what the reporter was handed.
    void commandReceived(int command, QVariant data1, QVariant data2, QVariant data3, QVariant data4,
                         QVariant data5, QVariant data6);

private:
    void sendStartPageView();

    GoogleAnalytic *client = nullptr;
    DeviceInfo *device = nullptr;
    QMetaEnum pageEnum;
    QMetaEnum eventEnum;
    int page = 0;
};
