/*
 * Stateless readers for Shure reply text. findModel() and orderMuteReports() work on a whole read
 * with its brackets, the others on one piece already cut at ">". Matching is case-sensitive, so
 * callers pass upper-case text. The isMxa310 flag selects one of two mute rule sets and has to be
 * the same in all calls for one read.
 */
#include "mic/handlers/ShureReplyText.h"

#include <QStringList>

namespace {

const QLatin1String kModelReply("< REP MODEL {");

} // namespace

bool ShureReplyText::findModel(const QString &text, QString *model)
{
    const int at = text.indexOf(kModelReply);
    if (at < 0)
        return false;
    // The literal ends in "{", so this is the brace's own index. For "< REP MODEL {MXA910 } >"
    // open is 12 and close 20; the 7 characters between them are trimmed to "MXA910".
    const int open = at + kModelReply.size() - 1;
    const int close = text.indexOf(QLatin1Char('}'), open + 1);
    // Without the closing brace *model is left untouched.
    if (close < 0)
        return false;
    if (model)
        *model = text.mid(open + 1, close - open - 1).trimmed();
    return true;
}

QString ShureReplyText::orderMuteReports(const QString &text, bool isMxa310)
{
    QStringList reports = {
        QStringLiteral("< REP DEV_LED_IN_STATE OFF >"),
        QStringLiteral("< REP DEV_LED_IN_STATE ON >"),
        QStringLiteral("< REP EXT_SWITCH_OUT_STATE OFF >"),
        QStringLiteral("< REP EXT_SWITCH_OUT_STATE ON >"),
        QStringLiteral("< REP 21 AUTOMXR_MUTE OFF >"),
        QStringLiteral("< REP 21 AUTOMXR_MUTE ON >"),
    };
    if (!isMxa310) {
        reports << QStringLiteral("< REP DEV_MUTE_STATUS_LED_STATE OFF >")
                << QStringLiteral("< REP DEV_MUTE_STATUS_LED_STATE ON >");
    }
    reports << QStringLiteral("< REP DEVICE_AUDIO_MUTE OFF >") << QStringLiteral("< REP DEVICE_AUDIO_MUTE ON >");

    QString result = text;
    // Each report found is put in front of the earlier ones, so the list ends up reversed and its
    // first entries are examined last, having the final say. With DEVICE_AUDIO_MUTE ON and
    // EXT_SWITCH_OUT_STATE ON in one read, the switch comes last. Repeats of a report collapse
    // into one.
    for (const QString &report : reports) {
        if (!result.contains(report))
            continue;
        result.remove(report);
        result.prepend(report);
    }
    return result;
}

int ShureReplyText::gateWireChannel(const QString &piece)
{
    const QStringList parts = piece.split(QStringLiteral(" REP "));
    // -1 means no report at all, 0 a report whose first word is not a number; the caller treats
    // the two differently.
    if (parts.size() < 2)
        return -1;
    const QString first = parts.at(1).split(QLatin1Char(' ')).first();
    bool ok = false;
    const int n = first.toInt(&ok, 10);
    return ok ? n : 0;
}

bool ShureReplyText::isMuteReport(const QString &piece, bool isMxa310)
{
    if (isMxa310)
        return piece.contains(QLatin1String("DEVICE_AUDIO_MUTE")) || piece.contains(QLatin1String("DEV_LED_IN_STATE"));
    return piece.contains(QLatin1String("DEV_MUTE_STATUS_LED_STATE"))
           || piece.contains(QLatin1String("DEVICE_AUDIO_MUTE")) || piece.contains(QLatin1String("AUTOMXR_MUTE"))
           || piece.contains(QLatin1String("EXT_SWITCH_OUT_STATE"));
}

// Expects a piece that isMuteReport() accepted: for models other than the MXA310, any other text
// with " ON" would read as muted.
bool ShureReplyText::reportsMuted(const QString &piece, bool isMxa310)
{
    if (isMxa310) {
        return (piece.contains(QLatin1String("DEVICE_AUDIO_MUTE")) && piece.contains(QLatin1String(" ON")))
               || (piece.contains(QLatin1String("DEV_LED_IN_STATE")) && piece.contains(QLatin1String(" OFF")));
    }
    // The external switch output is on while the microphones are live.
    if (piece.contains(QLatin1String("EXT_SWITCH_OUT_STATE")))
        return piece.contains(QLatin1String(" OFF"));
    return piece.contains(QLatin1String(" ON"));
}

QString ShureReplyText::muteControlValue(const QString &piece)
{
    if (piece.contains(QLatin1String("LOCAL")))
        return QStringLiteral("LOCAL");
    if (piece.contains(QLatin1String("LOGIC")))
        return QStringLiteral("LOGIC");
    if (piece.contains(QLatin1String("DISABLED")))
        return QStringLiteral("DISABLED");
    // Empty tells the caller that no known value was named.
    return QString();
}
