// The usage-event vocabulary: the name and number of every key in both
// reporters' enumerations, the shift from Event_ExportSetting on, the keys
// only the GA4 reporter has, and numbers without a key.
#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "analytics/UsageForms.h"

#include <QMetaEnum>
#include <QtTest>

namespace {

// Compares the enumerations of both reporters, read through Qt's meta-objects, with a hand-written
// table of key names and numbers. The table proves that the listed keys exist with the right
// values, and the key counts then prove that there are no others. Further tests cover numbers that
// must have no key and the reporting form assigned to each key name. The numbers are literals on
// purpose, so that inserting or moving an enumerator, which shifts those after it, makes a test
// fail. The helper finds an enumeration by name, which works for enumerations registered with the
// meta-object.
QMetaEnum enumOf(const QMetaObject &meta, const char *name)
{
    return meta.enumerator(meta.indexOfEnumerator(name));
}

} // namespace

class TestVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void everyKey_data();
    void everyKey();
    void enumerationsHoldExactlyTheTable();
    void sameKeyDifferentNumbers();
    void numbersWithoutKey_data();
    void numbersWithoutKey();
    void everyKeyHasAForm();
};

// Both numberings agree up to Event_ScreenWidgetClick. From there each key that just GA4 has
// pushes the following GA4 numbers one further ahead, so the distance between the columns grows
// from 0 to 1, 2 and finally 3.
void TestVocabulary::everyKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("ga4Value");
    QTest::addColumn<int>("olderValue"); // -1: only the GA4 reporter has it
    // The key doubles as the row name, so a failure report names the key directly.
    const auto row = [](const char *key, int ga4, int older) { QTest::newRow(key) << QString::fromLatin1(key) << ga4 << older; };
    row("Event_ProgramStart", 0x11000001, 0x11000001);
    row("Event_FirstStart", 0x11000002, 0x11000002);
    row("Event_DailyStart", 0x11000003, 0x11000003);
    row("Event_ProgramExit", 0x11000004, 0x11000004);
    row("Event_System", 0x11000005, 0x11000005);
    row("Event_Language", 0x11000006, 0x11000006);
    // 0x11000007 is left out between this row and the previous one. Such gaps belong to both
    // numberings and are tested as numbers without a key.
    row("Event_About", 0x11000008, 0x11000008);
    row("Event_PrivacyPolicy", 0x11000009, 0x11000009);
    row("Event_HelpCenter", 0x1100000A, 0x1100000A);
    row("Event_LinkMore", 0x1100000B, 0x1100000B);
    row("Event_IconHint", 0x1100000C, 0x1100000C);
    row("Event_SelectLink", 0x1100000D, 0x1100000D);
    row("Event_DeleteLink", 0x1100000E, 0x1100000E);
    row("Event_EditLink", 0x1100000F, 0x1100000F);
    row("Event_EnableLink", 0x11000010, 0x11000010);
    row("Event_DisableLink", 0x11000011, 0x11000011);
    row("Event_SetPreset", 0x11000012, 0x11000012);
    row("Event_SetTriggerPresetTime", 0x11000013, 0x11000013);
    row("Event_SetGoBackPresetTime", 0x11000014, 0x11000014);
    row("Event_SetChannel", 0x11000015, 0x11000015);
    row("Event_CamDeviceConnected", 0x11000016, 0x11000016);
    row("Event_MicDeviceConnected", 0x11000017, 0x11000017);
    // The numbers 0x11000018 to 0x1100001A have no key in either enumeration.
    row("Event_NavigationDone", 0x1100001B, 0x1100001B);
    row("Event_TourDone", 0x1100001C, 0x1100001C);
    row("Event_ReadUserManual", 0x1100001F, 0x1100001F);
    row("Event_SetHumanTracking", 0x11000022, 0x11000022);
    row("Event_Search", 0x11000023, 0x11000023);
    row("Event_SetChannelNumber", 0x11000024, 0x11000024);
    row("Event_UsageData", 0x11000025, 0x11000025);
    row("Event_Startup", 0x11000026, 0x11000026);
    row("Event_ScreenWidget", 0x11000027, 0x11000027);
    row("Event_ScreenWidgetClick", 0x11000028, 0x11000028);
    row("Event_ApplySoftware", 0x11000029, -1);
    // First shifted key: Event_ApplySoftware takes 0x11000029 in GA4, so this one is 0x1100002A
    // there but 0x11000029 in the older numbering.
    row("Event_ExportSetting", 0x1100002A, 0x11000029);
    row("Event_ImportSetting", 0x1100002B, 0x1100002A);
    row("Event_HttpRequest", 0x1100002C, 0x1100002B);
    row("Event_HttpRequestEnable", 0x1100002D, 0x1100002C);
    row("Event_HttpRequestReceived", 0x1100002E, 0x1100002D);
    row("Event_Maximize", 0x1100002F, 0x1100002E);
    row("Event_Minimize", 0x11000030, 0x1100002F);
    row("Event_Priority", 0x11000031, 0x11000030);
    row("Event_UpgradePermission", 0x11000032, 0x11000031);
    row("Event_SetRemarks", 0x11000033, 0x11000032);
    row("Event_VirtualCamLayout", 0x11000034, 0x11000033);
    row("Event_VirtualCamRemarks", 0x11000035, 0x11000034);
    row("Event_VirtualCamMirror", 0x11000036, 0x11000035);
    row("Event_VirtualCamSwitchDelayTime", 0x11000037, 0x11000036);
    row("Event_VirtualCamAutoCenterSpeaker", 0x11000038, 0x11000037);
    row("Event_AddDevice", 0x11000039, 0x11000038);
    row("Event_DeviceTbInfo", 0x1100003A, 0x11000039);
    row("Event_StartupInfo", 0x1100003B, -1);
    // The distance is now 2, 0x3C against 0x3A in the last byte, because Event_StartupInfo exists
    // just in GA4.
    row("Event_ModeSettings", 0x1100003C, 0x1100003A);
    row("Event_ProfileSettings", 0x1100003D, 0x1100003B);
    row("Event_VideoOutputResolution", 0x1100003E, 0x1100003C);
    row("Event_TwoWayUac", 0x1100003F, 0x1100003D);
    row("Event_UsbOutput", 0x11000040, 0x1100003E);
    row("Event_StreamVideoOutput", 0x11000041, 0x1100003F);
    row("Event_Framerate", 0x11000042, 0x11000040);
    row("Event_Bitrate", 0x11000043, 0x11000041);
    row("Event_IvopInterval", 0x11000044, 0x11000042);
    row("Event_EncodingType", 0x11000045, 0x11000043);
    row("Event_RateControl", 0x11000046, 0x11000044);
    row("Event_UpgradeFirmware", 0x11000047, 0x11000045);
    row("Event_UpdateAdminAccount", 0x11000048, 0x11000046);
    row("Event_UpdateUserAccount", 0x11000049, 0x11000047);
    row("Event_ResetFactoryDefault", 0x1100004A, 0x11000048);
    row("Event_PoeConfirm", 0x1100004B, 0x11000049);
    row("Event_EthernetConfirm", 0x1100004C, 0x1100004A);
    row("Event_RtmpStream", 0x1100004D, 0x1100004B);
    row("Event_RtmpStream1", 0x1100004E, 0x1100004C);
    row("Event_RtspSecurity", 0x1100004F, 0x1100004D);
    row("Event_HlsStream", 0x11000050, 0x1100004E);
    row("Event_HttpHttps", 0x11000051, 0x1100004F);
    row("Event_HttpUploadCertificate", 0x11000052, 0x11000050);
    row("Event_ReceiveGroup", 0x11000053, 0x11000051);
    row("Event_ReliableUdpConfirm", 0x11000054, 0x11000052);
    row("Event_DiscoveryServerConfirm", 0x11000055, 0x11000053);
    row("Event_MulticastServerConfirm", 0x11000056, 0x11000054);
    row("Event_SaveDebugFiles", 0x11000057, 0x11000055);
    row("Event_MTR", 0x11000058, 0x11000056);
    row("Event_ZR", 0x11000059, 0x11000057);
    row("Event_PC", 0x1100005A, 0x11000058);
    row("Event_MultipleSpeaker", 0x1100005B, 0x11000059);
    row("Event_MultipleSpeakerCountByAudioSignal", 0x1100005C, 0x1100005A);
    row("Event_MultipleSpeakerCheckPresetPosition", 0x1100005D, 0x1100005B);
    row("Event_MultipleSpeakerTriggerTime", 0x1100005E, 0x1100005C);
    row("Event_MultipleSpeakerQuitTime", 0x1100005F, 0x1100005D);
    row("Event_FarEndSpeakerTriggerTime", 0x11000060, -1);
    // Event_FarEndSpeakerTriggerTime raises the distance to 3: 0x61 against 0x5E.
    row("Event_PickupMode", 0x11000061, 0x1100005E);
    row("Event_PauseTracking", 0x11000062, 0x1100005F);
    row("Event_ChannelMapSetting", 0x11000063, 0x11000060);
    row("Event_AddCoverage", 0x11000064, 0x11000061);
    row("Event_RemoveCoverage", 0x11000065, 0x11000062);
    row("Event_CloseButtonBehavior", 0x11000066, 0x11000063);
    row("Event_CurrentTabMode", 0x11000067, 0x11000064);
    row("Event_SetTcpCommandPort", 0x11000068, 0x11000065);
    row("Event_SetHotKey", 0x11000069, 0x11000066);
    row("Event_SetDateTime", 0x1100006A, 0x11000067);
    row("Event_SyncDateTimeWithPC", 0x1100006B, 0x11000068);
    row("Event_SetAutoReboot", 0x1100006C, 0x11000069);
    row("Event_SetPowerSchedule", 0x1100006D, 0x1100006A);
    // From here to the end the keys belong to GA4 alone, so the older enumeration stops at
    // Event_SetPowerSchedule, 0x1100006A.
    row("Event_SetInensityThreshold", 0x1100006E, -1);
    row("Event_SetTalkerPositionAdvanced", 0x1100006F, -1);
    row("Event_WatermarkSetting", 0x11000070, -1);
    row("Event_WatermarkImageUpload", 0x11000071, -1);
    row("Event_WatermarkPosition", 0x11000072, -1);
    row("Event_LoginDevicePlatform", 0x11000073, -1);
    row("Event_LoginDeviceUsedTime", 0x11000074, -1);
}

