#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

// The real program on a display of its own for the idle bench: an Xvfb
// server at a display number nobody else uses, a window manager (openbox)
// and a system tray (trayer) on it when installed, so that the window can be
// minimised to the tray as a person does,
// and the built Camvox, each started as the leader of a process group of its
// own so that whatever it starts ends with it. Reads the CPU time of a
// process and of its group from /proc, and drives the display with xdotool
// as a user's mouse would. Ends every process it started, by group id, when
// destroyed or when the bench is ended by SIGINT, SIGTERM or SIGHUP.
class IdleProgram
{
public:
    IdleProgram();
    ~IdleProgram();
    IdleProgram(const IdleProgram &) = delete;
    IdleProgram &operator=(const IdleProgram &) = delete;

    // Starts Xvfb at `display` (":93") unless something holds that number;
    // false (and why) otherwise. Then the window manager, if installed.
    bool startDisplay(const QString &display, QString *error);
    QString windowManager() const { return managerName; }
    // The system tray on the display (trayer), if installed: the program's
    // tray icon needs one.
    QString systemTray() const { return trayName; }
    // Starts the program beside this bench with that environment added to
    // the bench's own (DISPLAY and the xcb platform are set here).
    // Its standard output and error go to `outputFile` (empty: discarded).
    bool startProgram(const QProcessEnvironment &extra, const QString &outputFile, QString *error);
    // Before startProgram: the program runs under callgrind, collecting
    // nothing until profile() is called, into that file.
    void setProfileFile(const QString &file) { profileFile = file; }
    // Profiling: an empty state switches collection on; a named state dumps
    // what was collected since the last dump under that name (and goes on).
    void profile(const QString &state);
    qint64 programId() const;
    qint64 displayId() const;
    bool programRunning() const;

    // User plus system time in seconds of one process (every thread), of
    // every process in the group the process leads, -1 when unreadable.
    static double cpuSeconds(qint64 processId);
    static double groupCpuSeconds(qint64 groupId);
    // Processes in the group.
    static int groupSize(qint64 groupId);

    // xdotool on the display; its standard output, trimmed.
    QString xdotool(const QStringList &arguments) const;
    // The program's largest visible top-level window with that title
    // (empty: any title), 0 when none.
    quint64 findWindow(const QString &title) const;
    // The program's visible windows.
    QList<quint64> windows() const;
    // The window is mapped and every parent of it too (xwininfo's
    // "IsViewable").
    bool isViewable(quint64 window) const;
    // Position and size of a window on the screen (xdotool
    // getwindowgeometry), as "x,y wxh".
    QString geometry(quint64 window) const;
    // A PNG of the whole display.
    bool screenshot(const QString &path) const;

    // Ends the program's group, the window manager and the display.
    void endAll();

private:
    QProcess *startLeader(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
                          const QString &outputFile = QString());
    QString run(const QString &tool, const QStringList &arguments) const;

    QString display;
    QString profileFile;
    QString managerName;
    QProcessEnvironment displayEnv;
    QProcessEnvironment programEnv;
    QProcess *xvfb = nullptr;
    QProcess *manager = nullptr;
    QProcess *tray = nullptr;
    QString trayName;
    QProcess *program = nullptr;
    QList<qint64> groups;
};
