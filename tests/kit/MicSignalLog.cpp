/*
 * Turns a handler's signals into short texts in one ordered list that tests can compare. The
 * constructor ties each known signal name to a private slot, and each slot appends one entry.
 * Connections are made by name, so one class serves handlers that declare different sets of
 * signals. Tests read entries directly or empty the list with take().
 */
#include "MicSignalLog.h"

#include <QMetaObject>

namespace {

// Signatures must be in Qt's normalized form, without spaces, to be found. A misspelled signal
// name is skipped silently, just like one the handler does not have.
void link(QObject *handler, const char *signal, QObject *log, const char *slot)
{
    if (handler->metaObject()->indexOfSignal(signal) < 0)
        return;
    // The digits are the prefixes that the SIGNAL (2) and SLOT (1) macros put before a signature;
    // string-based connect() needs them. The direct connection appends the entry before the emit
    // returns, on the emitting thread, and entries has no lock, so the handler should emit on the
    // thread that reads the log.
    QObject::connect(handler, QByteArray("2").append(signal).constData(), log,
                     QByteArray("1").append(slot).constData(), Qt::DirectConnection);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// The handler must be fully constructed, because metaObject() would otherwise not yet show the
// signals of its derived class.
MicSignalLog::MicSignalLog(QObject *handler, QObject *parent)
    : QObject(parent)
{
    link(handler, "setChannelStateSignal(int,int,QVariant)", this, "channelState(int,int,QVariant)");
    link(handler, "triggerSignalChannel(int,bool)", this, "signalChannel(int,bool)");
    link(handler, "triggerInitChannel()", this, "initChannel()");
    link(handler, "emitIsSameChannel(bool)", this, "sameChannel(bool)");
    link(handler, "emitMicModelReady()", this, "modelReady()");
    link(handler, "emitMuteAll(bool)", this, "muteAll(bool)");
    link(handler, "triggerFarEndSpeakerSignal(bool)", this, "farEnd(bool)");
    link(handler, "emitMicAccountNg()", this, "accountNg()");
    link(handler, "emitMicNotFound()", this, "notFound()");
    link(handler, "emitNurevaReady()", this, "ready()");
    link(handler, "emitNurevaOffline()", this, "offline()");
    link(handler, "emitNurevaNoResponse()", this, "noResponse()");
    link(handler, "emitNurevaCoordinate(float,float,bool)", this, "coordinate(float,float,bool)");
    link(handler, "emitConsoleLog(QString)", this, "consoleLog(QString)");
}

QStringList MicSignalLog::take()
{
    // The copy has to come before clear(), and it keeps its content afterwards.
    const QStringList taken = entries;
    entries.clear();
    return taken;
}

// The data is left out of the entry, so two signals that differ only in micData look the same:
// channel 3 in state 1 gives "state(3,1)" for both.
void MicSignalLog::channelState(int channel, int state, QVariant micData)
{
    Q_UNUSED(micData)
    entries.append(QStringLiteral("state(%1,%2)").arg(channel).arg(state));
}

void MicSignalLog::signalChannel(int channel, bool on)
{
    entries.append(QStringLiteral("signal(%1,%2)").arg(channel).arg(flag(on)));
}

void MicSignalLog::initChannel() { entries.append(QStringLiteral("init")); }
void MicSignalLog::sameChannel(bool same) { entries.append(QStringLiteral("same(%1)").arg(flag(same))); }
void MicSignalLog::modelReady() { entries.append(QStringLiteral("model")); }
void MicSignalLog::muteAll(bool muted) { entries.append(QStringLiteral("mute(%1)").arg(flag(muted))); }
void MicSignalLog::farEnd(bool on) { entries.append(QStringLiteral("far(%1)").arg(flag(on))); }
void MicSignalLog::accountNg() { entries.append(QStringLiteral("accountNg")); }
void MicSignalLog::notFound() { entries.append(QStringLiteral("notFound")); }
void MicSignalLog::ready() { entries.append(QStringLiteral("ready")); }
void MicSignalLog::offline() { entries.append(QStringLiteral("offline")); }
void MicSignalLog::noResponse() { entries.append(QStringLiteral("noResponse")); }

// Numbers are written with up to six significant digits, so 1.5, -2.25 and true give
// "coord(1.5,-2.25,1)".
void MicSignalLog::coordinate(float x, float y, bool on)
{
    entries.append(QStringLiteral("coord(%1,%2,%3)")
                       .arg(static_cast<double>(x))
                       .arg(static_cast<double>(y))
                       .arg(flag(on)));
}

void MicSignalLog::consoleLog(QString text)
{
    entries.append(QStringLiteral("console:") + text);
}
