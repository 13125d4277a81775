// MainWindow::handleHttpRequest in the started window, as the groups'
// microphones, the device list and the stored rows show it: pause and resume
// take every linked group of output 1 off its microphone and back, one after
// another (the re-links run here on manual follow-ups); enable and disable
// throw the device list's switches of one group or of all, and a switched
// group's link follows. The notice of the action is kept for the status hint.
#include "EventLoopWait.h"
#include "FakeShureDevice.h"
#include "GroupDatabase.h"
#include "ManualFollowUps.h"
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "WindowStartRig.h"
#include "database/SqlCipherDriverLoader.h"
#include "devicelist/DeviceListWidget.h"
#include "mainwindow/MainWindow.h"

#include <QTest>

class MainWindowRemoteTest : public WindowStartRig
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        QVERIFY(SqlCipherDriverLoader::ensureAvailable());
        MicLogCapture::instance();
    }
    void init() { QVERIFY(setUpRig()); }
    void cleanup() { tearDownRig(); }
    void actions_data();
    void actions();
};

void MainWindowRemoteTest::actions_data()
{
    QTest::addColumn<bool>("enable");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("rowsOn");
    QTest::addColumn<bool>("showMsg");
    // Per group, after the action: its switch shows on (a paused group's
    // shows off), its microphone is linked.
    QTest::addColumn<QList<bool>>("switches");
    QTest::addColumn<QList<bool>>("linked");
    // Every group's stored remote-control pause.
    QTest::addColumn<QString>("paused");
    QTest::addColumn<QString>("notice");
    const QList<bool> all{true, true, true};
    const QList<bool> none{false, false, false};
    QTest::newRow("pause") << true << -1 << true << true << none << none << "true"
                           << "Voice tracking of all groups are paused by remote controller";
    QTest::newRow("pause, no notice") << true << -1 << true << false << none << none << "true" << "";
    QTest::newRow("resume") << false << -1 << true << true << all << all << "false"
                            << "Voice tracking of all groups are resumed by remote controller";
    QTest::newRow("enable all") << true << -2 << false << true << all << all << "false"
                                << "Voice tracking of all groups are enabled by remote controller";
    QTest::newRow("disable all") << false << -2 << true << true << none << none << "false"
                                 << "Voice tracking of all groups are disabled by remote controller";
    QTest::newRow("enable one") << true << 1 << false << true << QList<bool>{false, true, false}
                                << QList<bool>{false, true, false} << "false"
                                << "Voice tracking of a group is enabled by remote controller";
    QTest::newRow("disable one") << false << 2 << true << true << QList<bool>{true, true, false}
                                 << QList<bool>{true, true, false} << "false"
                                 << "Voice tracking of a group is disabled by remote controller";
    QTest::newRow("no such group") << false << 3 << true << true << all << all << "false"
                                   << "Voice tracking of a group is disabled by remote controller";
}

void MainWindowRemoteTest::actions()
{
    QFETCH(bool, enable);
    QFETCH(int, id);
    QFETCH(bool, rowsOn);
    QFETCH(bool, showMsg);
    QFETCH(QList<bool>, switches);
    QFETCH(QList<bool>, linked);
    QFETCH(QString, paused);
    QFETCH(QString, notice);

    QList<PTZDevice> groups;
    QList<FakeShureDevice *> arrays;
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        const QString micIp = QStringLiteral("192.0.2.%1").arg(70 + groups.size());
        groups.append(group(name, micIp));
        groups.last().linkState = rowsOn ? QStringLiteral("true") : QStringLiteral("false");
        arrays.append(microphone(micIp));
        QVERIFY(arrays.last());
    }
    const QList<quint32> ids = seed(groups);
    QCOMPARE(ids.size(), 3);
    std::unique_ptr<MainWindow> window = build();
    ManualFollowUps timers;
    window->setShellTimers(&timers);
    while (startTimers.runNext()) {
    }
    auto linkedNow = [&](int g) { return arrays.at(g)->openConnectionCount() == 1; };
    for (int g = 0; g < 3; ++g)
        QVERIFY(EventLoopWait::until([&]() { return linkedNow(g) == rowsOn; }, 5000));
    QCOMPARE(window->lastRemoteControlNotice(), QString());

    window->handleHttpRequest(enable, id, showMsg);
    QCOMPARE(window->lastRemoteControlNotice(), notice);
    QCoreApplication::processEvents();
    while (timers.runNext()) {
    }

    for (int g = 0; g < 3; ++g) {
        QVERIFY(EventLoopWait::until([&]() { return linkedNow(g) == linked.at(g); }, 5000));
        QCOMPARE(window->deviceListWidget()->getComboBoxItemEnable(int(ids.at(g))), switches.at(g));
        const PTZDevice stored = GroupDatabase::stored(*window->databaseManager(), ids.at(g));
        // A pause or a resume keeps every group's own switch.
        const bool switchedOn = id == -1 ? rowsOn : switches.at(g);
        QCOMPARE(stored.linkState, switchedOn ? QStringLiteral("true") : QStringLiteral("false"));
        QCOMPARE(stored.remoteControl, paused);
    }
}

QTEST_MAIN(MainWindowRemoteTest)
#include "tst_mainwindow_remote.moc"
