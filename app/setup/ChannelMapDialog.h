#pragma once

#include <QDialog>
#include <QVariant>

// A group's coverage map, so far only its group id and the two signals the
// window links. The map itself comes later. GUI thread only; the group slot
// owns it.
class ChannelMapDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ChannelMapDialog(QWidget *parent = nullptr);

    void setDeviceId(int did) { deviceId = did; }
    int getDeviceId() const { return deviceId; }
    // Re-applies the texts (counted until the map itself exists).
    void updateString() { ++retranslations; }
    int getRetranslationCount() const { return retranslations; }

signals:
    void emitUpdateCoverageData(int did, int coverage, int x, int y, int width, int height);
    void emitSendUsageData(int kind, QVariant v1, QVariant v2, QVariant v3, QVariant v4, QVariant v5, QVariant v6);

private:
    int deviceId = -1;
    int retranslations = 0;
};
