// The log console, offscreen: its buffer, view and saved text file over line
// sequences, pause and resume, close and reopen, re-texting, and the two
// saved files (the archive opened with the unzip program).
#include "SecretScan.h"
#include "TestEnvironment.h"
#include "console/ConsoleDialog.h"
#include "console/ConsoleFiles.h"
#include "foundation/ConfiguredSecrets.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"
#include "settings/PathPicker.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// Receives the file URLs that would otherwise open a file manager on the desktop. It is registered
// by slot name, so "open" must stay a slot that takes a QUrl.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// Marks every text it is asked for, so a re-text shows.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return QStringLiteral("~") + QString::fromUtf8(source);
    }
    // A translator with nothing loaded reports itself as empty; this one has texts for every
    // source, so it must say otherwise.
    bool isEmpty() const override { return false; }
};

// A missing file gives a marker line, so a comparison with an empty list cannot pass by mistake.
// The text "a\nb\n" splits into "a", "b" and an empty rest, and only that last empty part is
// removed.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

struct Unzipped
{
    int exitCode = -1;
    QByteArray out;
};

// Lets an independent program open the archive, so the test does not depend on the code that wrote
// it. The -p option prints the entry to standard output instead of writing a file. The arguments
// go as a list without a shell, so spaces and quotes in a password arrive unchanged.
Unzipped unzipEntry(const QString &archive, const QString &password)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-P"), password, QStringLiteral("-p"), archive,
                                          QString::fromLatin1(ConsoleFiles::kArchiveEntryName)});
    unzip.waitForFinished(30000);
    return {unzip.exitCode(), unzip.readAllStandardOutput()};
}

// An invalid QVariant removes the key, while a valid one holding an empty string writes the key
// with no value; the tests need both cases. The settings object is local, so its destructor writes
// the change to disk before the caller goes on.
void setArchivePassword(const QVariant &value)
{
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    if (value.isValid())
        file.setValue(QStringLiteral("Console/ArchivePassword"), value);
    else
        file.remove(QStringLiteral("Console/ArchivePassword"));
}

QStringList numbered(const QString &prefix, int from, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("%1 %2").arg(prefix).arg(from + i);
    return out;
}

} // namespace

// The tests drive the dialog through its own buttons and search field, with hooks in place of the
// folder chooser and the desktop. All saved files land in one temporary folder, which init()
// empties before each test or data row, so the fixed file names can be checked.
class ConsoleDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here stops the whole run before a folder is made or a setting is changed
        // outside the test environment.
        QVERIFY(TestEnvironment::isIsolated());
        QDir().mkpath(PlatformPaths::productFolder());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    }
    void init()
    {
        QVERIFY(folder.isValid());
        // The folder itself goes too and is made again under the same path, so files from an
        // earlier row cannot push a new save to a numbered name.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        catcher.urls.clear();
        const QString path = folder.path();
        // The hook answers in the user's place. It copies the path, so it does not depend on the
        // fixture; tests that need another answer replace it.
        PathPicker::setFolderAskForTest([path](QWidget *, const QString &, const QString &) { return path; });
        setArchivePassword(QVariant());
    }
    // Runs after a failed test as well, so a hook set by one test does not reach the next.
    void cleanup()
    {
        PathPicker::setFolderAskForTest(nullptr);
        ConsoleFiles::setRefusalForTest(nullptr);
    }
    // The catcher is a member of this object and must not stay registered once the object is gone.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void lineSequences_data();
    void lineSequences();
    void programmaticSearchTextDoesNotFilter();
    void savingTwiceTakesFreeNames();
    void cancelledOrMissingFolder_data();
    void cancelledOrMissingFolder();
    void archiveOpensWithPassword_data();
    void archiveOpensWithPassword();
    void emptyConsole();
    void oneFileRefused_data();
    void oneFileRefused();
    void enableConsoleFollowsShowPauseClose();
    void reopenedConsoleStartsEmpty();
    void languageChangeWhilePaused();
    void archivePasswordStaysSecret();

private:
    QTemporaryDir folder;
    UrlCatcher catcher;
};

