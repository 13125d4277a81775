// The crash dialog: created with the hub, shown after a start that finds the
// crash record, its archive of the registered folders, and its languages.
#include "AutoSerialFileLogger.h"
#include "ErrorHandleDialog.h"
#include "TraceHub.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <quazip.h>
#include <quazipfile.h>

namespace {

// Holds the arguments of the latest prompt call and the answer to give. Tests assign a fresh
// PromptLog first, so calls starts from 0 and no answer is carried over from an earlier test.
struct PromptLog {
    QString answer;
    int calls = 0;
    QWidget *parent = nullptr;
    QString caption;
    QString folder;
    QString filter;
};
// Global because answerPrompt() is installed as a plain function and has no object through which
// to reach its state.
PromptLog prompt;

QString answerPrompt(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    ++prompt.calls;
    prompt.parent = parent;
    prompt.caption = caption;
    prompt.folder = folder;
    prompt.filter = filter;
    return prompt.answer;
}

// QVERIFY only returns from this helper: a failed open marks the running test as failed, but the
// caller carries on.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// An archive that cannot be opened yields one marker entry. It has neither the "DB/" nor the
// "Log/" prefix, so the check on the entries fails and prints it.
QStringList archiveEntries(const QString &path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return {QStringLiteral("<unreadable>")};
    return zip.getFileNameList();
}

// Empty bytes stand for an unreadable archive, a missing entry and an empty entry alike, so
// compare the result with content that is known not to be empty. setCurrentFile() selects the
// entry that the QuaZipFile then reads.
QByteArray archiveEntry(const QString &path, const QString &name)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name))
        return {};
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// Qt Test runs the slots in the order of declaration, and these tests build on each other through
// the shared hub, dialog, logger and folders. archiveListsDbBeforeLog() needs the logger, the log
// line and the crash record left by shownAfterStartWithRecord(), so it cannot run alone or be
// moved ahead of it.
class CrashDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void formAndWindow();
    void shownAfterStartWithRecord();
    void archiveListsDbBeforeLog();
    void cancelledSaveKeepsDialogOpen();
    void unwritableArchiveClosesDialog();
    void language_data();
    void language();

private:
    void copyTranslations(const QString &to, const QStringList &names);

    TraceHub *hub = nullptr;
    ErrorHandleDialog *dialog = nullptr;
    QTemporaryDir *home = nullptr;
    QString logFolder;
    QString dbFolder;
    AutoSerialFileLogger *logger = nullptr;
};

void CrashDialogTest::initTestCase()
{
    QVERIFY2(QDir::homePath().contains(QLatin1String("camvox-test.")),
             "run through tests/isolated.sh: this test writes under HOME");
    hub = TraceHub::getSysTraceHub();
    // The hub offers no access to the dialog here, so it is searched for among the top-level
    // widgets. That works only after getSysTraceHub() above, and only while the dialog has no
    // parent.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<ErrorHandleDialog *>(widget))
            dialog = found;
    }
    QVERIFY(dialog);
    ErrorHandleDialog::setSaveFileNamePrompt(&answerPrompt);

    home = new QTemporaryDir(QDir::homePath() + QStringLiteral("/crashXXXXXX"));
    QVERIFY(home->isValid());
    logFolder = home->path() + QStringLiteral("/Log");
    dbFolder = home->path() + QStringLiteral("/Shared");
    QVERIFY(QDir().mkpath(logFolder));
}

// The order matters: logging stops and the hub lets go of the logger before it is deleted, so the
// hub is not left with a dangling pointer. The temporary folder goes last, because deleting the
// QTemporaryDir also removes the log files in it.
void CrashDialogTest::cleanupTestCase()
{
    hub->stopLog();
    hub->setLogger(nullptr);
    delete logger;
    logger = nullptr;
    ErrorHandleDialog::setSaveFileNamePrompt(nullptr);
    delete home;
    home = nullptr;
}

// Runs after each test, also a failed one, so a dialog left open does not affect the visibility
// checks of the next.
void CrashDialogTest::cleanup()
{
    dialog->hide();
}

