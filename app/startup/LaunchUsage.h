#pragma once

#include <QDate>
#include <QList>
#include <QVariant>
#include <QString>

#include <functional>

class QSettings;

// The usage events of one program start, decided from the settings: a first
// start ever, the first start of a day, the start itself, and the one-time
// "PC" event of an installation that agreed to usage data.
//
// Keys written: top-level lastLaunchDate ("yyyy/MM/dd"), BigData/EverEnableGa
// and BigData/PC (1, each once). The events go to `send` in order, each with
// its value v; the caller hands each key to both reporters with their own
// codes. GUI thread; the settings object is not owned.
class LaunchUsage
{
public:
    enum class Key { FirstStart, DailyStart, ProgramStartPage, ProgramStart, PC };
    struct Event
    {
        Key key;
        QVariant v;
    };
    // One step's events, in order; the caller hands all of them to the older
    // reporter, then all of them to the GA4 reporter.
    using Send = std::function<void(const QList<Event> &events)>;

    // `version` is v of every event but PC (whose v is -1). Logs the
    // first-time decision at level 4. Returns the number of events sent.
    static int run(QSettings *settings, const QDate &today, const QString &version, const Send &send);
};
