#include "update/SwUpgradeDialog.h"

#include "ui_SwUpgradeDialog.h"

#include "platform/PlatformPaths.h"
#include "platform/WebLink.h"
#include "update/SWUpdater.h"
#include "update/UpdateAddresses.h"
#include "update/UpdateInstaller.h"
#include "widgets/UtilWidgets.h"

#include <QLocale>
#include <QSettings>
#include <QTimer>

#include <limits>

SwUpgradeDialog::SwUpgradeDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::SwUpgradeDialog)
    , settings(new QSettings(PlatformPaths::settingsFile(), QSettings::IniFormat))
    , swUpdater(new SWUpdater)
    , linkOpener([](const QUrl &url) { WebLink::open(url, QStringLiteral("openReleaseNote")); })
{
    ui->setupUi(this);
    setFixedSize(420, 265);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    UtilWidgets::setDialogAttribute(this, false);
    setModal(true);

    connect(ui->btnNo, &QToolButton::clicked, this, &SwUpgradeDialog::closeDialog);
    connect(ui->btnYes, &QToolButton::clicked, this, &SwUpgradeDialog::changeToDownloadPage);
    connect(ui->btnCancel, &QToolButton::clicked, this, &SwUpgradeDialog::changeToBeginPage);
    connect(ui->checkBox, &QCheckBox::stateChanged, this, &SwUpgradeDialog::updateCheckedState);
    connect(ui->ReleaseNoteLabel, &ClickableLabel::clicked, this, &SwUpgradeDialog::openReleaseNote);
    connect(swUpdater.get(), &SWUpdater::dataReadProgress, this, &SwUpgradeDialog::dataReadProgress);

    ui->stackedWidget->setCurrentIndex(0);
    ui->checkBox->setChecked(false);
    ui->lbDownloadStopped->hide();
    centreRemindBox();
}

void SwUpgradeDialog::centreRemindBox()
{
    // Centred under the offer whatever the length of the translated text.
    QRect place = ui->checkBox->geometry();
    const int width = qMin(ui->checkBox->sizeHint().width(), ui->stackedWidget->width() - 10);
    place.setLeft((ui->stackedWidget->width() - width) / 2);
    place.setWidth(width);
    ui->checkBox->setGeometry(place);
}

SwUpgradeDialog::~SwUpgradeDialog() = default;

bool SwUpgradeDialog::isBoxChecked() const { return ui->checkBox->isChecked(); }
QStackedWidget *SwUpgradeDialog::pages() const { return ui->stackedWidget; }
QToolButton *SwUpgradeDialog::yesButton() const { return ui->btnYes; }
QToolButton *SwUpgradeDialog::noButton() const { return ui->btnNo; }
QToolButton *SwUpgradeDialog::cancelButton() const { return ui->btnCancel; }
QCheckBox *SwUpgradeDialog::remindBox() const { return ui->checkBox; }
QProgressBar *SwUpgradeDialog::progress() const { return ui->progressBar; }
QLabel *SwUpgradeDialog::downloadStoppedLabel() const { return ui->lbDownloadStopped; }
QLabel *SwUpgradeDialog::upToDateLabel() const { return ui->lbLateset; }
QLabel *SwUpgradeDialog::newVersionLabel() const { return ui->lbNewVersion; }
QLabel *SwUpgradeDialog::currentVersionLabel() const { return ui->lbCurrentVersion; }
ClickableLabel *SwUpgradeDialog::releaseNoteLabel() const { return ui->ReleaseNoteLabel; }

void SwUpgradeDialog::updateString()
{
    const QString fresh = ui->lbNewVersion->text();
    const QString current = ui->lbCurrentVersion->text();
    const bool stopShown = !ui->lbDownloadStopped->isHidden();
    ui->retranslateUi(this);
    if (stopShown)
        showSizeCapStop();
    ui->lbNewVersion->setText(fresh);
    ui->lbCurrentVersion->setText(current);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    centreRemindBox();
}

