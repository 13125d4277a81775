/*
 * Sorts event keys into report forms with a fixed table and turns event values into report words.
 * The form from formOf tells which helper suits the values: switchLabel for Switch,
 * trackingModeLabel for TrackingMode, the text helpers for the others that carry values. Keys are
 * compared byte for byte, so case matters. The Switch list and the comparisons in switchLabel name
 * the same nine keys and must be changed together, or a new switch reports "Unknown".
 */
#include "analytics/UsageForms.h"

#include <QHash>

namespace {

using Form = UsageForms::Form;

QHash<QByteArray, Form> buildForms()
{
    QHash<QByteArray, Form> forms;
    // insert replaces an earlier entry, so a key put in two lists takes the form of the later one.
    const auto add = [&forms](Form form, std::initializer_list<const char *> keys) {
        for (const char *key : keys)
            forms.insert(QByteArray(key), form);
    };
    add(Form::Plain,
        {"Event_ProgramExit", "Event_System", "Event_About", "Event_PrivacyPolicy", "Event_HelpCenter",
         "Event_IconHint", "Event_NavigationDone", "Event_TourDone", "Event_ReadUserManual",
         "Event_ExportSetting", "Event_ImportSetting", "Event_HttpRequest", "Event_Maximize", "Event_Minimize",
         "Event_Priority", "Event_UpgradePermission", "Event_MTR", "Event_ZR", "Event_PC",
         "Event_ChannelMapSetting", "Event_SyncDateTimeWithPC"});
    add(Form::Label,
        {"Event_ProgramStart", "Event_FirstStart", "Event_DailyStart", "Event_LinkMore", "Event_SelectLink",
         "Event_DeleteLink", "Event_EditLink", "Event_EnableLink", "Event_DisableLink", "Event_SetPreset",
         "Event_SetTriggerPresetTime", "Event_SetGoBackPresetTime", "Event_CamDeviceConnected",
         "Event_MicDeviceConnected", "Event_Search", "Event_SetChannelNumber", "Event_HttpRequestReceived",
         "Event_VirtualCamLayout", "Event_VirtualCamSwitchDelayTime", "Event_MultipleSpeaker",
         "Event_MultipleSpeakerCountByAudioSignal", "Event_MultipleSpeakerCheckPresetPosition",
         "Event_MultipleSpeakerTriggerTime", "Event_MultipleSpeakerQuitTime", "Event_FarEndSpeakerTriggerTime",
         "Event_PickupMode", "Event_PauseTracking", "Event_AddCoverage", "Event_RemoveCoverage",
         "Event_CloseButtonBehavior", "Event_CurrentTabMode", "Event_SetTcpCommandPort", "Event_SetHotKey",
         "Event_SetDateTime", "Event_SetAutoReboot", "Event_SetPowerSchedule", "Event_SetInensityThreshold",
         "Event_SetTalkerPositionAdvanced", "Event_WatermarkSetting", "Event_WatermarkImageUpload",
         "Event_WatermarkPosition"});
    add(Form::Switch,
        {"Event_Language", "Event_UsageData", "Event_Startup", "Event_ScreenWidget", "Event_ScreenWidgetClick",
         "Event_HttpRequestEnable", "Event_VirtualCamRemarks", "Event_VirtualCamMirror",
         "Event_VirtualCamAutoCenterSpeaker"});
    add(Form::LabelAndValue, {"Event_SetChannel", "Event_SetRemarks", "Event_AddDevice", "Event_DeviceTbInfo"});
    add(Form::TrackingMode, {"Event_SetHumanTracking"});
    add(Form::StartupInfo, {"Event_StartupInfo"});
    add(Form::LoginDevice, {"Event_LoginDevicePlatform", "Event_LoginDeviceUsedTime"});
    // Listing these keys keeps a declared but unsent event apart from a misspelt key, which formOf
    // answers with Unknown.
    add(Form::NotReported,
        {"Event_ApplySoftware", "Event_ModeSettings", "Event_ProfileSettings", "Event_VideoOutputResolution",
         "Event_TwoWayUac", "Event_UsbOutput", "Event_StreamVideoOutput", "Event_Framerate", "Event_Bitrate",
         "Event_IvopInterval", "Event_EncodingType", "Event_RateControl", "Event_UpgradeFirmware",
         "Event_UpdateAdminAccount", "Event_UpdateUserAccount", "Event_ResetFactoryDefault", "Event_PoeConfirm",
         "Event_EthernetConfirm", "Event_RtmpStream", "Event_RtmpStream1", "Event_RtspSecurity",
         "Event_HlsStream", "Event_HttpHttps", "Event_HttpUploadCertificate", "Event_ReceiveGroup",
         "Event_ReliableUdpConfirm", "Event_DiscoveryServerConfirm", "Event_MulticastServerConfirm",
         "Event_SaveDebugFiles"});
    return forms;
}

// Tests the stored type and not whether a conversion is possible, because an integer variant can
// be converted to QString too.
bool holdsText(const QVariant &value)
{
    return value.userType() == QMetaType::QString || value.userType() == QMetaType::QByteArray;
}

} // namespace

