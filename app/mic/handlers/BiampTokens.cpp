/*
 * Builds the numbered names used as publish tokens and instance tags, and picks tokens, value
 * lists and numbers out of received lines. The functions keep no state; a failed search gives an
 * empty text or 0, which callers test for or treat as silence.
 */
#include "mic/handlers/BiampTokens.h"

#include <QStringList>

#include <cmath>

namespace {

const QString kAudioSource = QStringLiteral("CamvoxAudioSource");

} // namespace

QString BiampTokens::audioSourceToken(int number)
{
    return kAudioSource + QString::number(number);
}

QString BiampTokens::meterToken(int number)
{
    return QStringLiteral("CamvoxMeter") + QString::number(number);
}

QString BiampTokens::parleMicTag(int number)
{
    return QStringLiteral("BrenaParleMic") + QString::number(number);
}

QString BiampTokens::meterTag(int number)
{
    return QStringLiteral("BrenaMeter") + QString::number(number);
}

// Compares with the built tokens instead of parsing digits, so a number written as 01 or a 13
// gives 0.
int BiampTokens::audioSourceNumber(const QString &token)
{
    for (int n = 1; n <= kMaxAudioSources; ++n) {
        if (token == audioSourceToken(n))
            return n;
    }
    return 0;
}

QString BiampTokens::quotedAudioSourceToken(const QString &line)
{
    if (!line.contains(kAudioSource))
        return QString();
    // If a line quotes several tokens, the lowest number is returned, wherever it stands.
    for (int n = 1; n <= kMaxAudioSources; ++n) {
        const QString token = audioSourceToken(n);
        if (containsQuoted(line, token))
            return token;
    }
    return QString();
}

bool BiampTokens::containsQuoted(const QString &line, const QString &text)
{
    return line.contains(QLatin1Char('"') + text + QLatin1Char('"'));
}

QString BiampTokens::firstWordContaining(const QString &line, const QString &marker)
{
    const QStringList words = line.split(QLatin1Char(' '));
    for (const QString &word : words) {
        if (word.contains(marker))
            return word;
    }
    return QString();
}

QString BiampTokens::valueListAfterBracket(const QString &line)
{
    const int open = line.indexOf(QLatin1Char('['));
    if (open < 0)
        return QString();
    // [true false] becomes "true false"; text behind the closing bracket stays in the result.
    QString values = line.mid(open + 1);
    values.remove(QLatin1Char(']'));
    return values;
}

double BiampTokens::number(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value;
}
