/*
 * Turns each handler signal into one short string appended to the shared entries list, so a run of
 * signals can be compared as plain text. The slots run inside the handler's emit and touch nothing
 * but that list. Entries pile up until take() or clear() empties it. The wording has to stay
 * exact, because count() matches whole entries only.
 */
#include "MicSignalTape.h"

namespace {

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

} // namespace

QStringList MicSignalTape::take()
{
    // The copy has to come before the clear; it keeps its strings when entries is emptied.
    const QStringList taken = entries;
    entries.clear();
    return taken;
}

void MicSignalTape::onState(int channel, int state, const QVariant &micData)
{
    // Channel 3, state 1 with a valid micData gives "state 3 1 data"; an invalid one gives "state
    // 3 1" with no trailing space.
    entries << QStringLiteral("state %1 %2%3")
                   .arg(channel)
                   .arg(state)
                   .arg(micData.isValid() ? QStringLiteral(" data") : QString());
}

void MicSignalTape::onSignal(int channel, bool on)
{
    entries << QStringLiteral("sig %1 %2").arg(channel).arg(onOff(on));
}

void MicSignalTape::onInit() { entries << QStringLiteral("init"); }
void MicSignalTape::onSame(bool same) { entries << QStringLiteral("same %1").arg(same ? 1 : 0); }
void MicSignalTape::onModel() { entries << QStringLiteral("model"); }
void MicSignalTape::onMute(bool muted) { entries << QStringLiteral("mute ") + onOff(muted); }
void MicSignalTape::onFarEnd(bool on) { entries << QStringLiteral("far ") + onOff(on); }
void MicSignalTape::onAccountNg() { entries << QStringLiteral("accountNg"); }
void MicSignalTape::onNotFound() { entries << QStringLiteral("notFound"); }
void MicSignalTape::onReady() { entries << QStringLiteral("ready"); }
void MicSignalTape::onOffline() { entries << QStringLiteral("offline"); }
void MicSignalTape::onNoResponse() { entries << QStringLiteral("noResponse"); }

void MicSignalTape::onPoint(float x, float y, bool on)
{
    entries << QStringLiteral("xy %1 %2 %3")
                   .arg(static_cast<double>(x))
                   .arg(static_cast<double>(y))
                   .arg(onOff(on));
}

void MicSignalTape::onMulticast(const QString &ip, int port)
{
    entries << QStringLiteral("mcast %1 %2").arg(ip).arg(port);
}

void MicSignalTape::onAutoFocus() { entries << QStringLiteral("autofocus"); }

void MicSignalTape::onCoordinate(const QStringList &list, const QString &content)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the list text is not
    // replaced.
    entries << QStringLiteral("coord %1 | %2").arg(list.join(QLatin1Char(',')), content);
}

void MicSignalTape::onClearFocus() { entries << QStringLiteral("clear"); }

void MicSignalTape::onConsole(const QString &text)
{
    entries << QStringLiteral("console ") + text;
}
