/*
 * Turns one telnet read into texts to parse, splitting it by line only when a beam report shares
 * the read with another non-empty line.
 */
#include "mic/ClearoneTelnetText.h"

namespace {

const QString kPrompt = QStringLiteral("=> ");
const QLatin1String kBeamReport("BEAMREPORT");

QString withoutPrompts(QString text)
{
    text.remove(kPrompt);
    return text;
}

} // namespace

namespace ClearoneTelnetText {

QString joined(const QString &chunk)
{
    QString text = chunk;
    // Line ends go first, so a prompt broken by one, "=>" then "\n" then a space, is whole again
    // and gets removed.
    text.remove(QLatin1Char('\n'));
    return withoutPrompts(text);
}

QStringList texts(const QString &chunk)
{
    if (!chunk.contains(kBeamReport))
        return {joined(chunk)};
    QStringList lines;
    for (const QString &line : chunk.split(QLatin1Char('\n'))) {
        const QString text = withoutPrompts(line);
        if (!text.isEmpty())
            lines.append(text);
    }
    if (lines.size() < 2)
        return {joined(chunk)};
    return lines;
}

} // namespace ClearoneTelnetText
