#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

class ShureMicHandler;

// Aborts the fuzz run when a Shure handler reports a channel outside 0..127,
// a state other than on or off, or talker coordinates outside the eight
// lobes and areas. With focus following on it also moves the handler's
// focused channel the way the engine does.
class ShureReportCheck : public QObject
{
    Q_OBJECT

public:
    ShureReportCheck(ShureMicHandler *handler, bool followFocus);

    int onReports = 0;

private slots:
    void onState(int channel, int state, QVariant micData);
    void onSignal(int channel, bool on);
    void onCoordinate(QStringList list, QString content);

private:
    ShureMicHandler *handler;
    bool follow;
};
