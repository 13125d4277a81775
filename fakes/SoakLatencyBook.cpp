/*
 * Matches preset commands at the fake camera with the talker changes that should have caused them,
 * and measures the delay. changeMade opens a pending change, cameraRequest settles it or
 * classifies the command, and talkerEnded closes it without a sample. Times passed in must come
 * from nowMs, or the differences mean nothing. takeReport empties the counters but leaves the
 * groups' matching state, so a change can be made in one report period and settled in the next.
 */
#include "SoakLatencyBook.h"

#include <QJsonArray>

#include <cmath>

namespace {

// Replaced changes remembered per group for late commands.
constexpr int kReplacedKept = 4;

} // namespace

SoakLatencyBook::SoakLatencyBook()
{
    clock.start();
}

double SoakLatencyBook::nowMs() const
{
    return double(clock.nsecsElapsed()) / 1e6;
}

void SoakLatencyBook::addGroup(int deviceId, const QString &brand, bool polled)
{
    Group g;
    g.brand = brand;
    g.polled = polled;
    // Adding a known device id again replaces its group and so drops its pending change and
    // history.
    groups.insert(deviceId, g);
}

void SoakLatencyBook::changeMade(int deviceId, int preset, double atMs)
{
    auto it = groups.find(deviceId);
    if (it == groups.end())
        return;
    if (it->hasPending) {
        ++missedCount;
        ++missedByBrand[it->brand];
        it->replaced.append(it->pendingPreset);
        // The oldest presets go first; a command for one already pushed out can no longer count as
        // late.
        while (it->replaced.size() > kReplacedKept)
            it->replaced.removeFirst();
    }
    it->hasPending = true;
    it->pendingPreset = preset;
    it->changedAtMs = atMs;
}

void SoakLatencyBook::talkerEnded(int deviceId)
{
    auto it = groups.find(deviceId);
    if (it == groups.end() || !it->hasPending)
        return;
    ++cancelledCount;
    // Remembered like a replaced change, so a command already on its way counts as late and not as
    // wrong.
    it->replaced.append(it->pendingPreset);
    while (it->replaced.size() > kReplacedKept)
        it->replaced.removeFirst();
    it->hasPending = false;
    it->pendingPreset = -1;
}

void SoakLatencyBook::cameraRequest(int deviceId, int preset, double atMs)
{
    // Counts every request, including those that are no preset command, so the total can exceed
    // the sum of the classes.
    ++requestCount;
    // This also keeps -1 from matching the initial settledPreset of -1 as a repeat.
    if (preset < 0)
        return;
    auto it = groups.find(deviceId);
    if (it == groups.end()) {
        ++wrongCount;
        return;
    }
    // The order of the tests matters, as a preset may be both pending and replaced; the pending
    // change wins. Example: 3 is pending and 5 replaces it, one missed. Command 3 is then late, 5
    // gives a sample, and a second 5 is repeated.
    if (it->hasPending && preset == it->pendingPreset) {
        Sample s;
        s.deviceId = deviceId;
        s.brand = it->brand;
        s.polled = it->polled;
        s.preset = preset;
        s.ms = atMs - it->changedAtMs;
        taken.append(s);
        it->hasPending = false;
        it->pendingPreset = -1;
        it->settledPreset = preset;
        // Once the newest change has settled, commands for older ones no longer count as late;
        // they are wrong unless they equal the settled preset.
        it->replaced.clear();
        return;
    }
    // Removes one occurrence, so each replaced change excuses a single late command.
    if (it->replaced.removeOne(preset)) {
        ++lateCount;
        return;
    }
    if (preset == it->settledPreset) {
        ++repeatedCount;
        return;
    }
    ++wrongCount;
}

int SoakLatencyBook::pending() const
{
    int n = 0;
    for (const Group &g : groups)
        n += g.hasPending ? 1 : 0;
    return n;
}

QJsonObject SoakLatencyBook::takeReport()
{
    QJsonArray list;
    for (const Sample &s : qAsConst(taken)) {
        QJsonObject o;
        o.insert(QStringLiteral("deviceId"), s.deviceId);
        o.insert(QStringLiteral("brand"), s.brand);
        o.insert(QStringLiteral("polled"), s.polled);
        // Microsecond resolution is plenty and keeps the line short.
        o.insert(QStringLiteral("ms"), std::round(s.ms * 1000.0) / 1000.0);
        o.insert(QStringLiteral("preset"), s.preset);
        list.append(o);
    }
    QJsonObject report;
    report.insert(QStringLiteral("samples"), list);
    report.insert(QStringLiteral("missed"), missedCount);
    report.insert(QStringLiteral("wrong"), wrongCount);
    report.insert(QStringLiteral("cameraRequests"), requestCount);
    report.insert(QStringLiteral("late"), lateCount);
    report.insert(QStringLiteral("repeated"), repeatedCount);
    report.insert(QStringLiteral("cancelled"), cancelledCount);
    // A live count, not a counter: the same unsettled change can appear in several reports.
    report.insert(QStringLiteral("pending"), pending());
    QJsonObject byBrand;
    for (auto b = missedByBrand.constBegin(); b != missedByBrand.constEnd(); ++b)
        byBrand.insert(b.key(), b.value());
    report.insert(QStringLiteral("missedByBrand"), byBrand);
    // Cleared only after everything above has been copied into the report.
    missedByBrand.clear();
    taken.clear();
    missedCount = 0;
    wrongCount = 0;
    lateCount = 0;
    repeatedCount = 0;
    cancelledCount = 0;
    requestCount = 0;
    return report;
}
