// The rules of the group start-up and of camera identity, without a window:
// start delays, which records are groups and which start, the address the
// engine is handed, network-camera look-up, the capability triple of a
// camera report and the setting tool's texts.
#include "groups/CameraCapability.h"
#include "groups/GroupStartRules.h"
#include "groups/SettingToolCommands.h"

#include <QTest>

// Each test with a _data partner runs once per row of that table, and QFETCH reads the values by
// column name, so name and type must match in both functions.
class GroupRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void startDelay_data();
    void startDelay();
    void groupIds_data();
    void groupIds();
    void startsAtLoad_data();
    void startsAtLoad();
    void engineMicAddress_data();
    void engineMicAddress();
    void isIpCamera_data();
    void isIpCamera();
    void capabilityFromReport_data();
    void capabilityFromReport();
    void settingToolTexts();
};

// The delay grows by 300 ms per list index and starts at 300, not at 0: index 2 gives (2 + 1) *
// 300 = 900, and index 24 gives 25 * 300 = 7500.
void GroupRulesTest::startDelay_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("delayMs");
    QTest::newRow("first") << 0 << 300;
    QTest::newRow("second") << 1 << 600;
    QTest::newRow("third") << 2 << 900;
    QTest::newRow("last slot") << 24 << 7500;
}

void GroupRulesTest::startDelay()
{
    QFETCH(int, index);
    QFETCH(int, delayMs);
    QCOMPARE(GroupStartRules::startDelayMs(index), delayMs);
}

// The limit is inclusive: 100000000 still counts as a group, the next number up does not.
void GroupRulesTest::groupIds_data()
{
    QTest::addColumn<quint32>("did");
    QTest::addColumn<bool>("isGroup");
    QTest::newRow("one") << quint32(1) << true;
    QTest::newRow("largest") << quint32(100000000) << true;
    QTest::newRow("above") << quint32(100000001) << false;
}

void GroupRulesTest::groupIds()
{
    QFETCH(quint32, did);
    QFETCH(bool, isGroup);
    QCOMPARE(GroupStartRules::isGroupId(did), isGroup);
}

// Both texts are compared exactly, case included. The rows that start have linkState "true" and a
// remoteControl that is "false" or empty; "False" is some other text and holds the group back just
// as "true" does.
void GroupRulesTest::startsAtLoad_data()
{
    QTest::addColumn<QString>("linkState");
    QTest::addColumn<QString>("remoteControl");
    QTest::addColumn<bool>("starts");
    QTest::newRow("linked") << "true" << "false" << true;
    QTest::newRow("linked, remote empty") << "true" << "" << true;
    QTest::newRow("remote control") << "true" << "true" << false;
    QTest::newRow("remote other text") << "true" << "False" << false;
    QTest::newRow("upper case link") << "TRUE" << "false" << false;
    QTest::newRow("switched off") << "false" << "false" << false;
}

void GroupRulesTest::startsAtLoad()
{
    QFETCH(QString, linkState);
    QFETCH(QString, remoteControl);
    QFETCH(bool, starts);
    PTZDevice group;
    group.linkState = linkState;
    group.remoteControl = remoteControl;
    QCOMPARE(GroupStartRules::startsAtLoad(group), starts);
}

// Leading zeros go from each part of a dotted address, and the digits are read as decimal: 010
// becomes 10, not the 8 of an octal reading, and 000 becomes 0. The other kinds of text pass
// through unchanged, the empty string included.
void GroupRulesTest::engineMicAddress_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("engine");
    QTest::newRow("leading zeros") << "192.168.001.010" << "192.168.1.10";
    QTest::newRow("loopback with zeros") << "127.000.000.001" << "127.0.0.1";
    QTest::newRow("plain") << "10.0.0.5" << "10.0.0.5";
    QTest::newRow("IPv6 literal") << "::1" << "::1";
    QTest::newRow("host name") << "mic.local" << "mic.local";
    QTest::newRow("empty") << "" << "";
}

void GroupRulesTest::engineMicAddress()
{
    QFETCH(QString, stored);
    QFETCH(QString, engine);
    QCOMPARE(GroupStartRules::engineMicAddress(stored), engine);
}

// The indexes refer to the three records that isIpCamera() builds, so -1 and 3 sit just outside
// the list and must give false.
void GroupRulesTest::isIpCamera_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("ipCamera");
    QTest::newRow("below the list") << -1 << false;
    QTest::newRow("connectType 1") << 0 << false;
    QTest::newRow("connectType 0") << 1 << true;
    QTest::newRow("connectType empty") << 2 << true;
    QTest::newRow("past the list") << 3 << false;
}

void GroupRulesTest::isIpCamera()
{
    QFETCH(int, index);
    QFETCH(bool, ipCamera);
    QList<PTZDevice> list;
    // The order here gives the table's indexes their meaning: 0 is "1", 1 is "0" and 2 is a null
    // string, which must count like "0".
    for (const QString &type : {QStringLiteral("1"), QStringLiteral("0"), QString()}) {
        PTZDevice group;
        group.connectType = type;
        list.append(group);
    }
    QCOMPARE(GroupStartRules::isIpCamera(list, index), ipCamera);
}

// The name outweighs the type: YB430-A reports type 3 yet gets 0, 0, 0, where VC-A50 with the same
// type gets 1, 1, 3.
void GroupRulesTest::capabilityFromReport_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tracking");
    QTest::addColumn<int>("trackingMode");
    QTest::addColumn<int>("maxMode");
    QTest::newRow("name rated -1, type 3") << 3 << "YB430-A" << 0 << 0 << 0;
    QTest::newRow("type 2") << 2 << "VC-A50" << 1 << 0 << 1;
    QTest::newRow("type 3") << 3 << "VC-A50" << 1 << 1 << 3;
    QTest::newRow("other type") << 1 << "VC-A50" << 0 << 0 << 0;
}

void GroupRulesTest::capabilityFromReport()
{
    QFETCH(int, modelType);
    QFETCH(QString, name);
    QFETCH(int, tracking);
    QFETCH(int, trackingMode);
    QFETCH(int, maxMode);
    const CameraCapability capability = CameraCapability::fromReport(modelType, name);
    QCOMPARE(capability.supportTracking, tracking);
    QCOMPARE(capability.supportTrackingMode, trackingMode);
    QCOMPARE(capability.maxModeValue, maxMode);
}

void GroupRulesTest::settingToolTexts()
{
    // The order of the parts differs by command: both get texts put the string argument before the
    // number, the set text puts the number first.
    QCOMPARE(SettingToolCommands::getTrackingMode(QStringLiteral("X"), 7), QStringLiteral("CMVX_GET_Tracking_Mode/pX/p7"));
    QCOMPARE(SettingToolCommands::setTrackingMode(QStringLiteral("X"), 2), QStringLiteral("CMVX_SET_Tracking_Mode/p2/pX"));
    QCOMPARE(SettingToolCommands::getPanTiltZoom(QStringLiteral("X"), 7), QStringLiteral("CMVX_GET_PTZ_Value/pX/p7"));
}

QTEST_GUILESS_MAIN(GroupRulesTest)
#include "tst_groups_rules.moc"
