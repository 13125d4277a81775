/*
 * Runs the update offer as a two-page dialog around its own updater. setupDialog() makes the check
 * and arranges page 0 by its result; Yes switches to page 1 and waits inside the download call,
 * during which progress reports and Cancel are still handled. The report of the last byte starts a
 * delay, after which waitTimeOut() tries the install, whatever the download call returned.
 * checkView and downloadEnd record what the pages have to say, so that the texts can be set again
 * after a language change.
 */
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
    : ClosingDialog(parent)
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
    connect(ui->btnOk, &QToolButton::clicked, this, &SwUpgradeDialog::closeDialog);
    connect(ui->btnYes, &QToolButton::clicked, this, &SwUpgradeDialog::changeToDownloadPage);
    connect(ui->btnCancel, &QToolButton::clicked, this, &SwUpgradeDialog::changeToBeginPage);
    connect(ui->checkBox, &QCheckBox::stateChanged, this, &SwUpgradeDialog::updateCheckedState);
    connect(ui->ReleaseNoteLabel, &ClickableLabel::clicked, this, &SwUpgradeDialog::openReleaseNote);
    connect(swUpdater.get(), &SWUpdater::dataReadProgress, this, &SwUpgradeDialog::dataReadProgress);

    ui->stackedWidget->setCurrentIndex(0);
    ui->checkBox->setChecked(false);
    ui->btnOk->hide();
    ui->lbDownloadNotice->hide();
    centreRemindBox();
}

void SwUpgradeDialog::centreRemindBox()
{
    // Centred under the offer whatever the length of the translated text.
    QRect place = ui->checkBox->geometry();
    // Subtracting 10 leaves a margin of 5 pixels on each side: on a page 400 wide, a long text
    // gets a box of 390 starting at 5.
    const int width = qMin(ui->checkBox->sizeHint().width(), ui->stackedWidget->width() - 10);
    place.setLeft((ui->stackedWidget->width() - width) / 2);
    place.setWidth(width);
    ui->checkBox->setGeometry(place);
}

// Defined here because the unique_ptr members can delete the form and the updater only where their
// types are complete.
SwUpgradeDialog::~SwUpgradeDialog() = default;

bool SwUpgradeDialog::isBoxChecked() const { return ui->checkBox->isChecked(); }
// The widgets handed out from here on belong to the dialog; callers must not delete them or keep
// the pointers beyond its life.
QStackedWidget *SwUpgradeDialog::pages() const { return ui->stackedWidget; }
QToolButton *SwUpgradeDialog::yesButton() const { return ui->btnYes; }
QToolButton *SwUpgradeDialog::noButton() const { return ui->btnNo; }
QToolButton *SwUpgradeDialog::okButton() const { return ui->btnOk; }
QToolButton *SwUpgradeDialog::cancelButton() const { return ui->btnCancel; }
QCheckBox *SwUpgradeDialog::remindBox() const { return ui->checkBox; }
QProgressBar *SwUpgradeDialog::progress() const { return ui->progressBar; }
QLabel *SwUpgradeDialog::upToDateLabel() const { return ui->lbLateset; }
QLabel *SwUpgradeDialog::downloadNoticeLabel() const { return ui->lbDownloadNotice; }
QLabel *SwUpgradeDialog::newVersionLabel() const { return ui->lbNewVersion; }
QLabel *SwUpgradeDialog::currentVersionLabel() const { return ui->lbCurrentVersion; }
ClickableLabel *SwUpgradeDialog::releaseNoteLabel() const { return ui->ReleaseNoteLabel; }

void SwUpgradeDialog::updateString()
{
    // retranslateUi() sets the form's own texts again, so the two version numbers are saved first
    // and put back afterwards.
    const QString fresh = ui->lbNewVersion->text();
    const QString current = ui->lbCurrentVersion->text();
    ui->retranslateUi(this);
    ui->lbNewVersion->setText(fresh);
    ui->lbCurrentVersion->setText(current);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    applyStateTexts();
    centreRemindBox();
}

void SwUpgradeDialog::applyStateTexts()
{
    if (checkView == CheckView::Unreachable)
        ui->lbLateset->setText(tr("Could not reach the update server. Please try again later."));
    switch (downloadEnd) {
    case DownloadEnd::Failed:
        ui->lbDownloadNotice->setText(tr("The update could not be downloaded. Please try again later."));
        break;
    case DownloadEnd::Refused:
        ui->lbDownloadNotice->setText(tr("The downloaded update could not be verified. Nothing was installed."));
        break;
    case DownloadEnd::TooLarge:
        // The cap is written in the user's number format: 1073741824 bytes read as "1 GiB" in
        // English.
        ui->lbDownloadNotice->setText(
            tr("The download was stopped: the update is larger than %1. Nothing was installed.")
                .arg(QLocale().formattedDataSize(swUpdater->sizeCap(), 0)));
        break;
    case DownloadEnd::Running:
        break;
    }
}

