// The Shure handler in its engine against the fake array: what goes over
// the wire after the link comes up.

#include "ShureRig.h"
#include "mic/MicHandlerFactory.h"
#include "mic/SocketTcpConnect.h"
#include "mic/handlers/ShureMicHandler.h"

#include <QtTest>

#include <memory>

namespace {

// An option that differs from the default in mode 0 makes the handler ask for the gates, so these
// bytes come ahead of the start burst.
const QByteArray kGateQueries = "< GET 0 AUTOMIX_GATE_OUT_EXT_SIG >< GET 00 AUTOMXR_GATE >< GET 0 SPEAK_LIST_STATUS >";
// The adjacent literals join into one byte string without separators. The tests compare it byte
// for byte, so adding, dropping or moving a command in the handler's start sequence means changing
// it here too.
const QByteArray kStartBurst = "< GET MODEL >"
                               "< SET TALKER_POSITION_RATE 200 >"
                               "< GET 0 AUTOMIX_GATE_OUT_EXT_SIG >"
                               "< GET 00 AUTOMXR_GATE >"
                               "< GET 0 SPEAK_LIST_STATUS >"
                               "< GET MUTE_CONTROL_FUNC >"
                               "< GET DEVICE_AUDIO_MUTE >"
                               "< GET DEV_MUTE_STATUS_LED_STATE >"
                               "< GET 21 AUTOMXR_MUTE >"
                               "< GET EXT_SWITCH_OUT_STATE >"
                               "< GET DEV_LED_IN_STATE >";

} // namespace

class TestShureDevice : public QObject
{
    Q_OBJECT

private slots:
    void factoryMakesTheShureHandler();
    void startBurst_data();
    void startBurst();
    void logicMuteControlAsksForTheLedInput();
    void talkerPositionSupport_data();
    void talkerPositionSupport();
    void muteStateOfTheArray();
    void reconnectSendsTheBurstAgain();
};

// The handler comes back as its base type, so the cast proves which class the factory chose. The
// unique_ptr keeps the ownership and shure must not be deleted.
void TestShureDevice::factoryMakesTheShureHandler()
{
    std::unique_ptr<GetMicObjectHandler> handler(MicHandlerFactory::create(MicHandlerKind::Shure, nullptr));
    auto *shure = qobject_cast<ShureMicHandler *>(handler.get());
    QVERIFY(shure);
    QCOMPARE(shure->getBrandName(), QStringLiteral("Shure"));
}

void TestShureDevice::startBurst_data()
{
    QTest::addColumn<int>("pickup");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("positionOnly");
    QTest::addColumn<bool>("lowerCase");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("default options") << 0 << "0" << 0 << false << kStartBurst;
    // The array's letter case affects only its replies; the commands sent to it stay the same.
    QTest::newRow("default options, lower-case array") << 0 << "0" << 0 << true << kStartBurst;
    QTest::newRow("pickup 1 in mode 0: gate queries first") << 1 << "0" << 0 << false << kGateQueries + kStartBurst;
    // Mode 1 differs from the default too, but setting it asks for no gates, so the plain burst is
    // expected.
    QTest::newRow("mode 1: stored only") << 0 << "1" << 0 << false << kStartBurst;
    QTest::newRow("talker positions only: gate queries first") << 0 << "0" << 1 << false
                                                               << kGateQueries + kStartBurst;
}

void TestShureDevice::startBurst()
{
    QFETCH(int, pickup);
    QFETCH(QString, mode);
    QFETCH(int, positionOnly);
    QFETCH(bool, lowerCase);
    QFETCH(QByteArray, expected);

    ShureRig rig;
    rig.group(0).channelPickup = pickup;
    rig.group(0).modePage = mode;
    rig.group(0).talkerPositionOnly = positionOnly;
    rig.device(0).setLowerCase(lowerCase);
    QVERIFY(rig.start());
    QVERIFY(rig.waitReady());

    // Compared once without waiting, which works because waitReady() returns only after the gate
    // and mute answers have been read.
    QCOMPARE(rig.device(0).receivedBytes(), expected);
    QCOMPARE(rig.device(0).connectionCount(), 1);
    QCOMPARE(rig.handler(0)->getModelName(), QStringLiteral("MXA920"));
    QVERIFY(rig.window().waitFor(QStringLiteral("micModelReady"), 1));
    // The window is given brand and model together, while getModelName() holds the model alone.
    QCOMPARE(rig.window().recordsNamed(QStringLiteral("micModelReady")).first().args.first().toString(),
             QStringLiteral("Shure MXA920"));
}

