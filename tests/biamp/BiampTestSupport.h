#pragma once

#include "mic/QSshSocket.h"
#include "mic/handlers/BiampHandler.h"

#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// Stands in for the engine around a Biamp handler: receives its reports
// (direct calls, as the engine does), records them as short texts and keeps
// the handler's focused channel the way the engine does: a channel asking
// for the focus gets it, the focused channel giving it up leaves none.
class BiampEngineStandIn : public QObject
{
    Q_OBJECT

public:
    explicit BiampEngineStandIn(BiampHandler *handler);

    // "signal <ch> on|off", "state <ch> <2|1>", "muteAll <bool>",
    // "page <muted> <page> <enabled>", "ready", "model", "accountNg".
    QStringList events;
    // micData of every state report, in order.
    QList<QVariant> micData;
    int focused = -1;

    // Only the focus reports ("state ...").
    QStringList stateEvents() const;
    void clear();
    // Gives the focus as the engine would, without a report.
    void setFocus(int channel);

public slots:
    void channelState(int channel, int state, QVariant data);
    void channelSignal(int channel, bool on);
    void muteAll(bool muted);
    void mutePage(bool muted, int page, bool enabled);

private:
    BiampHandler *target;
};

// A Biamp handler with a never-connected SSH transport, whose command queue
// shows what the handler sent, and the engine stand-in.
class BiampFixture
{
public:
    BiampFixture();

    // Hands text to the handler as the engine's SSH reader does.
    void feed(const QString &text);
    // One line with its CR LF.
    void line(const QString &text);
    QStringList sent() const { return ssh.queuedCommands(); }

    // Banner and alias reply for these tags (quoted in the list).
    void connectWithAliases(const QStringList &tags);

    QSshSocket ssh;
    BiampHandler handler;
    BiampEngineStandIn engine;
};

namespace BiampText {

// A published Parlé report of audio-source token N with (azimuth,
// intensity) zones.
QString audioSourceReport(int token, const QList<QPair<double, double>> &zones);
// A published report of a logic block's states (token "CamvoxActiveMic" or
// "CamvoxMeter<n>").
QString statesReport(const QString &token, const QList<bool> &states);
// A published mute report of audio-source token N.
QString muteReport(int token, bool muted);
// The alias reply holding these tags.
QString aliasReply(const QStringList &tags);
// 128 channel values with presets on the channels given (count from 0).
QList<QString> channelsWithPresets(const QList<int> &channels);

} // namespace BiampText