// Looks each key up in both directions, name to number and number to name. The second direction
// would also expose another, earlier enumerator with the same number, since valueToKey returns the
// first match.
void TestVocabulary::everyKey()
{
    QFETCH(QString, key);
    QFETCH(int, ga4Value);
    QFETCH(int, olderValue);
    // The lookup compares text exactly, so a key in the table must be spelled as the enumerator
    // is.
    const QByteArray name = key.toLatin1();
    const QMetaEnum ga4 = enumOf(BigDataGA4::staticMetaObject, "EVENT");
    const QMetaEnum older = enumOf(BigData::staticMetaObject, "EVENT");
    // keyToValue returns -1 for an unknown name, and the flag tells that apart from a real value.
    bool ok = false;
    QCOMPARE(ga4.keyToValue(name.constData(), &ok), ga4Value);
    QVERIFY(ok);
    // Wrapping the result in a QByteArray compares the characters rather than pointers, and turns
    // a null result into an empty array instead of a crash.
    QCOMPARE(QByteArray(ga4.valueToKey(ga4Value)), name);
    // Reset, because the GA4 lookup above left it true.
    ok = false;
    const int olderFound = older.keyToValue(name.constData(), &ok);
    // A negative number in the table is no value to look for but says that the older enumeration
    // must not know the name.
    if (olderValue < 0) {
        QVERIFY2(!ok, "a key only the GA4 reporter has");
    } else {
        QVERIFY(ok);
        QCOMPARE(olderFound, olderValue);
        QCOMPARE(QByteArray(older.valueToKey(olderValue)), name);
    }
}

