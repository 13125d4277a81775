#pragma once

#include <QMetaEnum>
#include <QObject>
#include <QString>
#include <QVariant>

class Core;
class DeviceInfo;
class GoogleAnalyticsGA4;
class QWebChannel;
class QWebSocketServer;
class WebSocketClientWrapper;

// The GA4 usage reporter: every screen reports a counted action through
// its signal sendCommand with a code of its own PAGE and EVENT enumerations
// (only key names leave the program) and six values (-1 where a value
// carries nothing).
//
// One instance per process through RequireBigData(), made while the main
// window is built and never released; tests make their own with the
// constructor. GUI thread only. Owns its payload builder, its DeviceInfo and
// the local web channel (WebSocket server on 127.0.0.1, the object "core"),
// through which every payload text reaches the analytics page.
class BigDataGA4 : public QObject
{
    Q_OBJECT

public:
    enum PAGE {
        Program_Start = 0x10000001,
    };
    Q_ENUM(PAGE)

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
        Event_ApplySoftware = 0x11000029,
        Event_ExportSetting = 0x1100002A,
        Event_ImportSetting = 0x1100002B,
        Event_HttpRequest = 0x1100002C,
        Event_HttpRequestEnable = 0x1100002D,
        Event_HttpRequestReceived = 0x1100002E,
        Event_Maximize = 0x1100002F,
        Event_Minimize = 0x11000030,
        Event_Priority = 0x11000031,
        Event_UpgradePermission = 0x11000032,
        Event_SetRemarks = 0x11000033,
        Event_VirtualCamLayout = 0x11000034,
        Event_VirtualCamRemarks = 0x11000035,
        Event_VirtualCamMirror = 0x11000036,
        Event_VirtualCamSwitchDelayTime = 0x11000037,
        Event_VirtualCamAutoCenterSpeaker = 0x11000038,
        Event_AddDevice = 0x11000039,
        Event_DeviceTbInfo = 0x1100003A,
        Event_StartupInfo = 0x1100003B,
        Event_ModeSettings = 0x1100003C,
        Event_ProfileSettings = 0x1100003D,
        Event_VideoOutputResolution = 0x1100003E,
        Event_TwoWayUac = 0x1100003F,
        Event_UsbOutput = 0x11000040,
        Event_StreamVideoOutput = 0x11000041,
        Event_Framerate = 0x11000042,
        Event_Bitrate = 0x11000043,
        Event_IvopInterval = 0x11000044,
        Event_EncodingType = 0x11000045,
        Event_RateControl = 0x11000046,
        Event_UpgradeFirmware = 0x11000047,
        Event_UpdateAdminAccount = 0x11000048,
        Event_UpdateUserAccount = 0x11000049,
        Event_ResetFactoryDefault = 0x1100004A,
        Event_PoeConfirm = 0x1100004B,
        Event_EthernetConfirm = 0x1100004C,
        Event_RtmpStream = 0x1100004D,
        Event_RtmpStream1 = 0x1100004E,
        Event_RtspSecurity = 0x1100004F,
        Event_HlsStream = 0x11000050,
        Event_HttpHttps = 0x11000051,
        Event_HttpUploadCertificate = 0x11000052,
        Event_ReceiveGroup = 0x11000053,
        Event_ReliableUdpConfirm = 0x11000054,
        Event_DiscoveryServerConfirm = 0x11000055,
        Event_MulticastServerConfirm = 0x11000056,
        Event_SaveDebugFiles = 0x11000057,
        Event_MTR = 0x11000058,
        Event_ZR = 0x11000059,
        Event_PC = 0x1100005A,
        Event_MultipleSpeaker = 0x1100005B,
        Event_MultipleSpeakerCountByAudioSignal = 0x1100005C,
        Event_MultipleSpeakerCheckPresetPosition = 0x1100005D,
        Event_MultipleSpeakerTriggerTime = 0x1100005E,
        Event_MultipleSpeakerQuitTime = 0x1100005F,
        Event_FarEndSpeakerTriggerTime = 0x11000060,
        Event_PickupMode = 0x11000061,
        Event_PauseTracking = 0x11000062,
        Event_ChannelMapSetting = 0x11000063,
        Event_AddCoverage = 0x11000064,
        Event_RemoveCoverage = 0x11000065,
        Event_CloseButtonBehavior = 0x11000066,
        Event_CurrentTabMode = 0x11000067,
        Event_SetTcpCommandPort = 0x11000068,
        Event_SetHotKey = 0x11000069,
        Event_SetDateTime = 0x1100006A,
        Event_SyncDateTimeWithPC = 0x1100006B,
        Event_SetAutoReboot = 0x1100006C,
        Event_SetPowerSchedule = 0x1100006D,
        Event_SetInensityThreshold = 0x1100006E,
        Event_SetTalkerPositionAdvanced = 0x1100006F,
        Event_WatermarkSetting = 0x11000070,
        Event_WatermarkImageUpload = 0x11000071,
        Event_WatermarkPosition = 0x11000072,
        Event_LoginDevicePlatform = 0x11000073,
        Event_LoginDeviceUsedTime = 0x11000074,    };
    Q_ENUM(EVENT)

    explicit BigDataGA4(QObject *parent = nullptr);
    ~BigDataGA4() override;

    // The process's reporter, made on the first call.
    static BigDataGA4 *RequireBigData();

    // Sets the payload builder's consent flag; writes nothing.
    void enableGoogleAnalytics(bool on);

    GoogleAnalyticsGA4 *analytics() const { return builder; }
    DeviceInfo *deviceInfo() const { return device; }
    // 0, or Program_Start once it arrived with consent on.
    int currentPage() const { return page; }
    // Starts the local web channel: listens on 127.0.0.1 at the configured
    // port (15241; the test seam may give 0, any free port). A failed listen
    // is logged once and the program runs on. Called once, by the constructor.
    void startWebSocketServer();
    // The port the web channel listens on; 0 when it does not listen.
    quint16 webChannelPort() const;
    // The object published as "core".
    Core *channelObject() const { return core; }

signals:
    // One usage code (BigDataGA4 numbering) and its values; data6 is never
    // read. Runs the dispatch synchronously.
    void sendCommand(int command, QVariant data1, QVariant data2, QVariant data3, QVariant data4, QVariant data5,
                     QVariant data6);
    void sendUserProperties();

public slots:
    void sendCommandForAnalytics(int command, QVariant data1, QVariant data2, QVariant data3, QVariant data4,
                                 QVariant data5, QVariant data6);
    // When the reporter's own country lookup ended: fills the user
    // properties and offers them (sent only with consent).
    void updateUserPropertiesForAnalytics();
    void sendUserPropertiesForAnalytics();

private:
    GoogleAnalyticsGA4 *builder = nullptr;
    DeviceInfo *device = nullptr;
    QMetaEnum pageEnum;
    QMetaEnum eventEnum;
    int page = 0;
    QWebSocketServer *server = nullptr;
    WebSocketClientWrapper *clientWrapper = nullptr;
    QWebChannel *channel = nullptr;
    Core *core = nullptr;
};
