#pragma once

#include <QWidget>

// The small desktop window with the tracking switch, so far only the state
// the window sets (tracking running, its pause or resume button) and its
// two signals. Constructed hidden. GUI thread only.
class ScreenWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenWidget(QWidget *parent = nullptr);

    void setTrackingMode(bool running) { trackingRunning = running; }
    void setButtonState(bool running) { buttonRunning = running; }
    bool getTrackingMode() const { return trackingRunning; }
    bool getButtonState() const { return buttonRunning; }

signals:
    void openCamvox();
    void submitStatus(bool running);

private:
    bool trackingRunning = false;
    bool buttonRunning = false;
};