void TestVocabulary::enumerationsHoldExactlyTheTable()
{
    const QMetaEnum ga4 = enumOf(BigDataGA4::staticMetaObject, "EVENT");
    const QMetaEnum older = enumOf(BigData::staticMetaObject, "EVENT");
    // The counts follow from the numbering: GA4 runs to 0x74, which is 116, and 8 numbers are
    // gaps, leaving 108. The older one runs to 0x6A, which is 106, and the same 8 gaps leave 98.
    // The difference of 10 is the number of rows marked -1.
    QCOMPARE(ga4.keyCount(), 108);
    QCOMPARE(older.keyCount(), 98);
    // With the counts fixed, the last value ensures that nothing was added at the end in exchange
    // for a key removed elsewhere.
    QCOMPARE(ga4.value(ga4.keyCount() - 1), 0x11000074);
    QCOMPARE(older.value(older.keyCount() - 1), 0x1100006A);
    for (const QMetaObject *meta : {&BigData::staticMetaObject, &BigDataGA4::staticMetaObject}) {
        const QMetaEnum page = enumOf(*meta, "PAGE");
        QCOMPARE(page.keyCount(), 1);
        QCOMPARE(QByteArray(page.key(0)), QByteArray("Program_Start"));
        QCOMPARE(page.value(0), 0x10000001);
        // Values rise with declaration order; every event is of kind 0x11.
        const QMetaEnum events = enumOf(*meta, "EVENT");
        for (int i = 0; i < events.keyCount(); ++i) {
            // The top byte is the kind: 0x11000074 shifted right by 24 bits gives 0x11, while the
            // page 0x10000001 gives 0x10.
            QCOMPARE(events.value(i) >> 24, 0x11);
            // A strict rise also rules out two keys sharing a number. The first entry has no
            // predecessor to compare with.
            if (i > 0)
                QVERIFY(events.value(i) > events.value(i - 1));
        }
    }
}

