/*
 * Packs the files of registered folders into a zip archive when the user presses save, and can
 * switch its own texts to another language. addFolderToZip only fills a map; the save handler asks
 * for a name, opens the archive and calls zipWriter for each entry of that map. The archive
 * pointer is shared between these two and is set only while a save runs.
 */
#include "ErrorHandleDialog.h"

#include "ui_ErrorHandleDialog.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace {

// Shared by all dialogs of the process, since the setter is static.
ErrorHandleDialog::SaveFileNamePrompt saveFileNamePrompt = nullptr;

} // namespace

ErrorHandleDialog::ErrorHandleDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_ErrorHandleDialog)
    , autoRestart(true)
    , zipArchive(nullptr)
    , langPath(QStringLiteral("/Applications/Brena Camvox.app/Contents/Resources/Language"))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    // Hiding this window must never end the program, also when it is the
    // only one shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Follows setupUi, which may set a title from the form.
    setWindowTitle(tr("Brena"));
}

ErrorHandleDialog::~ErrorHandleDialog()
{
    delete ui;
}

void ErrorHandleDialog::setAutoRestart(bool on)
{
    // Relaxed order is enough because the flag stands alone: no other data is published through
    // it.
    autoRestart.store(on, std::memory_order_relaxed);
}

void ErrorHandleDialog::addFolderToZip(QString name, QString folder)
{
    zipFolders.insert(name, folder);
}

void ErrorHandleDialog::setLangPath(QString path)
{
    langPath = path;
}

void ErrorHandleDialog::updateString(int language)
{
    qDebug() << "langPath =" << langPath;
    const QString file = langPath
        + (language == 1 ? QStringLiteral("/TraceHub_zh_TW.qm") : QStringLiteral("/TraceHub.qm"));

    // QTranslator::load empties the translator before it searches, so a
    // failed load would drop the current language. Try a spare one first.
    {
        QTranslator probe;
        if (!probe.load(file))
            return;
    }
    if (!translator.load(file))
        return;
    // On the first call there is nothing to remove. On later calls this keeps the same translator
    // from being listed twice, and installing it again puts it ahead of translators installed
    // earlier.
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::installTranslator(&translator);

    // The form's texts again; the window title stays as it was set.
    const QString title = windowTitle();
    ui->retranslateUi(this);
    setWindowTitle(title);
}

void ErrorHandleDialog::setSaveFileNamePrompt(SaveFileNamePrompt prompt)
{
    saveFileNamePrompt = prompt;
}

void ErrorHandleDialog::zipWriter(QString name, QString folder)
{
    // Outside a running save there is no archive, so the call does nothing.
    if (!zipArchive)
        return;
    // Files only, in every subfolder; hidden files and folders are left out.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile source(path);
        // An unreadable file is logged and skipped, so it does not cost the user the rest of the
        // archive.
        if (!source.open(QIODevice::ReadOnly)) {
            qDebug() << "Can't open " << path << source.errorString();
            continue;
        }
        qDebug() << "Opened:" << path;
        // Only the file's own name is kept, not its subfolder: with name "logs", a file
        // "a/b/x.log" below the folder becomes "logs/x.log".
        const QString entryName = name + QLatin1Char('/') + QFileInfo(path).fileName();
        QuaZipFile entry(zipArchive);
        // The path is passed along so that the entry takes its time stamp from the source file.
        if (entry.open(QIODevice::WriteOnly, QuaZipNewInfo(entryName, path))) {
            entry.write(source.readAll());
            entry.close();
        }
        source.close();
    }
}

void ErrorHandleDialog::on_btnSave_clicked()
{
    const QString caption = tr("Save Crash Log To");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString filter = tr("Zip File (*.zip)");
    const QString name = saveFileNamePrompt
        ? saveFileNamePrompt(this, caption, folder, filter)
        : QFileDialog::getSaveFileName(this, caption, folder, filter);
    // A null name is how both the standard dialog and a replacement prompt report a cancel.
    if (name.isNull())
        return; // cancelled: the dialog stays open

    QFile target(name);
    // Tests that the chosen place can be written, creating the file if needed; the contents are
    // written through the QuaZip object, not through this one.
    if (target.open(QIODevice::ReadWrite)) {
        zipArchive = new QuaZip(name);
        zipArchive->setUtf8Enabled(true);
        if (zipArchive->open(QuaZip::mdCreate)) {
            // The map is sorted by key, so folders go in by archive name, not in the order they
            // were registered.
            for (auto it = zipFolders.cbegin(); it != zipFolders.cend(); ++it)
                zipWriter(it.key(), it.value());
        }
        qDebug() << "Open file Success.";
        target.close();
        // Closing writes the zip's central directory, which readers need to find the entries, so
        // it must come after the last zipWriter call and before the delete.
        zipArchive->close();
        delete zipArchive;
        // Back to null, so that a later zipWriter call meets its guard and not a deleted archive.
        zipArchive = nullptr;
    }
    qDebug() << "compress finished";
    close();
}

void ErrorHandleDialog::on_btnExit_clicked()
{
    close();
}
