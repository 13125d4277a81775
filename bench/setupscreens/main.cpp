// The set-up screens on the encrypted database (a temporary data root):
// - building the pairing page (8 rows x 257 preset items), a switch to a
//   128-channel group, the display forms of 128 remarks of 200 characters;
// - the coverage map with eight areas shown and active: reports per second
//   and process CPU (user + system, getrusage) as a share of one core;
// - process CPU over --idle-s seconds (30 by default) with 25 map dialogs and
//   the pairing page built and hidden, no live groups.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_setupscreens [--rounds N]
#include "database/DBManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "platform/PlatformPaths.h"
#include "setup/ChannelMapDialog.h"
#include "setup/PairPresetWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <memory>
#include <vector>

namespace {

PTZDevice benchGroup(const QString &name, int channels)
{
    PTZDevice d;
    d.deviceName = name;
    d.cameraName = QStringLiteral("VC-A50");
    d.cameraIP = QStringLiteral("192.0.2.1");
    d.MicIP = QStringLiteral("198.51.100.1");
    d.chNum = QString::number(channels);
    d.linkState = QStringLiteral("false");
    d.remoteControl = QStringLiteral("false");
    d.connectType = QStringLiteral("0");
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n) {
        d.setChannel(n, QStringLiteral("%1#%2").arg(n % 257).arg(n % 4));
        d.setRemark(n, QString(200, QChar(QLatin1Char('a' + n % 26))));
    }
    return d;
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop for ms and returns the process CPU share of one core.
double cpuShare(int ms)
{
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // A real event loop: it sleeps while nothing is due.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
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
    const QStringList args = app.arguments();
    auto option = [&args](const char *name, int fallback) {
        const int at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };
    const int rounds = option("--rounds", 20);
    const int idleSeconds = option("--idle-s", 30);

    DBManager manager;
    if (!SqlCipherDriverLoader::ensureAvailable() || manager.initDB(QString()) != 1) {
        out << "database not available\n";
        return 1;
    }
    for (PTZDevice g : {benchGroup(QStringLiteral("A small"), 8), benchGroup(QStringLiteral("B large"), 128)}) {
        manager.addDevice(g);
        g.aid = g.did;
        manager.addAdditionalData(g);
    }

    QElapsedTimer clock;
    qint64 buildNs = 0;
    qint64 switchNs = 0;
    qint64 remarksNs = 0;
    for (int i = 0; i < rounds; ++i) {
        clock.start();
        auto page = std::make_unique<PairPresetWidget>(&manager, false);
        buildNs += clock.nsecsElapsed();
        page->handleDevicePresetUpdate(0);
        clock.start();
        page->handleDevicePresetUpdate(1);
        switchNs += clock.nsecsElapsed();
        clock.start();
        page->generateDeviceList(); // the channel and remark lists with the display forms
        remarksNs += clock.nsecsElapsed();
    }
    out << "pairing page build (8 x 257 preset items): " << buildNs / rounds / 1000 << " us\n";
    out << "switch to a 128-channel group: " << switchNs / rounds / 1000 << " us\n";
    out << "reload with 128 remarks of 200 characters: " << remarksNs / rounds / 1000 << " us\n";

    {
        ChannelMapDialog map;
        map.setDeviceId(1);
        map.show();
        QApplication::setActiveWindow(&map);
        QList<CoverageData> rows;
        CoverageData iconRow;
        iconRow.coverageIdx = -1;
        iconRow.left = iconRow.right = iconRow.top = iconRow.bottom = 0;
        rows.append(iconRow);
        for (int i = 0; i < 8; ++i) {
            CoverageData r;
            r.coverageIdx = i;
            r.left = 10 + 60 * i;
            r.right = r.left + 50;
            r.top = 20 + 50 * i;
            r.bottom = r.top + 40;
            rows.append(r);
        }
        map.loadCoverageData(rows);
        qint64 reports = 0;
        QObject::connect(&map, &ChannelMapDialog::emitUpdateCoverageData, &map, [&reports] { ++reports; });
        cpuShare(500); // warm-up
        reports = 0;
        const double share = cpuShare(5000);
        out << "coverage map shown with eight areas: " << reports / 5 << " reports/s, process CPU "
            << QString::number(share * 100.0, 'f', 1) << " % of a core\n";
    }

    {
        std::vector<std::unique_ptr<ChannelMapDialog>> dialogs;
        for (int i = 0; i < 25; ++i) {
            dialogs.push_back(std::make_unique<ChannelMapDialog>());
            dialogs.back()->setDeviceId(i + 1);
        }
        PairPresetWidget page(&manager, false);
        page.handleDevicePresetUpdate(1);
        cpuShare(1000);
        const double share = cpuShare(idleSeconds * 1000);
        out << "idle, 25 map dialogs and the pairing page built and hidden, " << idleSeconds
            << " s: process CPU " << QString::number(share * 100.0, 'f', 2) << " % of a core\n";
    }
    return 0;
}
