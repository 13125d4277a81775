/*
 * Splits both texts at the dots and goes through the parts from left to right; the first pair that
 * differs decides the result.
 */
#include "startup/VersionCompare.h"

#include <QStringList>

namespace VersionCompare {

namespace {

constexpr int kParts = 4;

qulonglong partValue(const QString &part)
{
    bool ok = false;
    const qulonglong value = part.toULongLong(&ok);
    return ok ? value : 0;
}

} // namespace

int compare(const QString &first, const QString &second)
{
    QStringList a = first.split(QLatin1Char('.'));
    const QStringList b = second.split(QLatin1Char('.'));
    while (a.size() < kParts)
        a.append(QStringLiteral("0"));
    while (a.size() > kParts)
        a.removeLast();
    for (int i = 0; i < b.size() && i < kParts; ++i) {
        const qulonglong x = partValue(a.at(i));
        const qulonglong y = partValue(b.at(i));
        if (x < y)
            return 1;
        if (y < x)
            return -1;
    }
    return 0;
}

} // namespace VersionCompare