// The three outputs follow different rules. The buffer keeps each line up to the cap, the text
// file leaves out the mic data lines, and the view leaves those out and applies the keyword too.
void ConsoleDialogTest::lineSequences_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("keywordFirst");
    QTest::addColumn<QStringList>("view");
    QTest::addColumn<QStringList>("textFile");
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<QString>("bufferFirst");

    const QStringList mic = {"a", "x RECEIVED MIC DATA 1", "y received Mic Data 2", "b"};
    QTest::newRow("mic-data marker in any case") << mic << "" << false << QStringList({"a", "b"})
                                                 << QStringList({"a", "b"}) << 4 << "a";
    // The last line contains the keyword but is mic data, so it stays out of the view. "focus
    // change" is missing from the view only: the keyword does not touch the text file. All four
    // lines remain in the buffer.
    const QStringList mixed = {"Preset call 1", "focus change", "PRESET done", "received mic data preset"};
    QTest::newRow("keyword in another case, typed after")
        << mixed << "preset" << false << QStringList({"Preset call 1", "PRESET done"})
        << QStringList({"Preset call 1", "focus change", "PRESET done"}) << 4 << "Preset call 1";
    QTest::newRow("keyword in another case, typed before")
        << mixed << "PRESET" << true << QStringList({"Preset call 1", "PRESET done"})
        << QStringList({"Preset call 1", "focus change", "PRESET done"}) << 4 << "Preset call 1";

    // 10002 lines: the first goes, shown.
    const QStringList shown = numbered(QStringLiteral("line"), 0, 10002);
    QTest::newRow("at the cap, oldest shown") << shown << "" << false << QStringList(shown.mid(1)) << QStringList(shown.mid(1)) << 10001
                                              << "line 1";
    // The first is mic data: the view keeps every shown line.
    QStringList hiddenMic = {"Received mic data 0"};
    hiddenMic += numbered(QStringLiteral("line"), 1, 10001);
    QTest::newRow("at the cap, oldest hidden as mic data")
        << hiddenMic << "" << false << QStringList(hiddenMic.mid(1)) << QStringList(hiddenMic.mid(1)) << 10001 << "line 1";
    // The first is filtered out by a keyword typed before.
    QStringList hiddenKeyword = {"other 0"};
    // The same case with the keyword as the reason: "other 0" leaves the buffer without ever
    // having been shown, so the view must lose nothing.
    hiddenKeyword += numbered(QStringLiteral("line"), 1, 10001);
    QTest::newRow("at the cap, oldest hidden by the keyword")
        << hiddenKeyword << "LINE" << true << QStringList(hiddenKeyword.mid(1)) << QStringList(hiddenKeyword.mid(1)) << 10001 << "line 1";
}

void ConsoleDialogTest::lineSequences()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, keyword);
    QFETCH(bool, keywordFirst);
    QFETCH(QStringList, view);
    QFETCH(QStringList, textFile);
    QFETCH(int, bufferSize);
    QFETCH(QString, bufferFirst);

    ConsoleDialog console;
    console.show();
    auto typeKeyword = [&]() {
        if (keyword.isEmpty())
            return;
        QTest::keyClicks(console.searchField(), keyword);
        QCOMPARE(console.filterKeyword(), keyword);
        const int rebuilds = console.viewRebuildCount();
        // Each typed character rebuilds the view once, so "preset" costs six rebuilds.
        QCOMPARE(rebuilds, keyword.size());
        // The same text again does not rebuild the view.
        emit console.searchField()->textEdited(keyword);
        QCOMPARE(console.viewRebuildCount(), rebuilds);
    };
    // Typed first, the keyword is applied to each line as it is appended; typed last, it has to
    // filter the lines already there. Both ways must end in the same view.
    if (keywordFirst)
        typeKeyword();
    for (const QString &line : qAsConst(lines))
        console.appendToConsole(line);
    if (!keywordFirst)
        typeKeyword();

    QCOMPARE(console.bufferLines().size(), bufferSize);
    QCOMPARE(console.bufferLines().first(), bufferFirst);
    QCOMPARE(console.viewLines(), view);
    console.saveLinesButton()->click();
    QCOMPARE(fileLines(folder.path() + QStringLiteral("/Brena_Camvox_console.txt")), textFile);
}

void ConsoleDialogTest::programmaticSearchTextDoesNotFilter()
{
    ConsoleDialog console;
    console.appendToConsole(QStringLiteral("alpha"));
    console.appendToConsole(QStringLiteral("beta"));
    // setText() does not emit textEdited, the signal a user's typing gives, so the filter stays
    // off and nothing is rebuilt.
    console.searchField()->setText(QStringLiteral("alpha"));
    QCOMPARE(console.viewLines(), QStringList({"alpha", "beta"}));
    QCOMPARE(console.viewRebuildCount(), 0);
}

void ConsoleDialogTest::savingTwiceTakesFreeNames()
{
    ConsoleDialog console;
    console.appendToConsole(QStringLiteral("one"));
    console.saveLinesButton()->click();
    console.saveLinesButton()->click();
    // A taken name gets " (1)" before its extension, for the text file and the archive alike. The
    // numbered names come first in the list because a space sorts before a dot.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
             QStringList({"Brena_Camvox_console (1).txt", "Brena_Camvox_console (1).zip", "Brena_Camvox_console.txt",
                          "Brena_Camvox_console.zip"}));
    // One URL per save, not per file, and it is the folder that is opened.
    QCOMPARE(catcher.urls.size(), 2);
    QCOMPARE(catcher.urls.first(), QUrl::fromLocalFile(QDir(folder.path()).absolutePath()));
}

