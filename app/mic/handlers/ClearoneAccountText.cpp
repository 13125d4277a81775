/*
 * Cleans account texts for the telnet line and hides them in log text, where masked() also looks
 * for the form lineSafe() produces.
 */
#include "mic/handlers/ClearoneAccountText.h"

#include <algorithm>

QString ClearoneAccountText::mask()
{
    return QStringLiteral("******");
}

QString ClearoneAccountText::lineSafe(const QString &text)
{
    QString safe = text;
    safe.remove(QLatin1Char('\r'));
    safe.remove(QLatin1Char('\n'));
    safe.remove(QChar(0));
    return safe;
}

QString ClearoneAccountText::masked(const QString &text, QStringList secrets)
{
    // An empty search text would match at every position and scatter masks through the result.
    secrets.removeAll(QString());
    secrets.removeDuplicates();
    // With "bob" masked before "bobby", the ending "by" would stay readable.
    std::stable_sort(secrets.begin(), secrets.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QString result = text;
    for (const QString &secret : qAsConst(secrets)) {
        result.replace(secret, mask());
        // The line-safe form is what went on the line and may come back.
        const QString sent = lineSafe(secret);
        if (!sent.isEmpty() && sent != secret)
            result.replace(sent, mask());
    }
    return result;
}
