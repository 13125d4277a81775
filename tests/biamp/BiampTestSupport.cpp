#include "BiampTestSupport.h"

BiampEngineStandIn::BiampEngineStandIn(BiampHandler *handler)
    : target(handler)
{
    // A direct connection runs the slot inside the emit. The handler's focused channel is
    // therefore already updated when the handler continues after its signal.
    connect(handler, &BiampHandler::setChannelStateSignal, this, &BiampEngineStandIn::channelState,
            Qt::DirectConnection);
    connect(handler, &BiampHandler::triggerSignalChannel, this, &BiampEngineStandIn::channelSignal,
            Qt::DirectConnection);
    connect(handler, &BiampHandler::emitMuteAll, this, &BiampEngineStandIn::muteAll, Qt::DirectConnection);
    connect(handler, &BiampHandler::emitMuteChannelPage, this, &BiampEngineStandIn::mutePage,
            Qt::DirectConnection);
    connect(handler, &BiampHandler::emitBiampReady, this, [this] { events.append(QStringLiteral("ready")); });
    connect(handler, &BiampHandler::emitMicModelReady, this, [this] { events.append(QStringLiteral("model")); });
    connect(handler, &BiampHandler::emitMicAccountNg, this,
            [this] { events.append(QStringLiteral("accountNg")); });
}

QStringList BiampEngineStandIn::stateEvents() const
{
    QStringList states;
    for (const QString &event : events) {
        if (event.startsWith(QLatin1String("state")))
            states.append(event);
    }
    return states;
}

// The focus is kept: clearing forgets what was recorded, not the state the handler is in.
void BiampEngineStandIn::clear()
{
    events.clear();
    micData.clear();
}

void BiampEngineStandIn::setFocus(int channel)
{
    focused = channel;
    target->setFocusedChannel(channel);
}

void BiampEngineStandIn::channelState(int channel, int state, QVariant data)
{
    events.append(QStringLiteral("state %1 %2").arg(channel).arg(state));
    // One entry per state event, so index n here belongs to entry n of stateEvents().
    micData.append(data);
    // State 2 asks for the focus and state 1 gives it up, but only for the channel holding it.
    // With 4 focused, "state 4 1" leads to -1 and a following "state 1 2" to 1.
    if (state == 2)
        setFocus(channel);
    else if (state == 1 && channel == focused)
        setFocus(-1);
}

void BiampEngineStandIn::channelSignal(int channel, bool on)
{
    events.append(QStringLiteral("signal %1 %2").arg(channel).arg(on ? QStringLiteral("on") : QStringLiteral("off")));
}

void BiampEngineStandIn::muteAll(bool muted)
{
    events.append(QStringLiteral("muteAll %1").arg(muted ? QStringLiteral("true") : QStringLiteral("false")));
}

void BiampEngineStandIn::mutePage(bool muted, int page, bool enabled)
{
    events.append(QStringLiteral("page %1 %2 %3")
                      .arg(muted ? QStringLiteral("true") : QStringLiteral("false"))
                      .arg(page)
                      .arg(enabled ? QStringLiteral("true") : QStringLiteral("false")));
}

BiampFixture::BiampFixture()
    : engine(&handler)
{
    handler.setSshSocket(&ssh);
    handler.setBrandName(QStringLiteral("Biamp"));
    handler.setDeviceId(7);
}

void BiampFixture::feed(const QString &text)
{
    // Handing over only supplies the text; the second call parses it. Text without a line end can
    // be fed this way to test partial input.
    handler.triggerToParserMicReplyData(text);
    handler.parserMicReplyData();
}

void BiampFixture::line(const QString &text)
{
    feed(text + QStringLiteral("\r\n"));
}

void BiampFixture::connectWithAliases(const QStringList &tags)
{
    // The banner has to come before the alias reply, as in a real session.
    line(QStringLiteral("Welcome to the Tesira Text Protocol Server..."));
    line(BiampText::aliasReply(tags));
}

namespace BiampText {

QString audioSourceReport(int token, const QList<QPair<double, double>> &zones)
{
    QStringList parts;
    for (const auto &zone : zones) {
        // 17 significant digits carry any double through text without loss; 0.9 is written as
        // 0.90000000000000002.
        parts.append(QStringLiteral("{\"azimuth\":%1 \"intensity\":%2}")
                         .arg(zone.first, 0, 'g', 17)
                         .arg(zone.second, 0, 'g', 17));
    }
    return QStringLiteral("! \"publishToken\":\"CamvoxAudioSource%1\" \"value\":[%2]")
        .arg(token)
        .arg(parts.join(QLatin1Char(' ')));
}

QString statesReport(const QString &token, const QList<bool> &states)
{
    QStringList words;
    for (bool state : states)
        words.append(state ? QStringLiteral("true") : QStringLiteral("false"));
    return QStringLiteral("! \"publishToken\":\"%1\" \"value\":[%2]").arg(token, words.join(QLatin1Char(' ')));
}

QString muteReport(int token, bool muted)
{
    // A mute value stands bare after the colon, while zones and states are lists in brackets.
    return QStringLiteral("! \"publishToken\":\"CamvoxAudioSource%1\" \"value\":%2")
        .arg(token)
        .arg(muted ? QStringLiteral("true") : QStringLiteral("false"));
}

QString aliasReply(const QStringList &tags)
{
    QStringList quoted;
    for (const QString &tag : tags)
        quoted.append(QLatin1Char('"') + tag + QLatin1Char('"'));
    return QStringLiteral("+OK \"list\":[") + quoted.join(QLatin1Char(' ')) + QLatin1Char(']');
}

QList<QString> channelsWithPresets(const QList<int> &channels)
{
    QList<QString> list;
    // Positions count from 0 but preset numbers from 1: channel 10 gets "11#0", and channels not
    // listed get "0#0", meaning no preset.
    for (int i = 0; i < 128; ++i)
        list.append(channels.contains(i) ? QStringLiteral("%1#0").arg(i + 1) : QStringLiteral("0#0"));
    return list;
}

} // namespace BiampText
