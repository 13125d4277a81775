#pragma once

#include "TestEnvironment.h"

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
class QTemporaryDir;

// Runs the built Camvox program as a user starts it, inside the test's
// throw-away home and data root (tests/isolated.sh), offscreen, with every
// seam of its environment pointing at the test: its own TMPDIR (the start-up
// semaphore's key file), an ephemeral hand-over port, a restart record, the
// recording helper stand-in. Ends every process it started or that the
// restart record or the helper record names, by its id, when destroyed.
//
// Test thread only.
class CamvoxRun
{
public:
    CamvoxRun();
    ~CamvoxRun();

    bool isReady() const;
    // Sets (or, with an empty value, removes) a variable of the next starts.
    void setVariable(const QString &name, const QString &value);
    // Stores the usage-data consent in the settings file the program reads
    // (with the running version, so the start keeps the file). A new run
    // stores consent on: the analytics helper starts only with it.
    static void setUsageConsent(bool consent);
    quint16 handOverPort() const { return port; }

    // Starts Camvox with the arguments and waits until it runs; the process
    // object stays owned here.
    QProcess *start(const QStringList &arguments = QStringList());
    // Waits until the program ended by itself; its exit code, or -1 when it
    // did not end in time or crashed.
    static int waitForExit(QProcess *process, int timeoutMs);

    // All log files of the home log folder, in name order, joined.
    static QString logText();
    static int logCount(const QString &text);
    // Waits until the log holds `text` at least `count` times.
    static bool waitForLog(const QString &text, int count, int timeoutMs);
    static QString logFolder();
    static QString crashRecord();
    // Camvox's cache folder and single-instance server (named after the
    // program, not after the test).
    static QString programCacheFolder();
    static QString programServerName();

    // Process ids in the restart record, in order.
    QList<qint64> restartIds() const;
    bool waitForRestartIds(int count, int timeoutMs) const;
    // Lines of the helper stand-in's record ("start <pid>", "end <pid>").
    QStringList helperLines() const;
    bool waitForHelperLines(int count, int timeoutMs) const;
    QString helperProgram() const;
    QString helperRecordFile() const;

    // Sends one datagram to the hand-over port on 127.0.0.1.
    void sendDatagram(const QByteArray &datagram) const;
    // The hand-over token as the program stored it (empty when none).
    static QByteArray storedToken();
    // True when a socket of this process cannot bind the hand-over port
    // without sharing: some instance listens there.
    bool handOverPortTaken() const;

    // Ends the process with that id (SIGKILL) and reaps it when it is ours.
    void endById(qint64 processId);
    static bool isAlive(qint64 processId);
    void endAll();

private:
    std::unique_ptr<QTemporaryDir> folder;
    QProcessEnvironment environment;
    quint16 port = 0;
    QList<QProcess *> started;
    // The process groups the started programs lead.
    QList<qint64> groups;
};
