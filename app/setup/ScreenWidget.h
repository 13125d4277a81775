#pragma once

#include <QPoint>
#include <QWidget>

class QMouseEvent;
class QPushButton;
class QLabel;
namespace Ui {
class ScreenWidget;
}

// The desktop mini window: a small frameless window (342 x 72, on top,
// translucent, opacity 0.85) that names the program, says whether voice
// tracking runs or is paused, and offers a pause/resume button and a button
// back to the main window. Dragging its face moves it; when the drag ends it
// is pulled back onto the primary screen (ScreenPullBack).
//
// Created once, hidden, without parent by the main window, which shows and
// hides it and keeps it in step with the tracking state (setTrackingMode,
// then setButtonState). Reads no settings. GUI thread only; owns its form.
class ScreenWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 342;
    static constexpr int kHeight = 72;

    explicit ScreenWidget(QWidget *parent = nullptr);
    ~ScreenWidget() override;

    // Stores the tracking flag; nothing on screen changes.
    void setTrackingMode(bool running);
    // Image and text of the play button: true the pause image and "running",
    // false the resume image and "paused". The flag is not changed.
    void setButtonState(bool running);
    // The form's texts again, then the state text of the flag.
    void updateString();

    bool getTrackingMode() const { return trackingRunning; }
    // What the play button shows: true while it offers to pause.
    bool getButtonState() const { return buttonRunning; }
    bool isDragging() const { return pressed; }
    QPushButton *playButton() const;
    QPushButton *openButton() const;
    QLabel *stateLabel() const;
    QWidget *contentFrame() const;

    // The buttons' handlers (connected by pointer).
    void on_btnPlay_clicked();
    void on_btnOpenCamvox_clicked();
    // What the face reports of a drag (window coordinates).
    void doMousePress(QMouseEvent *event);
    void doMouseRelease(QMouseEvent *event);
    void doMouseMove(QMouseEvent *event);

signals:
    void openCamvox();
    void submitStatus(bool running);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void applyState(bool running);

    Ui::ScreenWidget *ui = nullptr;
    bool pressed = false;
    QPoint pressPoint;
    bool trackingRunning = false;
    bool buttonRunning = false;
};
