#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// The soak peers (camvox-soakpeers) as a child process: started with its
// command line, its first output line is the ready line; then one command per
// line on its standard input, each answered by one JSON line on its standard
// output.
//
// Nothing here blocks the event loop: every wait runs a local event loop, so
// the engines, the camera pollers and any lag probe on this thread keep
// running while the peers answer. The peers' standard error is kept (the last
// lines only) for failure messages. The peers also end when their standard
// input closes, so they never outlive this process.
class SoakPeersProcess : public QObject
{
    Q_OBJECT

public:
    explicit SoakPeersProcess(QObject *parent = nullptr);
    ~SoakPeersProcess() override;

    // $CAMVOX_BIN_DIR/camvox-soakpeers when the variable is set, otherwise
    // camvox-soakpeers beside the running program.
    static QString programPath();

    // Starts the peers and waits for the ready line; false (and the reason)
    // when it does not come in time.
    bool start(const QStringList &arguments, int timeoutMs, QString *error);
    // The ready line as read.
    QJsonObject readyObject() const { return ready; }
    QByteArray readyLine() const { return readyText; }

    // Sends one command and waits for its answer; an empty object (and the
    // reason) when no answer comes in time or the peers are gone.
    QJsonObject request(const QString &command, int timeoutMs, QString *error);
    // "quit", then waits for the exit; kills the process when it does not
    // end in time. True when it ended by itself with code 0.
    bool quit(int timeoutMs);
    // Kills the process at once (a crash of the peers, as seen from here).
    void kill();

    bool isRunning() const;
    // The last lines the peers wrote on standard error.
    QString errorTail() const;

signals:
    // An output line that answers no pending request.
    void unexpectedLine(const QByteArray &line);

private slots:
    void readOutput();
    void readErrors();

private:
    bool waitUntil(const std::function<bool()> &done, int timeoutMs);

    QProcess process;
    QByteArray outputBuffer;
    QList<QByteArray> lines;
    QJsonObject ready;
    QByteArray readyText;
    QStringList errorLines;
    QByteArray errorBuffer;
};
