/*
 * Collects the reports of both usage reporters in one list, in order of arrival. The attach
 * functions connect to a reporter's signal, and each report becomes an event with its code, key
 * name and six values. The queries filter that list by reporter, and leave it unchanged.
 */
#include "UsageEventRecorder.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"

#include <QMetaEnum>

namespace {

// Searches PAGE before EVENT, so a code found in both gets its PAGE name. A code in neither, or an
// enumeration the class lacks, gives an empty string.
QString keyOf(const QMetaObject &meta, int command)
{
    for (const char *name : {"PAGE", "EVENT"}) {
        const QMetaEnum e = meta.enumerator(meta.indexOfEnumerator(name));
        if (const char *key = e.valueToKey(command))
            return QString::fromLatin1(key);
    }
    return QString();
}

} // namespace

UsageEventRecorder::UsageEventRecorder(QObject *parent)
    : QObject(parent)
{
}

void UsageEventRecorder::attach(BigData *reporter)
{
    // With the recorder as context object, the connection ends when either side is destroyed.
    connect(reporter, &BigData::commandReceived, this,
            [this](int command, QVariant d1, QVariant d2, QVariant d3, QVariant d4, QVariant d5, QVariant d6) {
                events.append({Reporter::MeasurementProtocol, command, keyOf(BigData::staticMetaObject, command),
                               {d1, d2, d3, d4, d5, d6}});
            });
}

void UsageEventRecorder::attach(BigDataGA4 *reporter)
{
    connect(reporter, &BigDataGA4::sendCommand, this,
            [this](int command, QVariant d1, QVariant d2, QVariant d3, QVariant d4, QVariant d5, QVariant d6) {
                // The key is looked up in this reporter's own enumerations, not in those of
                // BigData.
                events.append({Reporter::Ga4, command, keyOf(BigDataGA4::staticMetaObject, command),
                               {d1, d2, d3, d4, d5, d6}});
            });
}

QStringList UsageEventRecorder::keys(Reporter reporter) const
{
    QStringList out;
    for (const Event &e : events) {
        if (e.reporter == reporter)
            out.append(e.key);
    }
    return out;
}

QList<UsageEventRecorder::Event> UsageEventRecorder::withKey(Reporter reporter, const QString &key) const
{
    QList<Event> out;
    for (const Event &e : events) {
        if (e.reporter == reporter && e.key == key)
            out.append(e);
    }
    return out;
}

// The path for attachScreen(): the reporter value selects whose enumerations name the code.
void UsageEventRecorder::record(Reporter reporter, int command, const QVariantList &values)
{
    const QMetaObject &meta =
        reporter == Reporter::Ga4 ? BigDataGA4::staticMetaObject : BigData::staticMetaObject;
    events.append({reporter, command, keyOf(meta, command), values});
}