void TestShureDevice::logicMuteControlAsksForTheLedInput()
{
    ShureRig rig;
    rig.device(0).setMuteControlFunction(QStringLiteral("LOGIC"));
    QVERIFY(rig.start());
    QVERIFY(rig.waitReady());
    const QString ledQuery = QStringLiteral("< GET DEV_LED_IN_STATE >");
    // The first LED query belongs to the burst and the second is the handler's answer to the LOGIC
    // report.
    QVERIFY(rig.device(0).waitForCommand(ledQuery, 2));
    QCOMPARE(rig.device(0).receivedBytes(), kStartBurst + "< GET DEV_LED_IN_STATE >");

    // The same function reported again asks nothing more.
    rig.device(0).setMuteControlFunction(QStringLiteral("LOCAL"));
    // Leaving LOGIC and coming back counts as a change, so the query goes out a third time.
    rig.device(0).setMuteControlFunction(QStringLiteral("LOGIC"));
    QVERIFY(rig.device(0).waitForCommand(ledQuery, 3));
    // A repeated LOGIC report has no visible effect to wait for. The gate opened after it serves
    // as a marker: once its indicator shows, the repeat has been read and the count must still be
    // 3.
    rig.device(0).pushText("< REP MUTE_CONTROL_FUNC LOGIC >");
    rig.device(0).setGate(2, true);
    QVERIFY(rig.window().waitFor(QStringLiteral("configAudioIndicatorShow"), 1));
    QCOMPARE(rig.device(0).countCommands(ledQuery), 3);
}

void TestShureDevice::talkerPositionSupport_data()
{
    QTest::addColumn<bool>("supported");
    QTest::newRow("array with talker positions") << true;
    QTest::newRow("array without talker positions") << false;
}

void TestShureDevice::talkerPositionSupport()
{
    QFETCH(bool, supported);

    ShureRig rig;
    rig.device(0).setTalkerPositionsSupported(supported);
    QVERIFY(rig.start());
    QVERIFY(rig.waitReady());
    QCOMPARE(rig.handler(0)->getSupportTalkerPosition(), supported);
    if (supported) {
        QVERIFY(rig.window().waitFor(QStringLiteral("enableAutoFocus"), 1));
        QCOMPARE(rig.window().recordsNamed(QStringLiteral("enableAutoFocus")).first().args,
                 (QVariantList{true}));
        QCOMPARE(rig.device(0).talkerPositionRate(), ShureMicHandler::kTalkerPositionRate);
    } else {
        // The rate command goes out before the gate and mute queries, so with answers in order an
        // acknowledgement would have shown up by the time waitReady() returns.
        QCOMPARE(rig.window().count(QStringLiteral("enableAutoFocus")), 0);
    }
}

void TestShureDevice::muteStateOfTheArray()
{
    ShureRig rig;
    // Muted before the link exists, so the engine can learn the state only from the answers to the
    // burst's mute queries. The later changes arrive as reports on the open link.
    rig.device(0).setMuted(true);
    QVERIFY(rig.start());
    QVERIFY(rig.waitReady());
    QVERIFY(rig.window().waitFor(QStringLiteral("handleMuteAll"), 1));
    QVERIFY(rig.engine(0)->getIsMuteAll());

    rig.device(0).setMuted(false);
    QVERIFY(QTest::qWaitFor([&rig]() { return !rig.engine(0)->getIsMuteAll(); }, 5000));
    rig.device(0).setMuted(true);
    QVERIFY(QTest::qWaitFor([&rig]() { return rig.engine(0)->getIsMuteAll(); }, 5000));
}

void TestShureDevice::reconnectSendsTheBurstAgain()
{
    ShureRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.waitReady());
    rig.device(0).setGate(3, true);
    QVERIFY(QTest::qWaitFor([&rig]() { return rig.handler(0)->getOpenGateChannels() == QList<int>{2}; }, 5000));

    rig.device(0).closeConnections();
    QVERIFY(rig.device(0).waitForConnections(2, 5000));
    // Index 1 is the second connection. Its bytes must be the burst alone, with no gate queries in
    // front.
    QVERIFY(QTest::qWaitFor([&rig]() { return rig.device(0).receivedBytes(1) == kStartBurst; }, 5000));
    // The three records are on at the first start, off when the link drops and on after the second
    // burst. Waiting for the third also means that the new start has already cleared the open
    // gates, so the channel 2 found below comes from the new answer.
    QVERIFY(rig.window().waitFor(QStringLiteral("enableAutoFocus"), 3));
    // Offline with auto-focus withdrawn, then online again.
    const QList<MainWindowStandIn::Record> focus = rig.window().recordsNamed(QStringLiteral("enableAutoFocus"));
    QCOMPARE(focus.at(1).args, (QVariantList{false}));
    QCOMPARE(focus.at(2).args, (QVariantList{true}));
    // The open gate is reported again in answer to the new burst.
    QVERIFY(QTest::qWaitFor([&rig]() { return rig.handler(0)->getOpenGateChannels() == QList<int>{2}; }, 5000));
}

// Runs the slots with a core application and no GUI. The moc file has to be included below because
// the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TestShureDevice)
#include "tst_shure_device.moc"
