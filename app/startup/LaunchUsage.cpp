/*
 * Compares the stored launch date with today, sends the matching usage events in batches and
 * records what must not be sent twice. The date is handled at top level first, then the consent
 * and one-time keys inside the BigData group. A first start with consent sends five events, a
 * repeated start on the same day two.
 */
#include "startup/LaunchUsage.h"

#include "foundation/Util.h"

#include <QSettings>
#include <QVariant>

int LaunchUsage::run(QSettings *settings, const QDate &today, const QString &version, const Send &send)
{
    int sent = 0;
    auto report = [&](const QList<Event> &events) {
        send(events);
        sent += events.size();
    };
    const QString day = today.toString(QStringLiteral("yyyy/MM/dd"));
    // A group left open by the caller would prefix lastLaunchDate and make an old installation
    // look new.
    while (!settings->group().isEmpty())
        settings->endGroup();
    const QString lastLaunchKey = QStringLiteral("lastLaunchDate");
    if (!settings->contains(lastLaunchKey)) {
        report({{Key::FirstStart, version}, {Key::DailyStart, version}});
    } else if (settings->value(lastLaunchKey).toString() != day) {
        // Any differing date counts, also an earlier one after the clock was set back.
        report({{Key::DailyStart, version}});
    }
    settings->setValue(lastLaunchKey, day);
    report({{Key::ProgramStartPage, version}, {Key::ProgramStart, version}});

    Util::beginGroup(settings, QStringLiteral("BigData"));
    const bool agreed = settings->value(QStringLiteral("UserDataCollectAgree")).toString() == QLatin1String("1");
    // Read before EverEnableGa is written below; afterwards the key exists and this is false.
    const bool firstTime = agreed && !settings->contains(QStringLiteral("EverEnableGa"));
    if (firstTime)
        settings->setValue(QStringLiteral("EverEnableGa"), 1);
    Util::writeLog(QStringLiteral("operator()"), QStringLiteral("~~~~[GA] isFirstTime=%1, isRunMTR=%2, isRunZR=%3")
                                                    .arg(firstTime ? 1 : 0)
                                                    .arg(0)
                                                    .arg(0));
    if (firstTime && !settings->contains(QStringLiteral("PC"))) {
        settings->setValue(QStringLiteral("PC"), 1);
        report({{Key::PC, -1}});
    }
    settings->endGroup();
    return sent;
}
