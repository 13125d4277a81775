#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

// The channel pick-up dialog, so far only what the window sets before it
// shows it: the coverage-map button, the talker-position-only option, the
// pick-up mode and threshold, the microphone model. The dialog's own
// controls come later; each setter keeps its value so it can be read back.
// GUI thread only; one instance, owned by the window.
class ChannelPickupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ChannelPickupDialog(QWidget *parent = nullptr);

    void setMicModel(QString model) { micModel = model; }
    // Re-applies the texts (counted until the dialog itself exists).
    void updateString() { ++retranslations; }
    int getRetranslationCount() const { return retranslations; }
    void configChannelMapBtnVisibility(bool visible) { mapButtonVisible = visible; }
    void configTalkerPositionOnlyVisibility(bool visible, bool ticked)
    {
        talkerOptionVisible = visible;
        talkerOptionTicked = ticked;
    }
    // Selected pick-up mode and intensity threshold.
    void setIndex(int mode, int threshold)
    {
        pickupMode = mode;
        intensityThreshold = threshold;
    }

    QString getMicModel() const { return micModel; }
    bool isChannelMapBtnVisible() const { return mapButtonVisible; }
    bool isTalkerPositionOnlyVisible() const { return talkerOptionVisible; }
    bool isTalkerPositionOnlyTicked() const { return talkerOptionTicked; }
    int getPickupMode() const { return pickupMode; }
    int getIntensityThreshold() const { return intensityThreshold; }

signals:
    void emitSetChannelPickup(int mode);
    void emitSetTalkerPositionOnly(bool enabled);
    void emitSetIntensityThreshold(int threshold);
    void emitShowChannelMapDialog();
    void emitSendUsageData(int kind, QVariant v1, QVariant v2, QVariant v3, QVariant v4, QVariant v5, QVariant v6);

private:
    int retranslations = 0;
    QString micModel;
    bool mapButtonVisible = false;
    bool talkerOptionVisible = false;
    bool talkerOptionTicked = false;
    int pickupMode = 0;
    int intensityThreshold = 80;
};
