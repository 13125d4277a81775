#pragma once

#include "foundation/PTZDevice.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class CheckCamAliveThread;
class DispatchFollowUps;
class MainWindow;
class MicConnectionSeam;
class SocketTcpConnect;

// A real main window over stored groups, for the road and soak rigs.
//
// build() writes the records into a fresh encrypted database under the data
// root, names the priority group of output 1 in the settings when asked, and
// builds the window with createMainWindow(): every engine it creates gets
// the rig's connection seam (each microphone target to a loopback fake),
// every camera poller the rig's poll times, and the stored groups connect
// at once instead of 300 ms apart. The window is never shown.
//
// The data root must be a throw-away folder named by CAMVOX_DATA_ROOT: the
// database there is replaced. build() refuses to run without it, so a tool
// started by hand never touches a real set-up.
//
// Records are addressed by their index in the list given to build(); the
// database gives each its own id (windowId()). GUI thread only; a
// QApplication must exist.
class RigWindow
{
public:
    struct Options
    {
        // The camera pollers' tick and no-response time (production: 5000,
        // 15000).
        int cameraCheckMs = 5000;
        int cameraNoResponseMs = 15000;
        // Record index of output 1's priority group; -1: none.
        int priorityIndex = -1;
        // Called with each engine the window creates, before it is set up.
        std::function<void(SocketTcpConnect *)> engineCreated;
    };

    RigWindow(std::shared_ptr<MicConnectionSeam> seam, const Options &options);
    ~RigWindow();
    RigWindow(const RigWindow &) = delete;
    RigWindow &operator=(const RigWindow &) = delete;

    // False (and why) when the data root is missing, the database cannot be
    // written or the window loses a group.
    bool build(const QList<PTZDevice> &records, QString *error);
    // Closes the window: every engine and poller goes with it.
    void close();

    MainWindow *window() const { return mainWindow.get(); }
    int count() const { return ids.size(); }
    // The database id of record `index`; -1 when unknown.
    int windowId(int index) const { return ids.value(index, -1); }
    // The record index of a database id; -1 when unknown.
    int indexOf(int windowId) const { return ids.indexOf(windowId); }
    SocketTcpConnect *engine(int index) const;
    CheckCamAliveThread *poller(int index) const;
    // The engine's link to the microphone is up.
    bool isMicOnline(int index) const;
    // The device list shows the camera logged in (state 1).
    bool isCameraOnline(int index) const;

    // Hands every engine these trigger and go-back times (and its record's
    // multiple-speaker times) through the window's own slot for the
    // trigger-time dialog. The dialog offers 500 ms and up, and a stored
    // value outside its list starts the engine with the default; call this
    // once the window's post of the stored times has arrived (the engines
    // are online).
    void setEngineTimes(int triggerMs, int goBackMs);
    // Every engine runs with this trigger time.
    bool engineTimesTaken(int triggerMs) const;

    // Empty when CAMVOX_DATA_ROOT names a folder; else the reason.
    static QString dataRootProblem();
    // Replaces the database under the data root with one holding these
    // records (each with its database id afterwards, in `stored`) and writes
    // the running version into the settings (no first-run screens, no
    // upgrade steps); false (and why) when the data root is missing or a
    // record cannot be written. What build() starts from.
    static bool storeGroups(const QList<PTZDevice> &records, QList<PTZDevice> *stored, QString *error);

private:
    int slotIndex(int index) const;

    std::shared_ptr<MicConnectionSeam> seam;
    Options options;
    std::unique_ptr<DispatchFollowUps> startNow;
    std::unique_ptr<MainWindow> mainWindow;
    QList<PTZDevice> stored;
    QList<int> ids;
};
