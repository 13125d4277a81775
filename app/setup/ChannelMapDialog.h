#pragma once

#include "foundation/CoverageData.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QVariant>

// A group's coverage map, so far only its group id, the two signals the
// window links and what the window hands it (each kept so it can be read
// back): the pick-up mode, the microphone description, the coverage rows and
// the last talker marker. The map itself comes later. GUI thread only; the
// group slot owns it.
class ChannelMapDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ChannelMapDialog(QWidget *parent = nullptr);

    void setDeviceId(int did) { deviceId = did; }
    int getDeviceId() const { return deviceId; }

    void setChannelPickup(int mode) { channelPickup = mode; }
    void setMicModelName(QString name) { micModelName = name; }
    void loadCoverageData(QList<CoverageData> list) { coverageRows = list; }
    // The talker marker's corner in map pixels, the reported position in
    // metres and whether the talker's channel is on.
    void setHighLightPosition(QPoint marker, QPointF coordinates, bool channelOn)
    {
        highLightMarker = marker;
        highLightCoordinates = coordinates;
        highLightOn = channelOn;
        ++highLightCount;
    }

    int getChannelPickup() const { return channelPickup; }
    QString getMicModelName() const { return micModelName; }
    QList<CoverageData> getCoverageRows() const { return coverageRows; }
    QPoint getHighLightMarker() const { return highLightMarker; }
    QPointF getHighLightCoordinates() const { return highLightCoordinates; }
    bool getHighLightOn() const { return highLightOn; }
    int getHighLightCount() const { return highLightCount; }

signals:
    void emitUpdateCoverageData(int did, int coverage, int x, int y, int width, int height);
    void emitSendUsageData(int kind, QVariant v1, QVariant v2, QVariant v3, QVariant v4, QVariant v5, QVariant v6);

private:
    int deviceId = -1;
    int channelPickup = -1;
    QString micModelName;
    QList<CoverageData> coverageRows;
    QPoint highLightMarker;
    QPointF highLightCoordinates;
    bool highLightOn = false;
    int highLightCount = 0;
};
