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
    // A screen's own signal emitSendUsageData, which the main window relays
    // to BigData unchanged: recorded as MeasurementProtocol events.
    template <class Screen>
    void attachScreen(Screen *screen)
    {
        connect(screen, &Screen::emitSendUsageData, this,
                [this](int command, QVariant d1, QVariant d2, QVariant d3, QVariant d4, QVariant d5, QVariant d6) {
                    record(Reporter::MeasurementProtocol, command, {d1, d2, d3, d4, d5, d6});
                });
    }

    QList<Event> events;
    // The key names one reporter received, in order.
    QStringList keys(Reporter reporter) const;
    // The events of one reporter with that key name, in order.
    QList<Event> withKey(Reporter reporter, const QString &key) const;
    void clear() { events.clear(); }

private:
    void record(Reporter reporter, int command, const QVariantList &values);
};
