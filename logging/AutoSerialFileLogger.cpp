/*
 * Splits a name template once, in the constructor, into base name, date format, serial width and
 * suffix, which getFileName later joins around the day and a free serial. Each early return in the
 * constructor leaves the logger undated, and getFileName then returns the whole template.
 */
#include "AutoSerialFileLogger.h"

#include "LogClock.h"

#include <QFileInfo>

AutoSerialFileLogger::AutoSerialFileLogger(QString nameTemplate)
    : FileBasedLogger(true)
    , dated(false)
    , fourDigitYear(false)
    , serialWidth(0)
    , baseName(nameTemplate)
    , serial(1)
    , date(LogClock::today())
{
    const int dash = nameTemplate.lastIndexOf(QLatin1Char('-'));
    if (dash < 6)
        return; // no "-", or too early for a date field before it

    // The run of nines sets the width and the rest is the suffix: "-999.log" gives 3 and ".log".
    int nines = 0;
    while (dash + 1 + nines < nameTemplate.size() && nameTemplate.at(dash + 1 + nines) == QLatin1Char('9'))
        ++nines;
    if (nines == 0)
        return;
    serialWidth = nines;
    suffix = nameTemplate.mid(dash + 1 + nines);

    const QString head = nameTemplate.left(dash);
    if (head.right(6).toUpper() != QLatin1String("YYMMDD"))
        return;
    dated = true;
    // The long form also ends in "YYMMDD", so it needs this second test; otherwise
    // "logYYYYMMDD-99" would keep "YY" in its base name.
    if (head.size() >= 8 && head.right(8).toUpper() == QLatin1String("YYYYMMDD")) {
        fourDigitYear = true;
        baseName = nameTemplate.left(dash - 8);
    } else {
        fourDigitYear = false;
        baseName = nameTemplate.left(dash - 6);
    }
}

AutoSerialFileLogger::~AutoSerialFileLogger() = default;

QString AutoSerialFileLogger::getFileName()
{
    if (!dated)
        return baseName;

    const QDate today = LogClock::today();
    // Matters while no name is fixed yet: a logger made before midnight and first asked after it
    // starts the new day at serial 1.
    if (today != date) {
        date = today;
        serial = 1;
    }
    if (fileName.isEmpty()) {
        const QString prefix = baseName
            + date.toString(fourDigitYear ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyMMdd"))
            + QLatin1Char('-');
        for (;;) {
            // Padding sets a minimum only: with width 3, serial 7 gives "007" and 1000 gives
            // "1000".
            const QString candidate = prefix
                + QStringLiteral("%1").arg(serial, serialWidth, 10, QLatin1Char('0'))
                + suffix;
            ++serial;
            if (!QFileInfo::exists(candidate)) {
                fileName = candidate;
                break;
            }
        }
    }
    return fileName;
}