void SwUpgradeDialog::setupDialog()
{
    ++setups;
    updateString();
    const int result = swUpdater->checkSWVersion(&newVersion);
    const bool offer = result == SWUpdater::NewerAvailable;
    if (offer) {
        ui->lbNewVersion->setText(newVersion);
        ui->lbCurrentVersion->setText(SWUpdater::getCurrentSWVersion());
    }
    QWidget *const offerWidgets[] = {ui->lbTiltle, ui->lbVersion, ui->lbNewVersion, ui->lbCurrentVersion,
                                     ui->lbRequest, ui->btnYes, ui->btnNo, ui->ReleaseNoteLabel};
    for (QWidget *w : offerWidgets)
        w->setVisible(offer);
    ui->lbLateset->setVisible(!offer);
}

void SwUpgradeDialog::updateCheckedBox(bool on)
{
    ui->checkBox->setChecked(on);
}

void SwUpgradeDialog::updateCheckedState()
{
    settings->beginGroup(QStringLiteral("Update"));
    if (ui->checkBox->isChecked()) {
        settings->setValue(QStringLiteral("UpdateNotRemindChecked"), 1);
        settings->setValue(QStringLiteral("UpdateRemindVersion"), swUpdater->getRemoteSWVersion());
    } else {
        settings->setValue(QStringLiteral("UpdateNotRemindChecked"), 0);
    }
    settings->endGroup();
    settings->sync();
}

void SwUpgradeDialog::closeDialog()
{
    reject();
}

void SwUpgradeDialog::reject()
{
    swUpdater->abortDownload();
    updateCheckedState();
    QDialog::reject();
}

void SwUpgradeDialog::changeToDownloadPage()
{
    progressGateClosed = false;
    ui->progressBar->setValue(0);
    ui->lbDownloadStopped->hide();
    ui->stackedWidget->setCurrentIndex(1);
    swUpdater->downloadSWFile();
    if (swUpdater->lastStop() == SWUpdater::Stop::TooLarge)
        showSizeCapStop();
}

void SwUpgradeDialog::showSizeCapStop()
{
    ui->lbDownloadStopped->setText(
        tr("The download was stopped: the update is larger than %1. Nothing was installed.")
            .arg(QLocale().formattedDataSize(swUpdater->sizeCap(), 0)));
    ui->lbDownloadStopped->show();
}

void SwUpgradeDialog::changeToBeginPage()
{
    swUpdater->abortDownload();
    ui->stackedWidget->setCurrentIndex(0);
}

void SwUpgradeDialog::dataReadProgress(qint64 bytesRead, qint64 totalBytes)
{
    if (progressGateClosed)
        return;
    // The bar counts in int: large archives are shown in KiB.
    const int shift = totalBytes > std::numeric_limits<int>::max() ? 10 : 0;
    ui->progressBar->setMaximum(static_cast<int>(qMax<qint64>(totalBytes, 0) >> shift));
    ui->progressBar->setValue(static_cast<int>(qMax<qint64>(bytesRead, 0) >> shift));
    // An aborted reply reports 0 of 0: only received bytes count as complete.
    if (bytesRead > 0 && bytesRead == totalBytes && !installScheduled) {
        installScheduled = true;
        QTimer::singleShot(installDelayMs, this, &SwUpgradeDialog::waitTimeOut);
    }
}

void SwUpgradeDialog::waitTimeOut()
{
    if (UpdateInstaller::install(SWUpdater::updateFolder(), SWUpdater::getCurrentSWVersion()))
        emit closeSystemApp();
    reject();
}

void SwUpgradeDialog::openReleaseNote()
{
    const QUrl address(UpdateAddresses::releaseNote(PlatformPaths::settingsFile()));
    if (linkOpener && WebLink::allowed(address, QStringLiteral("openReleaseNote")))
        linkOpener(address);
}
