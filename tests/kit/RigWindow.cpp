/*
 * Runs a real main window on a freshly written database and gives access to each group's engine
 * and camera poller by its position in the list passed to build(). build() closes the former
 * window, stores the groups, then installs the start timers and seams before createMainWindow()
 * starts anything. Later calls go from list position to stored device id to the window's slot,
 * looked up anew each time. Once the window is closed, these lookups yield -1, null or false.
 */
#include "RigWindow.h"

#include "camera/CheckCamAliveThread.h"
#include "database/DBManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "devicelist/DeviceListWidget.h"
#include "dispatch/DispatchFollowUps.h"
#include "foundation/AppVersion.h"
#include "mainwindow/MainWindow.h"
#include "mic/MicConnectionSeam.h"
#include "mic/SocketTcpConnect.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QSettings>
#include <QTimer>

namespace {

// The start-up's delayed connects, due at the next turn of the event loop.
class StartNow : public DispatchFollowUps
{
public:
    // The asked delay is dropped: a task due in 3000 ms gets a zero timer, yet still runs after
    // this call has returned.
    void after(int, std::function<void()> task) override { QTimer::singleShot(0, std::move(task)); }
};

} // namespace

RigWindow::RigWindow(std::shared_ptr<MicConnectionSeam> seam, const Options &options)
    : seam(std::move(seam))
    , options(options)
    , startNow(std::make_unique<StartNow>())
{
}

RigWindow::~RigWindow()
{
    // Destroys the window while startNow, which it holds as a raw pointer, is still alive.
    close();
}

QString RigWindow::dataRootProblem()
{
    // An empty result means the root can be used; storeGroups() relies on that before it deletes
    // anything.
    const QString root = qEnvironmentVariable(PlatformPaths::kDataRootVariable);
    if (root.isEmpty())
        return QStringLiteral("%1 is not set: the rig replaces the database in the data root, so it runs only "
                              "in a throw-away folder")
            .arg(QString::fromLatin1(PlatformPaths::kDataRootVariable));
    if (!QDir(root).exists())
        return QStringLiteral("%1 names no folder").arg(QString::fromLatin1(PlatformPaths::kDataRootVariable));
    return QString();
}

bool RigWindow::storeGroups(const QList<PTZDevice> &records, QList<PTZDevice> *stored, QString *error)
{
    // Returns false every time, so a failing step can report and leave in one statement; error may
    // be null.
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString problem = dataRootProblem();
    if (!problem.isEmpty())
        return fail(problem);
    if (!SqlCipherDriverLoader::ensureAvailable())
        return fail(QStringLiteral("the encrypted database driver is missing"));

    // Removes the whole folder, so the data root check has to come before it.
    QDir(PlatformPaths::sharedFolder()).removeRecursively();
    {
        // The block ends the manager before the settings are written and before build() makes a
        // window.
        DBManager manager;
        if (manager.initDB(QString()) != 1)
            return fail(QStringLiteral("the database cannot be created"));
        // Taken by value, since aid is changed below and the caller's list must stay as it was.
        for (PTZDevice record : records) {
            if (!manager.addDevice(record))
                return fail(QStringLiteral("group %1 cannot be stored").arg(record.deviceName));
            record.aid = record.did;
            if (!manager.addAdditionalData(record))
                return fail(QStringLiteral("group %1 cannot be stored").arg(record.deviceName));
            // Appended only after both writes succeed, so after a failure the list holds just the
            // groups before the failing one.
            if (stored)
                stored->append(record);
        }
    }
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("BigData/appVersion"), AppVersion::text());
    return true;
}

