// The device list panel with 25 groups on the encrypted database:
// - updateList: read every group, remove and build all 25 rows;
// - one updateCameraState / updateMicState report (alternating states so
//   every report changes the row), verbose online-list logging off and on.
// The data root is a temporary folder; the log goes to its log folder.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_devicelist [--rounds N]
#include "database/DBManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "devicelist/DeviceListWidget.h"
#include "platform/PlatformPaths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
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
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    d.connectType = QStringLiteral("0");
    return d;
}

void setVerbose(DeviceListWidget &panel, bool on)
{
    {
        QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("KeepMicCommand/OnlineDevice"), on ? 1 : 0);
        settings.sync();
    }
    panel.hide();
    panel.show(); // the flag is read at every show
}

} // namespace

int main(int argc, char **argv)
{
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
    }

    DeviceListWidget panel(&manager);
    panel.updateList();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        panel.updateList();
        QCoreApplication::processEvents(); // the queued marking and the deferred deletions
    }
    const double listUs = double(timer.nsecsElapsed()) / 1000.0 / rounds;
    out << QStringLiteral("updateList, %1 groups: %2 us per call\n").arg(kGroups).arg(listUs, 0, 'f', 1);

    for (bool verbose : {false, true}) {
        setVerbose(panel, verbose);
        const int reports = rounds * 10;
        timer.restart();
        for (int i = 0; i < reports; ++i)
            panel.updateCameraState(i % kGroups, (i / kGroups) % 2 ? 0 : 1, QStringLiteral("bench"));
        const double cameraUs = double(timer.nsecsElapsed()) / 1000.0 / reports;
        timer.restart();
        for (int i = 0; i < reports; ++i)
            panel.updateMicState(i % kGroups, (i / kGroups) % 2 ? 0 : 1);
        const double micUs = double(timer.nsecsElapsed()) / 1000.0 / reports;
        out << QStringLiteral("verbose %1: updateCameraState %2 us, updateMicState %3 us per report\n")
                   .arg(verbose ? QStringLiteral("on ") : QStringLiteral("off"))
                   .arg(cameraUs, 0, 'f', 2)
                   .arg(micUs, 0, 'f', 2);
    }
    return 0;
}
