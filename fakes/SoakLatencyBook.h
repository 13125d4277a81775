#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

// The soak peers' account of talker changes and the preset commands the
// fake camera receives, on one clock (nanoseconds of a QElapsedTimer,
// given in fractional milliseconds).
//
// Each group has at most one pending change: the preset its new talker
// should bring to the camera and the time the fake microphone made the
// change. A preset command of that group with that preset settles it and
// gives one sample (arrival minus change). Otherwise a command counts as
//   late      the preset of a change that a later change replaced (that
//             change already counted as missed);
//   repeated  the preset the group's last settled change brought again;
//   wrong     anything else (unknown group, a preset no change asked for).
// A change replaced before its command came counts as missed; a change
// still pending when the talkers fall quiet counts as cancelled.
class SoakLatencyBook
{
public:
    struct Sample
    {
        int deviceId = 0;
        QString brand;
        bool polled = false;
        int preset = -1;
        double ms = 0.0;
    };

    SoakLatencyBook();

    // Milliseconds since the book was made.
    double nowMs() const;

    void addGroup(int deviceId, const QString &brand, bool polled);

    // A talker change of the group that should bring this preset.
    void changeMade(int deviceId, int preset, double atMs);
    // The group's talker ended without a new one.
    void talkerEnded(int deviceId);
    // A request at the fake camera: the group from its account (-1 when
    // unknown) and its preset (-1 when it is no preset command).
    void cameraRequest(int deviceId, int preset, double atMs);

    QList<Sample> samples() const { return taken; }
    int missed() const { return missedCount; }
    int wrong() const { return wrongCount; }
    int late() const { return lateCount; }
    int repeated() const { return repeatedCount; }
    int cancelled() const { return cancelledCount; }
    int cameraRequests() const { return requestCount; }
    int pending() const;

    // The report object; clears the samples and counters (pending changes
    // stay). Beyond the counts it names the brands of the missed changes
    // ("missedByBrand": {"<brand>": count}).
    QJsonObject takeReport();

private:
    struct Group
    {
        QString brand;
        bool polled = false;
        bool hasPending = false;
        int pendingPreset = -1;
        double changedAtMs = 0.0;
        QList<int> replaced; // presets of changes replaced before they came
        int settledPreset = -1;
    };

    QElapsedTimer clock;
    QHash<int, Group> groups;
    QList<Sample> taken;
    QMap<QString, int> missedByBrand;
    int missedCount = 0;
    int wrongCount = 0;
    int lateCount = 0;
    int repeatedCount = 0;
    int cancelledCount = 0;
    int requestCount = 0;
};
