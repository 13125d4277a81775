// MainWindow::handleHttpRequest: which groups a remote-control action
// reaches (reported to the call seam) and the notice it keeps.
#include "TestGroupRecord.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowCallSeam.h"

#include <QTest>

namespace {

class RecordingSeam : public MainWindowCallSeam
{
public:
    void called(const QString &name, const QVariantList &args) override
    {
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
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("notice");
    QTest::newRow("pause") << true << -1 << QStringList{"updateRemoteControl true"}
                           << "Voice tracking of all groups are paused by remote controller";
    QTest::newRow("resume") << false << -1 << QStringList{"updateRemoteControl false"}
                            << "Voice tracking of all groups are resumed by remote controller";
    QTest::newRow("enable all") << true << -2
                                << QStringList{"handleLinkConnect 7 true", "handleLinkConnect 8 true",
                                               "handleLinkConnect 9 true"}
                                << "Voice tracking of all groups are enabled by remote controller";
    QTest::newRow("disable all") << false << -2
                                 << QStringList{"handleLinkConnect 7 false", "handleLinkConnect 8 false",
                                                "handleLinkConnect 9 false"}
                                 << "Voice tracking of all groups are disabled by remote controller";
    QTest::newRow("enable one") << true << 1 << QStringList{"handleLinkConnect 8 true"}
                                << "Voice tracking of a group is enabled by remote controller";
    QTest::newRow("disable one") << false << 2 << QStringList{"handleLinkConnect 9 false"}
                                 << "Voice tracking of a group is disabled by remote controller";
    QTest::newRow("no such group") << false << 3 << QStringList{}
                                   << "Voice tracking of a group is disabled by remote controller";
}

void MainWindowRemoteTest::actions()
{
    QFETCH(bool, enable);
    QFETCH(int, id);
    QFETCH(QStringList, calls);
    QFETCH(QString, notice);
    MainWindow window;
    RecordingSeam seam;
    window.setCallSeam(&seam);
    window.setDeviceListForTest({TestGroupRecord::make(7, QStringLiteral("Shure MXA910")),
                                 TestGroupRecord::make(8, QStringLiteral("Shure MXA910")),
                                 TestGroupRecord::make(9, QStringLiteral("Shure MXA910"))});
    QCOMPARE(window.lastRemoteControlNotice(), QString());
    window.handleHttpRequest(enable, id, false);
    QCOMPARE(window.lastRemoteControlNotice(), QString());
    QCOMPARE(seam.calls, calls);
    seam.calls.clear();
    window.handleHttpRequest(enable, id);
    QCOMPARE(window.lastRemoteControlNotice(), notice);
    QCOMPARE(seam.calls, calls);
}

QTEST_MAIN(MainWindowRemoteTest)
#include "tst_mainwindow_remote.moc"
