#pragma once

#include "TraceHubGlobal.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <QTranslator>

#include <atomic>

class QuaZip;
class Ui_ErrorHandleDialog;

// The crash dialog: shown a few seconds after a start that follows a crash,
// it offers to save every file of the registered folders into one zip
// archive that the user names. One dialog exists per process, created with
// the log hub and never deleted.
class TRACEHUB_EXPORT ErrorHandleDialog : public QDialog
{
    Q_OBJECT

public:
    // How the save asks for the archive's name; the arguments are those of
    // QFileDialog::getSaveFileName. A null answer means cancelled.
    using SaveFileNamePrompt = QString (*)(QWidget *parent, const QString &caption,
                                           const QString &folder, const QString &filter);

    explicit ErrorHandleDialog(QWidget *parent = nullptr);
    ~ErrorHandleDialog() override;

    // Read without a lock from the crash path: a lock-free atomic.
    bool getAutoRestart() const { return autoRestart.load(std::memory_order_relaxed); }
    void setAutoRestart(bool on);
    // Registers a folder whose files are archived under the given name; a
    // second call with the same name replaces the folder.
    void addFolderToZip(QString name, QString folder);
    void setLangPath(QString path);
    // Loads "TraceHub_zh_TW.qm" (language 1) or "TraceHub.qm" (any other
    // value) from the language folder and sets the texts again.
    void updateString(int language);
    // Adds the files of one folder to the archive of the save in progress.
    void zipWriter(QString name, QString folder);

    // Replaces the file-name question of the save (null: the standard
    // save-file dialog). Meant for tests that cannot answer a real dialog.
    static void setSaveFileNamePrompt(SaveFileNamePrompt prompt);

private slots:
    void on_btnSave_clicked();
    void on_btnExit_clicked();

private:
    Ui_ErrorHandleDialog *ui;
    std::atomic<bool> autoRestart;
    QuaZip *zipArchive;
    QMap<QString, QString> zipFolders;
    QTranslator translator;
    QString langPath;

    static_assert(std::atomic<bool>::is_always_lock_free, "the crash path needs a lock-free flag");
};
