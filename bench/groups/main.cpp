// Cost of one generateDeviceList in the main window with 25 groups on the
// encrypted database: the read of every group, the panel's and the
// trigger-time widget's own reloads and the 25 copies of the list handed to
// the groups' engines. Every set-up change pays it once.
//
// The data root is a temporary folder; the engines never connect (no group
// is started), so only the reload is timed. Run offscreen:
// QT_QPA_PLATFORM=offscreen bench_groups [--rounds N]
#include "database/DBManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "mainwindow/MainWindow.h"
#include "mic/SocketTcpConnect.h"
#include "platform/PlatformPaths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int kGroups = 25;

PTZDevice benchGroup(int n)
{
    PTZDevice d;
    d.deviceName = QStringLiteral("Room %1").arg(n, 2, 10, QLatin1Char('0'));
    d.cameraName = QStringLiteral("VC-A50");
    d.cameraIP = QStringLiteral("192.0.2.%1").arg(n + 1);
    d.MicIP = QStringLiteral("198.51.100.%1").arg(n + 1);
    d.chNum = QStringLiteral("8");
    d.channelPickupMicModel = QStringLiteral("Shure");
    d.linkState = QStringLiteral("false");
    d.remoteControl = QStringLiteral("false");
    d.connectType = QStringLiteral("0");
    d.goPresetTime = QStringLiteral("1000");
    d.goBackDefaultTime = QStringLiteral("0");
    d.modePage = QStringLiteral("0");
    for (int ch = 1; ch <= PTZDevice::kChannelCount; ++ch)
        d.setChannel(ch, QStringLiteral("%1#0").arg(ch));
    return d;
}

} // namespace

int main(int argc, char **argv)
{
    // Nothing of the bench reaches the real home or data folders.
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    qputenv(PlatformPaths::kDataRootVariable, root.path().toLocal8Bit());
    qputenv("HOME", root.path().toLocal8Bit());
    QApplication app(argc, argv);
    QTextStream out(stdout);
    int rounds = 200;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--rounds"));
    if (at >= 0 && at + 1 < args.size())
        rounds = qMax(1, args.at(at + 1).toInt());

    if (!SqlCipherDriverLoader::ensureAvailable()) {
        out << "the SQLITECIPHER driver is not built\n";
        return 1;
    }
    DBManager manager;
    if (manager.initDB(QString()) != 1) {
        out << "the database could not be created\n";
        return 1;
    }
    for (int n = 0; n < kGroups; ++n) {
        PTZDevice group = benchGroup(n);
        if (!manager.addDevice(group))
            return 1;
        group.aid = group.did;
        if (!manager.addAdditionalData(group))
            return 1;
    }

    MainWindow window;
    window.setDatabaseManager(&manager);
    window.generateDeviceList();
    window.initGroups(); // files 25 idle engines (no group is switched on)
    int engines = 0;
    for (const ContainerItem &slot : window.dispatchState().containerItemList)
        engines += slot.socket ? 1 : 0;

    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < rounds; ++r)
        window.generateDeviceList();
    const qint64 ns = timer.nsecsElapsed();
    if (window.groups().size() != kGroups || engines != kGroups) {
        out << "expected " << kGroups << " groups and engines, got " << window.groups().size() << " and "
            << engines << "\n";
        return 1;
    }
    out << QStringLiteral("  %1 %2 ms per reload (%3 rounds, %4 groups, %5 engines)\n")
               .arg(QStringLiteral("generateDeviceList (encrypted):"), -36)
               .arg(double(ns) / rounds / 1e6, 0, 'f', 3)
               .arg(rounds)
               .arg(kGroups)
               .arg(engines);
    return 0;
}
