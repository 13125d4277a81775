#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

// Records, in order, every reporting signal a microphone handler raises, as
// short texts: "state(c,s)", "signal(c,1|0)", "init", "same(1|0)", "model",
// "mute(1|0)", "far(1|0)", "accountNg", "notFound", "ready", "offline",
// "noResponse", "coord(x,y,1|0)", "console:<text>". Signals a handler class
// does not declare are simply not connected.
class MicSignalLog : public QObject
{
    Q_OBJECT

public:
    explicit MicSignalLog(QObject *handler, QObject *parent = nullptr);

    QStringList entries;
    // The entries since the last take(), then forgets them.
    QStringList take();
    int count(const QString &entry) const { return entries.count(entry); }

private slots:
    void channelState(int channel, int state, QVariant micData);
    void signalChannel(int channel, bool on);
    void initChannel();
    void sameChannel(bool same);
    void modelReady();
    void muteAll(bool muted);
    void farEnd(bool on);
    void accountNg();
    void notFound();
    void ready();
    void offline();
    void noResponse();
    void coordinate(float x, float y, bool on);
    void consoleLog(QString text);
};