void ConsoleDialogTest::cancelledOrMissingFolder_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("cancelled chooser") << true;
    QTest::newRow("missing folder") << false;
}

void ConsoleDialogTest::cancelledOrMissingFolder()
{
    QFETCH(bool, cancelled);
    const QString missing = folder.path() + QStringLiteral("/gone");
    // An empty answer stands for a cancelled chooser; the other is a path below the folder that
    // does not exist. Neither may write a file, open a folder or create the missing one, which is
    // why the check lists directories too.
    PathPicker::setFolderAskForTest([cancelled, missing](QWidget *, const QString &, const QString &) {
        return cancelled ? QString() : missing;
    });
    ConsoleDialog console;
    console.appendToConsole(QStringLiteral("one"));
    console.saveLinesButton()->click();
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(catcher.urls.isEmpty());
}

void ConsoleDialogTest::archiveOpensWithPassword_data()
{
    QTest::addColumn<QVariant>("configured");
    QTest::addColumn<bool>("useDefault");
    QTest::newRow("default password") << QVariant() << true;
    // The space and both kinds of quote show that the password is used exactly as configured.
    QTest::newRow("configured password") << QVariant(QStringLiteral("s p'a\"ce")) << false;
    // An empty value counts as not configured, so the archive is still encrypted with the default.
    QTest::newRow("key present but empty") << QVariant(QString()) << true;
}

void ConsoleDialogTest::archiveOpensWithPassword()
{
    QFETCH(QVariant, configured);
    QFETCH(bool, useDefault);
    // The default can only be read while the key is absent, so it is fetched before the row's own
    // value is set.
    setArchivePassword(QVariant());
    const QString defaultPassword = ConfiguredSecrets::consoleArchivePassword();
    QVERIFY(!defaultPassword.isEmpty());
    setArchivePassword(configured);
    const QString password = useDefault ? defaultPassword : configured.toString();

    ConsoleDialog console;
    const QStringList lines = {"first line", "Received mic data < REP >", "last line"};
    for (const QString &line : lines)
        console.appendToConsole(line);
    console.saveLinesButton()->click();
    const QString archive = folder.path() + QStringLiteral("/Brena_Camvox_console.zip");
    const Unzipped opened = unzipEntry(archive, password);
    QCOMPARE(opened.exitCode, 0);
    // The archive holds the whole buffer, including the mic data line that the text file leaves
    // out, with a line end after each line.
    QCOMPARE(opened.out, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // Encrypted: a wrong password does not give the lines.
    const Unzipped wrong = unzipEntry(archive, QStringLiteral("wrong") + password);
    QVERIFY(wrong.out != opened.out);
}

// Saving with no lines still gives both files: a text file of zero bytes, and an archive whose one
// entry is empty but opens with the password.
void ConsoleDialogTest::emptyConsole()
{
    ConsoleDialog console;
    console.saveLinesButton()->click();
    QFile text(folder.path() + QStringLiteral("/Brena_Camvox_console.txt"));
    QVERIFY(text.exists());
    QCOMPARE(text.size(), qint64(0));
    QProcess list;
    // The -Z1 option prints only the entry names, one on each line, so the comparison also fails
    // if there is a second entry.
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), folder.path() + QStringLiteral("/Brena_Camvox_console.zip")});
    QVERIFY(list.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(list.readAllStandardOutput()).trimmed(),
             QString::fromLatin1(ConsoleFiles::kArchiveEntryName));
    const Unzipped opened = unzipEntry(folder.path() + QStringLiteral("/Brena_Camvox_console.zip"),
                                       ConfiguredSecrets::consoleArchivePassword());
    QCOMPARE(opened.exitCode, 0);
    QVERIFY(opened.out.isEmpty());
}

void ConsoleDialogTest::oneFileRefused_data()
{
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("written");
    QTest::newRow("text file refused") << ".txt" << "Brena_Camvox_console.zip";
    QTest::newRow("archive refused") << ".zip" << "Brena_Camvox_console.txt";
}

void ConsoleDialogTest::oneFileRefused()
{
    QFETCH(QString, refused);
    QFETCH(QString, written);
    // Refuses by file ending, so one of the two writes fails while the other goes through. The
    // failure must not stop the other file, and the folder is still opened once.
    ConsoleFiles::setRefusalForTest([refused](const QString &path) { return path.endsWith(refused); });
    ConsoleDialog console;
    console.appendToConsole(QStringLiteral("one"));
    console.saveLinesButton()->click();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({written}));
    QCOMPARE(catcher.urls.size(), 1);
}

