#pragma once

#include <QObject>
#include <QVariant>

// Watches a ClearOne handler's reports during a fuzz run and aborts when a
// report names a channel outside 0..127 (an on-report could take the focus,
// an off-report would name an indicator that does not exist), or when a
// channel state other than 1 or 2 is reported.
class ChannelReportCheck : public QObject
{
    Q_OBJECT

public:
    explicit ChannelReportCheck(QObject *handler);

    int onReports = 0;

private slots:
    void onState(int channel, int state, QVariant micData);
    void onSignal(int channel, bool on);
};
