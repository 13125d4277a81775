#pragma once

#include <QDialog>
#include <QVariant>

class BigDataGA4;
namespace Ui {
class TourDialog;
}

// The two-page how-to: starting voice tracking (page 0), starting the
// virtual camera (page 1). "Next" and "Back" switch pages; "Done" closes it
// and reports Event_TourDone to both usage reporters. It writes no setting.
//
// Created once, hidden, without parent by the main window, which relays
// emitSendUsageData to the older reporter. GUI thread only; owns its form;
// the GA4 reporter is the process's (not owned).
class TourDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kEventTourDone = 0x1100001C;

    explicit TourDialog(QWidget *parent = nullptr);
    ~TourDialog() override;

    void updateString();
    int currentPage() const;
    void changeToPageVoiceTracking();
    void changeToPageVirtualCamera();
    void on_pageVirtualCameraBackBtn_clicked();
    // Closes the dialog, then reports Event_TourDone on both paths.
    void finishTour();

signals:
    void emitSendUsageData(int kind, QVariant v1 = -1, QVariant v2 = -1, QVariant v3 = -1, QVariant v4 = -1,
                           QVariant v5 = -1, QVariant v6 = -1);

private:
    Ui::TourDialog *ui = nullptr;
    BigDataGA4 *bigDataGA4 = nullptr;
};
