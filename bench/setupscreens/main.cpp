// The set-up screens on the encrypted database (a temporary data root):
// - building the pairing page (8 rows x 257 preset items), a switch to a
//   128-channel group, the display forms of 128 remarks of 200 characters;
// - the coverage map with eight areas shown and active: reports per second
//   and process CPU (user + system, getrusage) as a share of one core;
// - process CPU over --idle-s seconds (30 by default) with 25 map dialogs and
//   the pairing page built and hidden, no live groups;
// - through the real main window (one stored group, its coverage map shown
//   and active with eight areas): process CPU and database writes per second
//   over --map-idle-s seconds (10 by default) with nobody touching it, then
//   the writes per step while one area is dragged by mouse events.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_setupscreens [--rounds N]
#include "RigProcess.h"
#include "RigWindow.h"
#include "TestMicSeam.h"
#include "database/DBManager.h"
#include "mainwindow/MainWindow.h"
#include "database/SqlCipherDriverLoader.h"
#include "platform/PlatformPaths.h"
#include "setup/ChannelMapDialog.h"
#include "setup/PairPresetWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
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

// Rows changed so far on the open database connections (SQLite's change
// counter of each connection: an UPDATE that leaves a row as it was counts
// nothing).
int databaseWrites()
{
    int changes = 0;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!db.isOpen())
            continue;
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT total_changes()")) && q.next())
            changes += q.value(0).toInt();
    }
    return changes;
}

void sendMouse(QWidget *to, QEvent::Type type, QPoint mapPoint, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPoint local = mapPoint + QPoint(30, 84);
    QMouseEvent e(type, local, to->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
}

// The coverage map of a real window's group, shown, through the window's
// store path.
void mapThroughTheWindow(QTextStream &out, int idleSeconds)
{
    auto seam = std::make_shared<TestMicSeam>();
    seam->setDefaultEndpoint(QStringLiteral("127.0.0.1"), TestMicSeam::closedPort());
    RigWindow rig(seam, RigWindow::Options());
    PTZDevice g = benchGroup(QStringLiteral("Map room"), 8);
    g.MicIP = QStringLiteral("127.0.0.1");
    QString error;
    if (!rig.build({g}, &error)) {
        out << "coverage map through the window: not run (" << error << ")\n";
        return;
    }
    ChannelMapDialog *map = nullptr;
    for (const ContainerItem &slot : rig.window()->dispatchState().containerItemList) {
        if (slot.channelMapDialog) {
            map = slot.channelMapDialog;
            break;
        }
    }
    if (!map) {
        out << "coverage map through the window: the group has no map\n";
        return;
    }
    map->show();
    QApplication::setActiveWindow(map);
    auto *add = qobject_cast<QAbstractButton *>(map->form("AddButton"));
    for (int i = 0; i < 8 && add; ++i)
        add->click();
    cpuShare(1000); // every area painted and stored once
    const int w0 = databaseWrites();
    const double share = cpuShare(idleSeconds * 1000);
    const int w1 = databaseWrites();
    out << "coverage map through the window, shown with eight areas, idle " << idleSeconds << " s: process CPU "
        << QString::number(share * 100.0, 'f', 2) << " % of a core, "
        << QString::number(double(w1 - w0) / idleSeconds, 'f', 1) << " database writes/s\n";

    // Select area 8 (default place 360..460 x 218..318, clear of the icon),
    // then drag it in 100 steps of one pixel, each step followed by a turn of
    // the loop.
    const QPoint at(440, 300);
    sendMouse(map, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(map, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    cpuShare(200);
    const int steps = 100;
    const int d0 = databaseWrites();
    QElapsedTimer wall;
    wall.start();
    sendMouse(map, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i) {
        sendMouse(map, QEvent::MouseMove, at - QPoint(i, 0), Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    sendMouse(map, QEvent::MouseButtonRelease, at - QPoint(steps, 0), Qt::LeftButton, Qt::NoButton);
    cpuShare(200);
    const int d1 = databaseWrites();
    out << "coverage map through the window, one area dragged in " << steps << " steps: " << (d1 - d0)
        << " database writes (" << QString::number(double(d1 - d0) / steps, 'f', 2) << " per step)\n";
    map->hide();
}

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<QTemporaryDir> isolation = RigProcess::isolate(QStringLiteral("bench-setupscreens"));
    RigProcess::offscreenUnlessSet();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    auto option = [&args](const char *name, int fallback) {
        const int at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };
    const int rounds = option("--rounds", 20);
    const int idleSeconds = option("--idle-s", 30);
    const int mapIdleSeconds = option("--map-idle-s", 10);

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
    mapThroughTheWindow(out, mapIdleSeconds);
    return 0;
}
