// Camvox tracks voices as a user starts it: a stored linked group, a fake
// Shure array and a fake camera on loopback; talking moves the camera to its
// preset after the stored trigger time and silence brings Preset 0. Ended
// by its id and started again, it keeps the group and tracks again.
#include "CamvoxRun.h"
#include "FakeCamera.h"
#include "FakeCameraRequest.h"
#include "FakeMicServer.h"
#include "FakeShureDevice.h"
#include "TestGroupRecord.h"
#include "PresetCommand.h"
#include "database/DBManager.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {

constexpr int kStartMs = 60000;
constexpr int kTriggerMs = 2000; // above the engine's 1000 ms, one of the dialog's choices
constexpr int kGoBackMs = 1200;  // the engine's is 0 (off)
const QString kStarted = QStringLiteral("Application start.");

qint64 earliest(int ms)
{
    return ms - ms / 20 - 1;
}

struct Arrival
{
    qint64 atMs = 0;
    int preset = -1;
};

} // namespace

class StartupEndToEndTest : public QObject
{
    Q_OBJECT

private:
    FakeCamera *camera = nullptr;
    FakeShureDevice *microphone = nullptr;
    QList<Arrival> arrivals;

    bool seedDatabase()
    {
        QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("BigData"));
        settings.setValue(QStringLiteral("appVersion"), QStringLiteral("1.3.1076.0"));
        settings.endGroup();
        settings.sync();
        DBManager manager;
        if (manager.initDB(QString()) != 1)
            return false;
        PTZDevice group = TestGroupRecord::make(0, QStringLiteral("Shure"), QStringLiteral("127.0.0.1"));
        group.deviceName = QStringLiteral("Room");
        group.cameraIP = QStringLiteral("127.0.0.1");
        group.connectType = QStringLiteral("0");
        group.outputId = 1;
        group.linkState = QStringLiteral("true");
        group.channelPickupMicModel = QStringLiteral("Shure");
        group.ch1 = QStringLiteral("5#0");
        group.goPresetTime = QString::number(kTriggerMs);
        group.goBackDefaultTime = QString::number(kGoBackMs);
        if (!manager.addDevice(group))
            return false;
        group.aid = group.did;
        const bool added = manager.addAdditionalData(group);
        manager.releaseDB();
        return added;
    }

    // Starts Camvox and waits until its microphone link is up and the camera
    // has been recognised.
    QProcess *startTracking(CamvoxRun &run)
    {
        const int started = CamvoxRun::logCount(kStarted);
        const int recognised = CamvoxRun::logCount(QStringLiteral("updateIpCameraInfo .. modelType="));
        const int connections = microphone->connectionCount();
        const int modelReports = CamvoxRun::logCount(QStringLiteral("micModelReady .. deviceId="));
        QProcess *process = run.start();
        const char *missing = nullptr;
        if (!CamvoxRun::waitForLog(kStarted, started + 1, kStartMs))
            missing = "start";
        else if (!CamvoxRun::waitForLog(QStringLiteral("updateIpCameraInfo .. modelType="), recognised + 1, kStartMs))
            missing = "camera recognised";
        else if (!QTest::qWaitFor([&]() { return microphone->openConnectionCount() > 0
                                               && microphone->connectionCount() > connections; }, kStartMs))
            missing = "microphone link";
        // The array's first model report resets the pick-up and the focus
        // when the set-up was made for another model: talk after it.
        else if (!CamvoxRun::waitForLog(QStringLiteral("micModelReady .. deviceId="), modelReports + 1, kStartMs))
            missing = "microphone model";
        if (missing) {
            qWarning().noquote() << "not reached:" << missing << CamvoxRun::logText().right(8000);
            return nullptr;
        }
        return process;
    }

    // Talks on channel index 0, then falls silent; checks the two commands.
    void talkAndFallSilent()
    {
        arrivals.clear();
        const qint64 talkedAt = FakeMicServer::clockMs();
        microphone->setGate(1, true);
        QTest::qWaitFor([&]() { return !arrivals.isEmpty(); }, 20000);
        if (arrivals.isEmpty())
            qWarning().noquote() << CamvoxRun::logText().right(8000);
        QTRY_COMPARE_WITH_TIMEOUT(arrivals.size(), 1, 20000);
        QCOMPARE(arrivals.first().preset, 4); // "5#0"
        QVERIFY2(arrivals.first().atMs - talkedAt >= earliest(kTriggerMs),
                 QByteArray::number(arrivals.first().atMs - talkedAt).constData());

        const qint64 silentAt = FakeMicServer::clockMs();
        microphone->setGate(1, false);
        QTRY_COMPARE_WITH_TIMEOUT(arrivals.size(), 2, 20000);
        QCOMPARE(arrivals.at(1).preset, 0);
        QVERIFY2(arrivals.at(1).atMs - silentAt >= earliest(kGoBackMs),
                 QByteArray::number(arrivals.at(1).atMs - silentAt).constData());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(TestEnvironment::isIsolated(), "run through tests/isolated.sh");
        QVERIFY(seedDatabase());
        camera = new FakeCamera(FakeCamera::CgiBin, this);
        camera->setCheckAuthorization(false);
        QVERIFY(camera->listenHttp());
        connect(camera, &FakeCamera::requestReceived, this, [this](const FakeCameraRequest &request) {
            const int preset = PresetCommand::presetOf(request);
            if (preset >= 0)
                arrivals.append({FakeMicServer::clockMs(), preset});
        });
        microphone = new FakeShureDevice();
        microphone->setModel(QStringLiteral("MXA910"));
        microphone->setChannelCount(8);
        QVERIFY(microphone->listen());
    }

    void cleanupTestCase()
    {
        delete microphone;
        microphone = nullptr;
    }

    void tracksAsAUserStartsIt()
    {
        CamvoxRun run;
        QVERIFY(run.isReady());
        run.setVariable(QStringLiteral("CAMVOX_MIC_PORTS"), QStringLiteral("Shure=%1").arg(microphone->port()));
        run.setVariable(QStringLiteral("CAMVOX_CAMERA_HTTP_PORT"), QString::number(camera->httpPort()));
        run.setVariable(QStringLiteral("CAMVOX_CAMERA_HTTPS_PORT"), QString::number(camera->httpPort()));

        QProcess *first = startTracking(run);
        QVERIFY(first);
        QCOMPARE(CamvoxRun::logCount(QStringLiteral("main:: application version=1.3.1076.0")), 1);
        talkAndFallSilent();
        if (QTest::currentTestFailed())
            return;

        // Ended by its id and started again: the group is still there.
        run.endById(first->processId());
        QVERIFY(startTracking(run));
        talkAndFallSilent();
        const QStringList backups = QDir(PlatformPaths::productFolder())
                                        .entryList({QStringLiteral("CamvoxDB.db.bak*")}, QDir::Files);
        QVERIFY2(backups.isEmpty(), qPrintable(backups.join(QLatin1Char(' '))));
        QCOMPARE(CamvoxRun::logCount(QStringLiteral("main:: application version=1.3.1076.0")), 2);
    }
};

QTEST_GUILESS_MAIN(StartupEndToEndTest)
#include "tst_startup_endtoend.moc"