void SwUpgradeDialog::setupDialog()
{
    ++setups;
    updateString();
    // This waits in the updater's nested event loop, so the widgets below are arranged only when
    // the answer is in or has been given up. newVersion changes only when there is an offer.
    const int result = swUpdater->checkSWVersion(&newVersion);
    const bool offer = result == SWUpdater::NewerAvailable;
    checkView = offer ? CheckView::Offer
                      : result == SWUpdater::NotFetched ? CheckView::Unreachable : CheckView::UpToDate;
    if (offer) {
        ui->lbNewVersion->setText(newVersion);
        ui->lbCurrentVersion->setText(SWUpdater::getCurrentSWVersion());
    }
    QWidget *const offerWidgets[] = {ui->lbTiltle, ui->lbVersion, ui->lbNewVersion, ui->lbCurrentVersion,
                                     ui->lbRequest, ui->btnYes, ui->btnNo, ui->ReleaseNoteLabel};
    for (QWidget *w : offerWidgets)
        w->setVisible(offer);
    ui->lbLateset->setVisible(!offer);
    ui->btnOk->setVisible(!offer);
    // Nothing was offered that could be remembered.
    ui->checkBox->setVisible(checkView != CheckView::Unreachable);
    applyStateTexts();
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
        // The choice is stored with the version named in the fetched description. Clearing the
        // tick resets only the flag and leaves this entry as it was.
        settings->setValue(QStringLiteral("UpdateRemindVersion"), swUpdater->getRemoteSWVersion());
    } else {
        settings->setValue(QStringLiteral("UpdateNotRemindChecked"), 0);
    }
    settings->endGroup();
    // Writes the file now instead of leaving it to a later turn of the event loop.
    settings->sync();
}

void SwUpgradeDialog::closeDialog()
{
    close();
}

void SwUpgradeDialog::closeSteps()
{
    // When a download is running, its call is still waiting further down the stack; the abort lets
    // it return false once control is back in its loop.
    swUpdater->abortDownload();
    updateCheckedState();
}

void SwUpgradeDialog::showDownloadEnd(DownloadEnd end)
{
    // The state is stored before the texts are applied, since applyStateTexts() chooses the notice
    // by it.
    downloadEnd = end;
    const bool running = end == DownloadEnd::Running;
    ui->label_12->setVisible(running);
    ui->progressBar->setVisible(running);
    ui->lbDownloadNotice->setVisible(!running);
    applyStateTexts();
}

void SwUpgradeDialog::changeToDownloadPage()
{
    progressGateClosed = false;
    showDownloadEnd(DownloadEnd::Running);
    ui->progressBar->setValue(0);
    ui->stackedWidget->setCurrentIndex(1);
    // Returns only when the download has ended. Cancel, a close, a language change or even the
    // install step may have run in the meantime, so the page and the state are looked at afresh
    // below.
    const bool downloaded = swUpdater->downloadSWFile();
    // Cancel (back on page 0) or a close ended it on purpose: nothing to say.
    const bool stillWaiting = isVisible() && ui->stackedWidget->currentIndex() == 1;
    // A notice that was set during the wait is kept, not replaced by the general failure text.
    if (!downloaded && stillWaiting && downloadEnd == DownloadEnd::Running)
        showDownloadEnd(swUpdater->lastStop() == SWUpdater::Stop::TooLarge ? DownloadEnd::TooLarge
                                                                           : DownloadEnd::Failed);
}

void SwUpgradeDialog::changeToBeginPage()
{
    // This slot runs inside the loop of the waiting download. That call resumes only after the
    // page below has changed, which is how changeToDownloadPage() recognises the cancel.
    swUpdater->abortDownload();
    ui->stackedWidget->setCurrentIndex(0);
}

void SwUpgradeDialog::dataReadProgress(qint64 bytesRead, qint64 totalBytes)
{
    // Closed until the first press of Yes, so the reports for "update.cfg" from a check before it
    // neither move the bar nor schedule an install.
    if (progressGateClosed)
        return;
    // The bar counts in int: large archives are shown in KiB.
    const int shift = totalBytes > std::numeric_limits<int>::max() ? 10 : 0;
    // An unknown total arrives as -1 and becomes 0; with a minimum of 0 as well, the bar then
    // shows a busy indicator.
    ui->progressBar->setMaximum(static_cast<int>(qMax<qint64>(totalBytes, 0) >> shift));
    ui->progressBar->setValue(static_cast<int>(qMax<qint64>(bytesRead, 0) >> shift));
    // An aborted reply reports 0 of 0: only received bytes count as complete.
    if (bytesRead > 0 && bytesRead == totalBytes && !installScheduled) {
        // The flag keeps a second complete report from starting another install while one is
        // pending.
        installScheduled = true;
        // At this report fetch() still has the file open; the install comes later, from the event
        // loop. The dialog is the context object, so destroying it drops the pending install,
        // while hiding it does not.
        QTimer::singleShot(installDelayMs, this, &SwUpgradeDialog::waitTimeOut);
    }
}

void SwUpgradeDialog::waitTimeOut()
{
    // A later complete download gets its own install step.
    installScheduled = false;
    if (UpdateInstaller::install(SWUpdater::updateFolder(), SWUpdater::getCurrentSWVersion())) {
        emit closeSystemApp();
        close();
        return;
    }
    // Refused: nothing was unpacked or run. A user still watching the
    // download is told so (a failed download already was); otherwise the
    // dialog closes.
    if (isVisible() && ui->stackedWidget->currentIndex() == 1) {
        // An error answer such as a 404 with a body can also report all its bytes and lead here;
        // the failure notice it has already caused is kept.
        if (downloadEnd == DownloadEnd::Running)
            showDownloadEnd(DownloadEnd::Refused);
        return;
    }
    close();
}

void SwUpgradeDialog::openReleaseNote()
{
    const QUrl address(UpdateAddresses::releaseNote(PlatformPaths::settingsFile()));
    // The address is checked here, before any opener sees it, so one set through setLinkOpener()
    // is held to the same rule. An empty opener makes the click do nothing.
    if (linkOpener && WebLink::allowed(address, QStringLiteral("openReleaseNote")))
        linkOpener(address);
}
