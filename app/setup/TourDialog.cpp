/*
 * Runs a two-page guide whose buttons switch a stacked widget between index 0 and 1. Finishing it
 * sends one event over two paths: the dialog's own signal and that of the shared BigDataGA4
 * object.
 */
#include "setup/TourDialog.h"
#include "ui_TourDialog.h"

#include "analytics/BigDataGA4.h"
#include "setup/DialogCentring.h"
#include "widgets/UtilWidgets.h"

TourDialog::TourDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TourDialog)
{
    ui->setupUi(this);
    UtilWidgets::setDialogAttribute(this, false);
    setAttribute(Qt::WA_TranslucentBackground);
    DialogCentring::centreOnPrimaryScreen(this);
    // Makes the first page independent of the one left current in the form.
    changeToPageVoiceTracking();
    bigDataGA4 = BigDataGA4::RequireBigData();
    connect(ui->pageVoiceTrackingNextBtn, &QToolButton::clicked, this, &TourDialog::changeToPageVirtualCamera);
    connect(ui->pageVirtualCameraDoneBtn, &QToolButton::clicked, this, &TourDialog::finishTour);
    connect(ui->pageVirtualCameraBackBtn, &ClickableLabel::clicked, this,
            &TourDialog::on_pageVirtualCameraBackBtn_clicked);
}

TourDialog::~TourDialog()
{
    delete ui;
}

void TourDialog::updateString()
{
    ui->retranslateUi(this);
}

int TourDialog::currentPage() const
{
    return ui->stackedWidget->currentIndex();
}

void TourDialog::changeToPageVoiceTracking()
{
    ui->stackedWidget->setCurrentIndex(0);
}

void TourDialog::changeToPageVirtualCamera()
{
    ui->stackedWidget->setCurrentIndex(1);
}

void TourDialog::on_pageVirtualCameraBackBtn_clicked()
{
    changeToPageVoiceTracking();
}

void TourDialog::finishTour()
{
    // The page index is not reset, so a later showing starts on the page last set unless
    // changeToPageVoiceTracking is called first.
    close();
    emit emitSendUsageData(kEventTourDone, -1, -1, -1, -1, -1, -1);
    if (bigDataGA4)
        emit bigDataGA4->sendCommand(kEventTourDone, -1, -1, -1, -1, -1, -1);
}