bool RigWindow::build(const QList<PTZDevice> &records, QString *error)
{
    // The old window has to go first, because storeGroups() deletes the folder its database is in.
    close();
    ids.clear();
    stored.clear();
    if (!storeGroups(records, &stored, error))
        return false;
    for (const PTZDevice &record : qAsConst(stored))
        ids.append(int(record.did));
    {
        // The block makes QSettings write its changes out before the window is made. With ids 4
        // and 7, priorityIndex 1 stores 7, while -1 or 2 removes the key.
        QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
        if (options.priorityIndex >= 0 && options.priorityIndex < ids.size())
            settings.setValue(QStringLiteral("Priority/PriorityDeviceId"), ids.at(options.priorityIndex));
        else
            settings.remove(QStringLiteral("Priority/PriorityDeviceId"));
    }

    mainWindow = std::make_unique<MainWindow>();
    mainWindow->setStartTimers(startNow.get());
    // The lambdas capture copies instead of this. Each engine gets its seam before the caller's
    // engineCreated hook sees it.
    const std::shared_ptr<MicConnectionSeam> engineSeam = seam;
    const std::function<void(SocketTcpConnect *)> created = options.engineCreated;
    mainWindow->setSocketSeam([engineSeam, created](SocketTcpConnect *socket) {
        socket->setConnectionSeam(engineSeam);
        if (created)
            created(socket);
    });
    const int checkMs = options.cameraCheckMs;
    const int noResponseMs = options.cameraNoResponseMs;
    mainWindow->setPollerSeam(
        [checkMs, noResponseMs](CheckCamAliveThread *poller) { poller->setPollTimes(checkMs, noResponseMs); });
    mainWindow->createMainWindow();

    // Every engine and poller must exist as soon as createMainWindow() returns, with no turn of
    // the event loop. ids and records share positions, as storeGroups() appends one entry per
    // record in order. On failure the window stays until close() or the next build().
    for (int i = 0; i < ids.size(); ++i) {
        if (!engine(i) || !poller(i)) {
            if (error)
                *error = QStringLiteral("the window did not start group %1").arg(records.at(i).deviceName);
            return false;
        }
    }
    return true;
}

void RigWindow::close()
{
    mainWindow.reset();
}

int RigWindow::slotIndex(int index) const
{
    if (!mainWindow || index < 0 || index >= ids.size())
        return -1;
    // The window's answer is checked before use, so the callers can index containerItemList with
    // any result that is not -1.
    const int i = mainWindow->getIdx(ids.at(index));
    return mainWindow->dispatchState().isSlotIndex(i) ? i : -1;
}

SocketTcpConnect *RigWindow::engine(int index) const
{
    const int i = slotIndex(index);
    return i < 0 ? nullptr : mainWindow->dispatchState().containerItemList.at(i).socket;
}

CheckCamAliveThread *RigWindow::poller(int index) const
{
    const int i = slotIndex(index);
    return i < 0 ? nullptr : mainWindow->dispatchState().containerItemList.at(i).checkCamAliveThread;
}

bool RigWindow::isMicOnline(int index) const
{
    const SocketTcpConnect *socket = engine(index);
    return socket && socket->getSocketStatus() == int(SocketTcpConnect::SocketStatus::Connected);
}

bool RigWindow::isCameraOnline(int index) const
{
    // The device list is asked by device id, so no slot is needed here; only state 1 counts as
    // online.
    return mainWindow && index >= 0 && index < ids.size()
        && mainWindow->deviceListWidget()->getComboBoxItemState(ids.at(index)) == 1;
}

void RigWindow::setEngineTimes(int triggerMs, int goBackMs)
{
    if (!mainWindow)
        return;
    for (int index = 0; index < ids.size(); ++index) {
        const PTZDevice &d = stored.at(index);
        // Only the trigger and go-back times are new; the other four values are passed as stored
        // for that group.
        mainWindow->handleUpdateTimeSocket(slotIndex(index), triggerMs, goBackMs, d.multipleSpeaker,
                                           d.multipleSpeakerTriggerTime, d.multipleSpeakerQuitTime,
                                           d.farEndSpeakerTriggerTime);
    }
}

bool RigWindow::engineTimesTaken(int triggerMs) const
{
    // Compares the trigger time alone, not the go-back time. One missing engine makes it false,
    // and with no groups it is true.
    for (int index = 0; index < ids.size(); ++index) {
        const SocketTcpConnect *socket = engine(index);
        if (!socket || socket->getTriggerPresetTime() != triggerMs)
            return false;
    }
    return true;
}
