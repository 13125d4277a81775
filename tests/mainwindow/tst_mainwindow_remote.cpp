// MainWindow::handleHttpRequest: which groups a remote-control action
// reaches (reported to the call seam) and the notice it keeps. Pause and
// resume reach the groups through position-timed re-links, which run here
// on manual follow-ups; enable and disable throw the device list's
// switches, whose clicks reach the window queued.
#include "ManualFollowUps.h"
#include "TestGroupRecord.h"
#include "devicelist/DeviceListWidget.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowCallSeam.h"

#include <QTest>

namespace {

class RecordingSeam : public MainWindowCallSeam
{
public:
    void called(const QString &name, const QVariantList &args) override
    {
        if (name != QLatin1String("updateRemoteControl") && name != QLatin1String("handleLinkConnect"))
            return;
        QStringList parts;
        for (const QVariant &arg : args)
            parts << arg.toString();
        calls << name + QLatin1Char(' ') + parts.join(QLatin1Char(' '));
    }
    QStringList calls;
};

} // namespace

class MainWindowRemoteTest : public QObject
{
    Q_OBJECT

private slots:
    void actions_data();
    void actions();
};

void MainWindowRemoteTest::actions_data()
{
    QTest::addColumn<bool>("enable");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("rowsOn");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("notice");
    QTest::newRow("pause") << true << -1 << true
                           << QStringList{"updateRemoteControl true", "handleLinkConnect 7 false",
                                          "handleLinkConnect 8 false", "handleLinkConnect 9 false"}
                           << "Voice tracking of all groups are paused by remote controller";
    QTest::newRow("resume") << false << -1 << true
                            << QStringList{"updateRemoteControl false", "handleLinkConnect 7 true",
                                           "handleLinkConnect 8 true", "handleLinkConnect 9 true"}
                            << "Voice tracking of all groups are resumed by remote controller";
    QTest::newRow("enable all") << true << -2 << false
                                << QStringList{"updateRemoteControl false", "updateRemoteControl false",
                                               "updateRemoteControl false", "handleLinkConnect 7 true",
                                               "handleLinkConnect 8 true", "handleLinkConnect 9 true"}
                                << "Voice tracking of all groups are enabled by remote controller";
    QTest::newRow("disable all") << false << -2 << true
                                 << QStringList{"updateRemoteControl false", "updateRemoteControl false",
                                                "updateRemoteControl false", "handleLinkConnect 7 false",
                                                "handleLinkConnect 8 false", "handleLinkConnect 9 false"}
                                 << "Voice tracking of all groups are disabled by remote controller";
    QTest::newRow("enable one") << true << 1 << false
                                << QStringList{"updateRemoteControl false", "handleLinkConnect 8 true"}
                                << "Voice tracking of a group is enabled by remote controller";
    QTest::newRow("disable one") << false << 2 << true
                                 << QStringList{"updateRemoteControl false", "handleLinkConnect 9 false"}
                                 << "Voice tracking of a group is disabled by remote controller";
    QTest::newRow("no such group") << false << 3 << true << QStringList{}
                                   << "Voice tracking of a group is disabled by remote controller";
}

void MainWindowRemoteTest::actions()
{
    QFETCH(bool, enable);
    QFETCH(int, id);
    QFETCH(bool, rowsOn);
    QFETCH(QStringList, calls);
    QFETCH(QString, notice);
    const QList<quint32> ids{7, 8, 9};
    for (bool showMsg : {false, true}) {
        MainWindow window;
        RecordingSeam seam;
        ManualFollowUps timers;
        window.setCallSeam(&seam);
        window.setShellTimers(&timers);
        window.setDeviceListForTest({TestGroupRecord::make(7, QStringLiteral("Shure MXA910")),
                                     TestGroupRecord::make(8, QStringLiteral("Shure MXA910")),
                                     TestGroupRecord::make(9, QStringLiteral("Shure MXA910"))});
        for (quint32 did : ids)
            window.deviceListWidget()->setComboBoxItemEnable(int(did), rowsOn);
        QCOMPARE(window.lastRemoteControlNotice(), QString());
        window.handleHttpRequest(enable, id, showMsg);
        QCOMPARE(window.lastRemoteControlNotice(), showMsg ? notice : QString());
        QCoreApplication::processEvents();
        while (timers.runNext()) {
        }
        QCOMPARE(seam.calls, calls);
    }
}

QTEST_MAIN(MainWindowRemoteTest)
#include "tst_mainwindow_remote.moc"
