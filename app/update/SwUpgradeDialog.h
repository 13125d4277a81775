#pragma once

#include "widgets/ClosingDialog.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace Ui {
class SwUpgradeDialog;
}
class ClickableLabel;
class QCheckBox;
class QLabel;
class QProgressBar;
class QSettings;
class QStackedWidget;
class QToolButton;
class SWUpdater;

// The update offer: page 0 ("UpdateInfoPage") offers a newer version, says
// the software is up to date, or says that the update server could not be
// reached (then without the "Do not remind me" box); the last two views
// have an OK button that closes the dialog. Page 1 ("DownloadPage") shows
// the download of the installer archive. Once a progress report shows every
// byte received, the install step runs 3000 ms later (also after Cancel or
// a close): UpdateInstaller verifies the archive and, only when it is the
// maker's release, unpacks it, runs its script and emits closeSystemApp().
// A download that fails, or an archive that is refused, ends the
// "Downloading" state with a notice on page 1 while the dialog is shown
// (Cancel goes back to page 0); a refusal while it is hidden only closes it.
// The "Do not remind me" box is stored in the group "Update" of the settings
// file on each change and at each close (No, OK, the close control, Esc).
//
// Created without parent by the main window; owns its form, its settings
// and its own SWUpdater. GUI thread only.
class SwUpgradeDialog : public ClosingDialog
{
    Q_OBJECT

public:
    static constexpr int kInstallDelayMs = 3000;
    using LinkOpener = std::function<void(const QUrl &)>;

    explicit SwUpgradeDialog(QWidget *parent = nullptr);
    ~SwUpgradeDialog() override;

    // Runs the check and arranges page 0; the caller then shows the dialog.
    void setupDialog();
    // Re-applies the translated texts; the title stays "Brena Camvox".
    void updateString();
    // Ticks or unticks the box; a change stores its state at once.
    void updateCheckedBox(bool on);

    // The dialog's updater (tests shorten its inactivity time).
    SWUpdater *updater() const { return swUpdater.get(); }
    // Test seams: the install step's delay, and what opens the release note
    // (default: the desktop's web browser).
    void setInstallDelay(int ms) { installDelayMs = ms; }
    void setLinkOpener(LinkOpener opener) { linkOpener = std::move(opener); }
    // For the window's and the dialog's tests.
    int setupCount() const { return setups; }
    // True from a progress report that showed every byte until the install
    // step it scheduled has run.
    bool isInstallScheduled() const { return installScheduled; }
    bool isBoxChecked() const;
    QString newVersionText() const { return newVersion; }
    QStackedWidget *pages() const;
    QToolButton *yesButton() const;
    QToolButton *noButton() const;
    QToolButton *okButton() const;
    QToolButton *cancelButton() const;
    QCheckBox *remindBox() const;
    QProgressBar *progress() const;
    QLabel *upToDateLabel() const;
    // The download page's notice of a download that ended without an
    // install (failed, refused, stopped at the size cap).
    QLabel *downloadNoticeLabel() const;
    QLabel *newVersionLabel() const;
    QLabel *currentVersionLabel() const;
    ClickableLabel *releaseNoteLabel() const;

signals:
    // The archive was verified and its script has ended: the program shuts
    // down.
    void closeSystemApp();

protected:
    // Every close: abort the download, store the box.
    void closeSteps() override;

private slots:
    void closeDialog();
    void changeToDownloadPage();
    void changeToBeginPage();
    void dataReadProgress(qint64 bytesRead, qint64 totalBytes);
    void updateCheckedState();
    void waitTimeOut();
    void openReleaseNote();

private:
    // What page 0 says when it offers nothing, and what ended a download.
    enum class CheckView { Offer, UpToDate, Unreachable };
    enum class DownloadEnd { Running, Failed, Refused, TooLarge };

    void centreRemindBox();
    // The texts of the two states above, again after a language change.
    void applyStateTexts();
    void showDownloadEnd(DownloadEnd end);

    std::unique_ptr<Ui::SwUpgradeDialog> ui;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SWUpdater> swUpdater;
    QString newVersion = QStringLiteral("1.0.0.1");
    bool progressGateClosed = true;
    bool installScheduled = false;
    CheckView checkView = CheckView::Offer;
    DownloadEnd downloadEnd = DownloadEnd::Running;
    int installDelayMs = kInstallDelayMs;
    int setups = 0;
    LinkOpener linkOpener;
};
