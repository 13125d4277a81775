#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

class BigData;
class BigDataGA4;

// Records what the usage reporters are handed: every code with its six
// values, as BigData::receiveCommand and BigDataGA4::sendCommand receive
// them (before consent is looked at). Attach it to the process's reporters
// (or a test's own) to check which event a screen or the window reports,
// without any network. Test thread only.
class UsageEventRecorder : public QObject
{
    Q_OBJECT

public:
    enum class Reporter { MeasurementProtocol, Ga4 };

    struct Event
    {
        Reporter reporter = Reporter::Ga4;
        int command = 0;
        QString key; // the key name in that reporter's enumerations; empty for no key
        QVariantList values; // data1..data6
    };

    explicit UsageEventRecorder(QObject *parent = nullptr);

    void attach(BigData *reporter);
    void attach(BigDataGA4 *reporter);

    QList<Event> events;
    // The key names one reporter received, in order.
    QStringList keys(Reporter reporter) const;
    void clear() { events.clear(); }
};
