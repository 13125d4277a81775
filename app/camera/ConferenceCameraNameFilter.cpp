/*
 * Cuts a camera's name out of a reply text and decides by that name whether the camera is driven,
 * with no state beyond two fixed lists.
 */
#include "camera/ConferenceCameraNameFilter.h"

#include <QStringList>

bool ConferenceCameraNameFilter::accepts(const QString &name)
{
    static const QStringList rokModels = {QStringLiteral("ROK620 Pro2"), QStringLiteral("ROK620 Pro3"),
                                          QStringLiteral("ROK650"), QStringLiteral("ROK670")};
    static const QStringList welModels = {QStringLiteral("WEL650"), QStringLiteral("WEL670"),
                                          QStringLiteral("WEL620 Pro3")};
    // The series word may stand anywhere in the name, but the whole name must then equal a list
    // entry: "ROK650" passes, "ROK650 B" does not.
    if (name.contains(QLatin1String("ROK"), Qt::CaseSensitive))
        return rokModels.contains(name, Qt::CaseSensitive);
    if (name.contains(QLatin1String("WEL"), Qt::CaseSensitive))
        return welModels.contains(name, Qt::CaseSensitive);
    return true;
}

QString ConferenceCameraNameFilter::nameInReply(const QString &text)
{
    static const QString key = QStringLiteral("sys_name=");
    const int found = text.indexOf(key, 0, Qt::CaseSensitive);
    if (found < 0)
        return QString();
    // In "sys_name=ROK650&x=1" the name starts at 9 and the "&" is at 15, so mid(9, 6) returns
    // "ROK650".
    const int start = found + key.size();
    int end = text.size();
    const int ampersand = text.indexOf(QLatin1Char('&'), start);
    if (ampersand >= 0)
        end = ampersand;
    // A repeated key shortens the name only when it comes before the "&".
    const int nextKey = text.indexOf(key, start, Qt::CaseSensitive);
    if (nextKey >= 0 && nextKey < end)
        end = nextKey;
    return text.mid(start, end - start);
}