void TestVocabulary::sameKeyDifferentNumbers()
{
    const QMetaEnum older = enumOf(BigData::staticMetaObject, "EVENT");
    // The GA4 number of Event_ExportSetting names the next key in the older numbering.
    QCOMPARE(QByteArray(older.valueToKey(BigDataGA4::Event_ExportSetting)), QByteArray("Event_ImportSetting"));
    // Below the first GA4-only key the numbers are still interchangeable; Event_ScreenWidgetClick
    // is the last key before the shift.
    QCOMPARE(int(BigData::Event_ScreenWidgetClick), int(BigDataGA4::Event_ScreenWidgetClick));
    QCOMPARE(int(BigData::Event_ExportSetting), 0x11000029);
    // Together with the line above, this shows one number, 0x11000029, standing for two different
    // keys, so a number means nothing without knowing which reporter it belongs to.
    QCOMPARE(int(BigDataGA4::Event_ApplySoftware), 0x11000029);
}

void TestVocabulary::numbersWithoutKey_data()
{
    QTest::addColumn<bool>("ga4");
    QTest::addColumn<int>("number");
    QTest::newRow("gap 0x11000007") << true << 0x11000007;
    QTest::newRow("gap 0x11000018") << true << 0x11000018;
    // One above 0x11000074, the last GA4 event.
    QTest::newRow("past GA4 end") << true << 0x11000075;
    QTest::newRow("older past end") << false << 0x1100006B;
    // A valid number for GA4, where it is Event_LoginDeviceUsedTime, but beyond the older range
    // that ends at 0x1100006A.
    QTest::newRow("older, GA4-only number 0x11000074") << false << 0x11000074;
    QTest::newRow("zero") << false << 0;
    QTest::newRow("minus one") << true << -1;
}

void TestVocabulary::numbersWithoutKey()
{
    QFETCH(bool, ga4);
    QFETCH(int, number);
    const QMetaObject &meta = ga4 ? BigDataGA4::staticMetaObject : BigData::staticMetaObject;
    // valueToKey reports an unknown number with a null pointer, so callers that turn a number into
    // a key must be ready for null.
    QCOMPARE(enumOf(meta, "EVENT").valueToKey(number), static_cast<const char *>(nullptr));
    // The pages are checked too, because an event number could otherwise be mistaken for a page.
    QCOMPARE(enumOf(meta, "PAGE").valueToKey(number), static_cast<const char *>(nullptr));
}

// Walking the GA4 keys is enough for both reporters: the table shows that the older keys are a
// subset of them, and the form is looked up by name, which does not depend on the differing
// numbers.
void TestVocabulary::everyKeyHasAForm()
{
    const QMetaEnum ga4 = enumOf(BigDataGA4::staticMetaObject, "EVENT");
    int notReported = 0;
    for (int i = 0; i < ga4.keyCount(); ++i) {
        const UsageForms::Form form = UsageForms::formOf(ga4.key(i));
        // The key is passed as the message, since the loop has no data row to name the one that
        // failed.
        QVERIFY2(form != UsageForms::Form::Unknown, ga4.key(i));
        if (form == UsageForms::Form::NotReported)
            ++notReported;
    }
    // Event_ModeSettings (0x3C) to Event_SaveDebugFiles (0x57) are 28 consecutive numbers without
    // a gap, and Event_ApplySoftware makes 29. Adding a key inside that range changes this total.
    QCOMPARE(notReported, 29); // Event_ApplySoftware and Event_ModeSettings..Event_SaveDebugFiles
}

QTEST_GUILESS_MAIN(TestVocabulary)
#include "tst_analytics_vocabulary.moc"