void CrashDialogTest::formAndWindow()
{
    QCOMPARE(dialog->objectName(), QStringLiteral("ErrorHandleDialog"));
    QVERIFY(!dialog->parentWidget());
    QVERIFY(dialog->isWindow());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Brena"));
    const Qt::WindowFlags hints = Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint;
    // The mask drops all other window flags, so the check demands these three and ignores the
    // rest.
    QCOMPARE(dialog->windowFlags() & hints, hints);
    QCOMPARE(dialog->size(), QSize(450, 220));

    auto *save = dialog->findChild<QPushButton *>(QStringLiteral("btnSave"));
    auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("btnExit"));
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("label"));
    QVERIFY(save && cancel && label);
    QCOMPARE(save->text(), QStringLiteral("Save"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(label->text(), QStringLiteral("The software closes unexpectedly, do you need to save the items needed to analyze the problem?"));
    QCOMPARE(save->geometry(), QRect(229, 147, 135, 34));
    QCOMPARE(cancel->geometry(), QRect(86, 147, 135, 34));
    QVERIFY(cancel->x() < save->x());
    QVERIFY(label->wordWrap());
    QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

    // Set on the hub and read from the dialog, which shows that the hub passes it on. The title
    // stays in place for the later tests.
    hub->setWindowTitle(QStringLiteral("Brena Camvox"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Brena Camvox"));
    QVERIFY(dialog->getAutoRestart());
    hub->setAutoRestart(false);
    QVERIFY(!dialog->getAutoRestart());
    // Restart is switched back on so the shared hub leaves this test with the setting it had.
    hub->setAutoRestart(true);
    QVERIFY(dialog->getAutoRestart());
}

void CrashDialogTest::shownAfterStartWithRecord()
{
    const QString record = logFolder + QStringLiteral("/crash");
    // Must come before startLog(), the start that is to find the record. The file is empty: its
    // presence alone has to be enough.
    writeFile(record, QByteArray());

    logger = new AutoSerialFileLogger(logFolder + QStringLiteral("/Brena Camvox-YYMMDD-999.log"));
    QElapsedTimer clock;
    // Started before the hub gets the logger, so the measured time cannot be shorter than the
    // dialog's delay after startLog().
    clock.start();
    hub->setLogger(logger);
    hub->startLog();
    // archiveListsDbBeforeLog() later searches the archived log file for this text.
    hub->logEx(0, TraceHub::ERROR, QStringLiteral("test"), QStringLiteral("a line for the archive"));
    QVERIFY(!dialog->isVisible());

    // qWaitFor() keeps processing events, without which the dialog could not appear. It must show
    // up within 15 s, but not before 2 s have passed: the check above and the one below rule out a
    // dialog opened directly by startLog().
    QVERIFY(QTest::qWaitFor([&] { return dialog->isVisible(); }, 15000));
    QVERIFY2(clock.elapsed() >= 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(QFile::exists(record)); // the dialog leaves the record alone

    auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("btnExit"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // Cancelling does not end the program.
    QVERIFY(!QCoreApplication::closingDown());
}

void CrashDialogTest::archiveListsDbBeforeLog()
{
    // The hub registered "Log" when the logger was installed; "DB" comes
    // later but sorts first. A second "DB" replaces the first.
    hub->addFolderToZip(QStringLiteral("DB"), home->path() + QStringLiteral("/elsewhere"));
    // If the replaced folder were still archived, this file would turn up as "DB/wrong.db" and
    // break the exact list compared below.
    writeFile(home->path() + QStringLiteral("/elsewhere/wrong.db"), "wrong");
    hub->addFolderToZip(QStringLiteral("DB"), dbFolder);
    writeFile(dbFolder + QStringLiteral("/CamvoxDB.db"), "database bytes");
    writeFile(dbFolder + QStringLiteral("/settings.ini"), "[General]\n");
    writeFile(dbFolder + QStringLiteral("/dbManagement/CamvoxDB.db"), "staged");
    writeFile(dbFolder + QStringLiteral("/.hidden"), "secret");
    writeFile(dbFolder + QStringLiteral("/.hiddenfolder/inside.txt"), "hidden folder");

    prompt = PromptLog();
    prompt.answer = home->path() + QStringLiteral("/out/crash.zip");
    // The target folder has to exist; a missing one is the failure that
    // unwritableArchiveClosesDialog() provokes.
    QDir().mkpath(home->path() + QStringLiteral("/out"));
    dialog->show();
    auto *save = dialog->findChild<QPushButton *>(QStringLiteral("btnSave"));
    // The click is delivered synchronously and answerPrompt() returns at once, so prompting,
    // archiving and closing are all over when this returns.
    QTest::mouseClick(save, Qt::LeftButton);

    QCOMPARE(prompt.calls, 1);
    QCOMPARE(prompt.parent, dialog);
    QCOMPARE(prompt.caption, QStringLiteral("Save Crash Log To"));
    QCOMPARE(prompt.filter, QStringLiteral("Zip File (*.zip)"));
    QCOMPARE(prompt.folder, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    QVERIFY(!dialog->isVisible()); // a completed save closes it

    const QStringList entries = archiveEntries(prompt.answer);
    int firstLog = -1;
    int lastDb = -1;
    // Finds the last DB entry and the first Log entry. Three DB entries followed by two Log
    // entries give lastDb 2 and firstLog 3, which passes; one Log entry before a DB entry gives
    // firstLog 0 and lastDb 1, which fails. Later Log entries reach the final branch, which also
    // rejects any other prefix.
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).startsWith(QLatin1String("DB/")))
            lastDb = i;
        else if (entries.at(i).startsWith(QLatin1String("Log/")) && firstLog < 0)
            firstLog = i;
        else
            QVERIFY2(entries.at(i).startsWith(QLatin1String("Log/")), qPrintable(entries.at(i)));
    }
    QVERIFY2(lastDb >= 0 && firstLog > lastDb, qPrintable(entries.join(',')));

    // With firstLog known to be above lastDb, the first lastDb + 1 entries are exactly the DB
    // ones. They are sorted because their order within the folder is not part of the check.
    QStringList db = entries.mid(0, lastDb + 1);
    db.sort();
    // Flat names; the two CamvoxDB.db of different folders are both kept;
    // hidden files and folders are not archived.
    QCOMPARE(db, QStringList({"DB/CamvoxDB.db", "DB/CamvoxDB.db", "DB/settings.ini"}));
    const QStringList log = entries.mid(firstLog);
    QVERIFY(log.contains(QStringLiteral("Log/crash")));
    QVERIFY(log.contains(QStringLiteral("Log/") + QFileInfo(logger->getFileName()).fileName()));
    QCOMPARE(archiveEntry(prompt.answer, QStringLiteral("DB/settings.ini")), QByteArray("[General]\n"));
    // The logger is still running at this point, so the line must have reached the file before the
    // archive was made, not only when logging stops.
    QVERIFY(archiveEntry(prompt.answer, QStringLiteral("Log/") + QFileInfo(logger->getFileName()).fileName())
                .contains("a line for the archive"));
}

void CrashDialogTest::cancelledSaveKeepsDialogOpen()
{
    prompt = PromptLog();
    // A null string is what QFileDialog returns when the user cancels.
    prompt.answer = QString();
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
    QCOMPARE(prompt.calls, 1);
    QVERIFY(dialog->isVisible());
}

// Unlike a cancelled prompt, a chosen path that cannot be written still closes the dialog, and no
// archive is left behind.
void CrashDialogTest::unwritableArchiveClosesDialog()
{
    prompt = PromptLog();
    prompt.answer = home->path() + QStringLiteral("/no/such/folder/crash.zip");
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!QFileInfo::exists(prompt.answer));
}

// QFile::copy() refuses to overwrite, so the target must be a new folder. An empty list of names
// just creates the folder. CAMVOX_BIN_DIR has to name the directory that holds Language. A failure
// returns only from here, so the caller has to check for it.
void CrashDialogTest::copyTranslations(const QString &to, const QStringList &names)
{
    const QString from = qEnvironmentVariable("CAMVOX_BIN_DIR") + QStringLiteral("/Language/");
    QVERIFY(QDir().mkpath(to));
    for (const QString &name : names)
        QVERIFY2(QFile::copy(from + name, to + QLatin1Char('/') + name), qPrintable(from + name));
}

// In the first four rows the language loaded before is the opposite of the expected one, so an
// update that does nothing fails them. The last three lack a usable file and expect the earlier
// language to stay.
void CrashDialogTest::language_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("before"); // language loaded first from a full folder
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("chinese");

    const QStringList both({"TraceHub.qm", "TraceHub_zh_TW.qm"});
    const QStringList defaultOnly({"TraceHub.qm"});
    QTest::newRow("1 loads zh_TW") << both << 0 << 1 << true;
    QTest::newRow("0 loads the default") << both << 1 << 0 << false;
    QTest::newRow("2 loads the default") << both << 1 << 2 << false;
    // Language 1 is asked for but only the default file is there, so the texts must change from
    // Chinese to English.
    QTest::newRow("missing zh_TW falls back to TraceHub.qm") << defaultOnly << 1 << 1 << false;
    QTest::newRow("no file keeps Chinese") << QStringList() << 1 << 1 << true;
    QTest::newRow("no default file keeps Chinese") << QStringList() << 1 << 0 << true;
    QTest::newRow("no file keeps English") << QStringList() << 0 << 1 << false;
}

void CrashDialogTest::language()
{
    QFETCH(QStringList, files);
    QFETCH(int, before);
    QFETCH(int, language);
    QFETCH(bool, chinese);

    // The function runs once per data row, and the static counter gives each run its own pair of
    // folders, such as langfull1 and langtried1, so no copy meets an existing file.
    static int row = 0;
    ++row;
    const QString full = home->path() + QStringLiteral("/langfull%1").arg(row);
    const QString tried = home->path() + QStringLiteral("/langtried%1").arg(row);
    copyTranslations(full, {"TraceHub.qm", "TraceHub_zh_TW.qm"});
    copyTranslations(tried, files);
    // A failed QVERIFY in copyTranslations() does not leave this function, and without the files
    // the checks below would only add misleading failures.
    if (QTest::currentTestFailed())
        return;

    auto *save = dialog->findChild<QPushButton *>(QStringLiteral("btnSave"));
    auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("btnExit"));
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("label"));
    const QString title = dialog->windowTitle();

    // The path is set first because updateString() loads from it. The check that follows confirms
    // the starting language, without which the rows that expect no change would prove nothing.
    TraceHub::setLangPath(full);
    TraceHub::updateString(before);
    QCOMPARE(save->text(), before == 1 ? QString::fromUtf8("\u5132\u5b58") : QStringLiteral("Save"));

    TraceHub::setLangPath(tried);
    TraceHub::updateString(language);
    if (chinese) {
        QCOMPARE(save->text(), QString::fromUtf8("\u5132\u5b58"));
        QCOMPARE(cancel->text(), QString::fromUtf8("\u53d6\u6d88"));
        QVERIFY(label->text().contains(QString::fromUtf8("\u8edf\u9ad4")));
        // The prompt's caption is not on any widget, so the installed translation is asked
        // directly.
        QCOMPARE(QCoreApplication::translate("ErrorHandleDialog", "Save Crash Log To"),
                 QString::fromUtf8("\u5c07\u7576\u6a5f\u8a18\u9304\u5132\u5b58\u81f3"));
    } else {
        QCOMPARE(save->text(), QStringLiteral("Save"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QVERIFY(label->text().startsWith(QLatin1String("The software closes unexpectedly")));
        // translate() returns the source text when it finds no translation, so this holds both
        // with the default file and with none loaded.
        QCOMPARE(QCoreApplication::translate("ErrorHandleDialog", "Save Crash Log To"),
                 QStringLiteral("Save Crash Log To"));
    }
    QCOMPARE(dialog->windowTitle(), title); // the title is not reset
}

// Creates a QApplication, which the widgets need, rather than the QCoreApplication of a guiless
// test.
QTEST_MAIN(CrashDialogTest)
#include "tst_logging_dialog.moc"
