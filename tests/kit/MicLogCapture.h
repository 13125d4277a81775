#pragma once

#include "SysLogger.h"

#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// The one catch of log lines for tests: a SysLogger that keeps every call a
// TraceHub makes instead of writing anything.
//
// Made with MicLogCapture() it installs itself on the process's hub at level
// "DETAIL MSG" and is taken off again when destroyed; instance() is the one
// such capture kept for the whole process, with every module enabled. Made
// with MicLogCapture(Detached) it installs itself nowhere: the test hands it
// to a hub and takes it off itself.
//
// Thread-safe: the hub may call it from any thread. Needs libTraceHub and
// QtCore only.
class MicLogCapture : public SysLogger
{
public:
    struct Line
    {
        bool record = false; // came through logEx rather than log
        int module = -1;
        int level = -1;
        QString function;
        QString text;
    };

    struct Detached
    {
    };

    MicLogCapture();
    // Installs nowhere; `folder` is what the capture answers as its log
    // folder (its crash record and log file are named inside it; empty
    // folder, empty names).
    explicit MicLogCapture(Detached, const QString &folder = QString());
    ~MicLogCapture() override;
    MicLogCapture(const MicLogCapture &) = delete;
    MicLogCapture &operator=(const MicLogCapture &) = delete;

    // The capture of the whole process, installed on first use with every
    // module enabled, never taken off.
    static MicLogCapture &instance();

    QList<Line> lines() const;
    // The text of every line, in order.
    QStringList texts() const;
    // How many lines have a text containing the fragment.
    int count(const QString &fragment) const;
    // The lines whose text contains the fragment.
    QList<Line> matching(const QString &fragment) const;
    // True when any line contains the fragment.
    bool contains(const QString &fragment) const;
    // Every line, one per row, for failure messages.
    QString dump() const;
    void clear();

    // Every module the hub announced, with its id, in order.
    QList<QPair<QString, int>> registered() const;
    QStringList registeredNames() const;
    int starts() const;
    int stops() const;
    // How often the hub asked for the crash record file.
    int crashRecordQueries() const;
    // Called after each line is kept, outside the capture's own lock, on the
    // thread that logged. Set it only while nothing logs.
    void setOnLine(std::function<void(const Line &)> onLine);

    // The hub this capture is installed on, if any.
    TraceHub *hub() const { return owner; }

    void moduleRegistered(QString name, int id) override;
    void start() override;
    void stop() override;
    void log(int module, TraceHub::LogLevel level, QString text) override;
    QString getLogPath() override;
    QString getCrashRecordFile() override;
    QString getLogFileName() override;
    void logEx(int module, TraceHub::LogLevel level, QString function, QString text) override;

private:
    enum class Install { Nowhere, OnProcessHub, OnProcessHubEveryModule };
    MicLogCapture(Install install, const QString &folder);
    void keep(const Line &line);

    const Install install;
    const QString folder;
    mutable QMutex guard;
    QList<Line> captured;
    QList<QPair<QString, int>> modules;
    int startCount = 0;
    int stopCount = 0;
    int crashQueries = 0;
    std::function<void(const Line &)> lineHook;
};
