// The engine against the fake Yamaha device: product name, model report,
// the model's commands, and meter notifications (also split over reads)
// that reach the main window as talker reports.

#include "FakeYamaha.h"
#include "MainWindowStandIn.h"
#include "MicSignalTape.h"
#include "foundation/PTZDevice.h"
#include "TestGroupRecord.h"
#include "TestMicSeam.h"
#include "mic/SocketTcpConnect.h"
#include "mic/handlers/YamahaHandler.h"

#include <QtTest>

#include <memory>

namespace {

// The stored name says RM-CG whatever the fake device answers, which lets a test see which of the
// two is used.
PTZDevice yamahaDevice(quint32 did)
{
    return TestGroupRecord::make(did, QStringLiteral("Yamaha RM-CG"));
}

} // namespace

class TestYamahaEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void productModelAndCommands();
    void meterNotificationsReachTheWindow();

private:
    SocketTcpConnect *connectEngine(int did);

    std::unique_ptr<FakeYamaha> fake;
    std::unique_ptr<MainWindowStandIn> window;
    std::shared_ptr<TestMicSeam> seam;
};

// Runs before each test, so each starts with a new device, seam and window. The fake has to listen
// before its port is read for the seam.
void TestYamahaEngine::init()
{
    fake.reset(new FakeYamaha);
    QVERIFY(fake->listen());
    seam = std::make_shared<TestMicSeam>();
    seam->setTimes(200, 300, 5000);
    seam->setEndpoint(QStringLiteral("Yamaha"), -1, QStringLiteral("127.0.0.1"), fake->port());
    window.reset(new MainWindowStandIn);
}

// The window goes first, while the device it talks to still exists. The seam stays until the next
// init() replaces it.
void TestYamahaEngine::cleanup()
{
    window.reset();
    fake.reset();
}

// The order matters: the device must be in the window's list and the engine must have its seam
// before connectGroup() starts connecting, or it would not be led to the fake device.
SocketTcpConnect *TestYamahaEngine::connectEngine(int did)
{
    window->setDevices({yamahaDevice(did)});
    auto *engine = new SocketTcpConnect;
    engine->setConnectionSeam(seam);
    window->initDeviceSocket(did, engine);
    window->connectGroup(did);
    return engine;
}

void TestYamahaEngine::productModelAndCommands()
{
    fake->setProduct(QStringLiteral("RM-CR"));
    SocketTcpConnect *engine = connectEngine(71);
    // Waiting for the last of the three commands first means the whole list is there when it is
    // compared.
    QVERIFY(fake->waitForCommand(QStringLiteral("get RM:MicMute/All 0 0")));
    QCOMPARE(fake->commands(), (QStringList{QStringLiteral("devinfo productname"),
                                            QStringLiteral("mtrstart RM:InputPort 1000"),
                                            QStringLiteral("get RM:MicMute/All 0 0")}));
    QVERIFY(fake->receivedBytes().startsWith("devinfo productname\r\nmtrstart RM:InputPort 1000\r\n"));
    QVERIFY(window->waitFor(QStringLiteral("micModelReady"), 1, 5000, 71));
    // The record was made as RM-CG, so this shows that the device's own answer decides the
    // reported model.
    QCOMPARE(window->recordsNamed(QStringLiteral("micModelReady"), 71).first().args.first().toString(),
             QStringLiteral("Yamaha RM-CR"));
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(71), 5000);
    auto *handler = qobject_cast<YamahaHandler *>(engine->getCurrentHandler());
    QVERIFY(handler);
    QCOMPARE(handler->getYamahaModel(), 1);
    QVERIFY(handler->isChecking());
    // The check timer repeats the model's commands (shortened here).
    handler->setCheckInterval(30);
    QVERIFY(fake->waitForCommand(QStringLiteral("mtrstart RM:InputPort 1000"), 3));
}

void TestYamahaEngine::meterNotificationsReachTheWindow()
{
    SocketTcpConnect *engine = connectEngine(72);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(72), 5000);
    auto *handler = qobject_cast<YamahaHandler *>(engine->getCurrentHandler());
    QVERIFY(handler);
    // The tape must be listening before anything is pushed, or early reports would be missed.
    MicSignalTape tape(handler);
    // The level goes first: for this product a level alone makes no report, and the beam direction
    // that follows completes it.
    fake->pushOutputLevel(0x60);
    // Beam direction 0x5A x 2 = 180 degrees: channel 0 of 8, split in two reads.
    fake->sendSplit("NOTIFY mtr RM:BeamDirection raw 5A 00\n", {12}, 30);
    QTRY_VERIFY_WITH_TIMEOUT(tape.entries.contains(QStringLiteral("state 0 2")), 5000);
    // Exactly one entry shows that the split line was handled once, as a whole, and not once per
    // read.
    QCOMPARE(tape.entries.count(QStringLiteral("state 0 2")), 1);
    QVERIFY(window->waitFor(QStringLiteral("configAudioIndicatorShow"), 1, 5000, 72));
    QCOMPARE(window->recordsNamed(QStringLiteral("configAudioIndicatorShow"), 72).first().args.first().toInt(), 0);

    fake->pushMute(true);
    QVERIFY(window->waitFor(QStringLiteral("handleMuteAll"), 1, 5000, 72));
    // Muting has to arrive in two places: as a call to the window and as the engine's own state.
    QTRY_VERIFY_WITH_TIMEOUT(engine->getIsMuteAll(), 5000);
}

QTEST_GUILESS_MAIN(TestYamahaEngine)
#include "tst_yamaha_engine.moc"
