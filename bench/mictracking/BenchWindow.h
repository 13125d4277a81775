#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// The main window's side of one engine: receives every tracking signal
// queued, as the main window does, and only counts them.
class BenchWindow : public QObject
{
    Q_OBJECT

public:
    qint64 delivered = 0;

public slots:
    void prepareSetPreset(int) { ++delivered; }
    void configAudioIndicatorShow(int, int) { ++delivered; }
    void configAudioIndicatorHide(int, int) { ++delivered; }
    void configChannelLabelFocus(int, int, QVariant) { ++delivered; }
    void configChannelLabelUnfocus(int, int, QVariant) { ++delivered; }
    void setPreset(int, QString, QString, int, int, bool) { ++delivered; }
    void handleFocusedDeviceFinish(int, QString, QString) { ++delivered; }
    void enableMoveDefault(int) { ++delivered; }
};