void ConsoleDialogTest::enableConsoleFollowsShowPauseClose()
{
    ConsoleDialog console;
    QSignalSpy spy(&console, &ConsoleDialog::enableConsole);
    console.show();
    console.pauseButton()->click();
    QCOMPARE(console.pauseButton()->text(), QStringLiteral("Resume"));
    console.pauseButton()->click();
    QCOMPARE(console.pauseButton()->text(), QStringLiteral("Pause"));
    console.close();
    QList<bool> seen;
    for (const QList<QVariant> &call : qAsConst(spy))
        seen << call.first().toBool();
    // In order: show, pause, resume, close. Closing sends false as well, so that whoever listens
    // stops when the console is gone.
    QCOMPARE(seen, QList<bool>({true, false, true, false}));
    QVERIFY(!console.isVisible());
}

// The console is closed in its most changed state, with a line, a keyword and the pause on, so
// that anything carried over into the next show would be seen.
void ConsoleDialogTest::reopenedConsoleStartsEmpty()
{
    ConsoleDialog console;
    console.show();
    console.appendToConsole(QStringLiteral("alpha"));
    QTest::keyClicks(console.searchField(), QStringLiteral("al"));
    console.pauseButton()->click();
    console.close();
    console.show();
    QVERIFY(console.bufferLines().isEmpty());
    QVERIFY(console.viewLines().isEmpty());
    QVERIFY(console.searchField()->text().isEmpty());
    QVERIFY(console.filterKeyword().isEmpty());
    QVERIFY(console.isRunning());
    QCOMPARE(console.pauseButton()->text(), QStringLiteral("Pause"));
    // With the old keyword "al" still in force, "beta" would be hidden.
    console.appendToConsole(QStringLiteral("beta"));
    QCOMPARE(console.viewLines(), QStringList({"beta"}));
}

// While paused the button reads "Resume", so a re-text must choose its text from the current state
// and not fall back to "Pause".
void ConsoleDialogTest::languageChangeWhilePaused()
{
    ConsoleDialog console;
    console.show();
    console.pauseButton()->click();
    MarkingTranslator marking;
    QCoreApplication::installTranslator(&marking);
    console.updateString();
    // The texts were already set on the widgets by updateString(), so they keep the mark after the
    // translator is removed.
    QCoreApplication::removeTranslator(&marking);
    QCOMPARE(console.pauseButton()->text(), QStringLiteral("~Resume"));
    QCOMPARE(console.titleText()->text(), QStringLiteral("~Console"));
    QCOMPARE(console.clearLinesButton()->text(), QStringLiteral("~Clear"));
}

void ConsoleDialogTest::archivePasswordStaysSecret()
{
    const QString secret = QStringLiteral("ArchiveSecret-7d1f");
    setArchivePassword(secret);
    // Lies beside the folder, not in it, so it does not mix with the saved files. init() would not
    // clear it, hence the removal at the end of the test.
    const QString captured = folder.path() + QStringLiteral("/../stderr-capture.txt");
    {
        // The capture lasts for this block, which covers the dialog's whole life including its
        // destructor, and the file is read only after the block has ended.
        SecretScan::StderrCapture capture(captured);
        ConsoleDialog console;
        console.show();
        console.appendToConsole(QStringLiteral("some line"));
        console.saveLinesButton()->click();
        console.close();
    }
    QVERIFY(QFile::exists(folder.path() + QStringLiteral("/Brena_Camvox_console.zip")));
    // Shows that the configured password was really the one used; without this, not finding it in
    // the output would prove nothing.
    QVERIFY(unzipEntry(folder.path() + QStringLiteral("/Brena_Camvox_console.zip"), secret).exitCode == 0);
    QFile out(captured);
    QVERIFY(out.open(QIODevice::ReadOnly));
    QVERIFY(!out.readAll().contains(secret.toUtf8()));
    QVERIFY(!SecretScan::readFolder(Util::logFolder()).contains(secret.toUtf8()));
    // Nor is it written in clear inside the archive.
    QFile archive(folder.path() + QStringLiteral("/Brena_Camvox_console.zip"));
    QVERIFY(archive.open(QIODevice::ReadOnly));
    const QByteArray bytes = archive.readAll();
    QVERIFY(!bytes.contains(secret.toUtf8()));
    QVERIFY(!bytes.contains("some line"));
    QFile::remove(captured);
}

// The dialog is made of widgets and needs a full QApplication, unlike the socket tests, which run
// without a GUI.
QTEST_MAIN(ConsoleDialogTest)
#include "tst_console_dialog.moc"