UsageForms::Form UsageForms::formOf(const QByteArray &key)
{
    // Built by the first call. The language makes that initialization thread-safe, and the table
    // is only read afterwards, so calls from several threads need no lock.
    static const QHash<QByteArray, Form> forms = buildForms();
    return forms.value(key, Form::Unknown);
}

bool UsageForms::isAbsent(const QVariant &value)
{
    // Texts have to leave before toInt, which would parse the text "-1" as the absent mark. An
    // invalid variant counts as present and is later written as "0".
    if (!value.isValid() || holdsText(value))
        return false;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && number == -1;
}

QString UsageForms::asText(const QVariant &value)
{
    if (holdsText(value))
        return value.toString();
    // A value that cannot be converted to an integer gives "0", the same as a real zero.
    return QString::number(value.toInt());
}

QString UsageForms::asIntegerText(const QVariant &value)
{
    // A text is parsed here, not passed on as in asText: "007" becomes "7".
    return QString::number(value.toInt());
}

QString UsageForms::switchLabel(const QByteArray &key, const QVariant &data1)
{
    // ok tells a real 0 from a failed conversion, which also returns 0 and would otherwise get the
    // word for 0. Both "abc" and 2 end as "Unknown".
    bool ok = false;
    const int index = data1.toInt(&ok);
    if (!ok || (index != 0 && index != 1))
        return QStringLiteral("Unknown");
    // What 1 means depends on the key: "On" for Event_VirtualCamAutoCenterSpeaker, but "Off" for
    // Event_VirtualCamRemarks and Event_VirtualCamMirror. The groups below therefore cannot be
    // merged.
    const bool one = index == 1;
    if (key == "Event_Language")
        return one ? QStringLiteral("zh-TW") : QStringLiteral("en-US");
    if (key == "Event_VirtualCamAutoCenterSpeaker")
        return one ? QStringLiteral("On") : QStringLiteral("Off");
    if (key == "Event_ScreenWidgetClick")
        return one ? QStringLiteral("Play") : QStringLiteral("Pause");
    if (key == "Event_VirtualCamRemarks" || key == "Event_VirtualCamMirror")
        return one ? QStringLiteral("Off") : QStringLiteral("On");
    if (key == "Event_UsageData" || key == "Event_Startup" || key == "Event_ScreenWidget"
        || key == "Event_HttpRequestEnable")
        return one ? QStringLiteral("Disable") : QStringLiteral("Enable");
    // Reached by a key outside the Switch form, even when data1 is 0 or 1.
    return QStringLiteral("Unknown");
}

QString UsageForms::trackingModeLabel(const QVariant &data2)
{
    // A value that is no number reads as 0 and falls to the default, so there is no "Unknown" here
    // as in switchLabel.
    switch (data2.toInt()) {
    case 1:
        return QStringLiteral("Presenter");
    case 2:
        return QStringLiteral("Zone");
    case 3:
        return QStringLiteral("Hybrid");
    case 4:
        return QStringLiteral("Segment");
    default:
        return QStringLiteral("Off");
    }
}
