#pragma once

#include <QDialog>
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

// The update offer: page 0 ("UpdateInfoPage") offers a newer version (or
// says the software is up to date), page 1 ("DownloadPage") shows the
// download of the installer archive. Once a progress report shows every
// byte received, the install step runs 3000 ms later (also after Cancel or
// a close): UpdateInstaller verifies the archive and, only when it is the
// maker's release, unpacks it, runs its script and emits closeSystemApp();
// in every case the dialog then closes. A refused archive shows no notice.
// The "Do not remind me" box is stored in the group "Update" of the settings
// file on each change and at each close.
//
// Created without parent by the main window; owns its form, its settings
// and its own SWUpdater. GUI thread only.
class SwUpgradeDialog : public QDialog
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
    // True once a progress report showed every byte (the install step follows).
    bool isInstallScheduled() const { return installScheduled; }
    bool isBoxChecked() const;
    QString newVersionText() const { return newVersion; }
    QStackedWidget *pages() const;
    QToolButton *yesButton() const;
    QToolButton *noButton() const;
    QToolButton *cancelButton() const;
    QCheckBox *remindBox() const;
    QProgressBar *progress() const;
    // The download page's notice of a download stopped at the size cap.
    QLabel *downloadStoppedLabel() const;
    QLabel *upToDateLabel() const;
    QLabel *newVersionLabel() const;
    QLabel *currentVersionLabel() const;
    ClickableLabel *releaseNoteLabel() const;

signals:
    // The archive was verified and its script has ended: the program shuts
    // down.
    void closeSystemApp();

public slots:
    // No, the close control and Esc: abort the download, store the box,
    // hide.
    void reject() override;

private slots:
    void closeDialog();
    void changeToDownloadPage();
    void changeToBeginPage();
    void dataReadProgress(qint64 bytesRead, qint64 totalBytes);
    void updateCheckedState();
    void waitTimeOut();
    void openReleaseNote();

private:
    void centreRemindBox();
    // The download page's notice that the size cap ended the download.
    void showSizeCapStop();

    std::unique_ptr<Ui::SwUpgradeDialog> ui;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SWUpdater> swUpdater;
    QString newVersion = QStringLiteral("1.0.0.1");
    bool progressGateClosed = true;
    bool installScheduled = false;
    int installDelayMs = kInstallDelayMs;
    int setups = 0;
    LinkOpener linkOpener;
};
