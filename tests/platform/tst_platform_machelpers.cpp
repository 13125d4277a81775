// The macOS helpers: every composed command splits, in a POSIX shell, into
// exactly the intended words whatever the home folder or identifier holds;
// the AppleScript string carries the command unchanged; the property list
// holds exactly its three keys; the administrator text parses; and the
// stand-ins put the login item into the mapped LaunchAgents folder through
// the script runner.
#include "platform/MacHelpers.h"
#include "platform/MacScripts.h"
#include "platform/PlatformPaths.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStringList>
#include <QXmlStreamReader>
#include <QtTest>

#include <unistd.h>

namespace {

// Runs script with /bin/sh; each word that a fake command receives is
// printed on a line of its own (no row holds a line break), so the result
// is the exact word list.
QStringList shellWords(const QString &script)
{
    // The wait is bounded at 10 s, so a script with a broken quote that keeps the shell busy can't
    // hang the run. The marker word returned then matches no expected list. The exit code isn't
    // looked at: a failed command shows only by the words that are absent.
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    if (!shell.waitForFinished(10000))
        return {QStringLiteral("<shell did not end>")};
    QStringList words = QString::fromUtf8(shell.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Output that ends in a line break leaves one empty entry after the split. Exactly one is
    // dropped, so a word that is itself empty survives: "\nend\n" splits into "", "end", "" and
    // comes back as "", "end".
    if (!words.isEmpty() && words.last().isEmpty())
        words.removeLast();
    return words;
}

// The fakes of the commands the scripts call: each prints its name and its
// arguments; chown answers with exit code `chownResult`.
QString fakes(int chownResult)
{
    // Shell functions win over programs of the same name, but only for names without a slash. The
    // quoted "$@" passes each argument on undivided, and printf repeats its format for each of
    // them, giving one line per argument. In the template only %1 is a place marker; %s stays for
    // printf.
    return QStringLiteral("chown() { printf '%s\\n' chown \"$@\"; return %1; }; "
                          "mv() { printf '%s\\n' mv \"$@\"; }; "
                          "rm() { printf '%s\\n' rm \"$@\"; }; ")
        .arg(chownResult);
}

// The AppleScript string literal of a script line, decoded: the text between
// the opening and the closing quote, with \\ and \" undone. Empty and
// `ok` false when a bare quote ends the literal early.
QString decodeAppleScriptLiteral(const QString &line, bool *ok)
{
    // Both the head and the tail contain their quote, so what lies between them is the bare body
    // of the literal.
    const QString head = QStringLiteral("do shell script \"");
    const QString tail = QStringLiteral("\" with administrator privileges");
    *ok = line.startsWith(head) && line.endsWith(tail);
    if (!*ok)
        return QString();
    const QString body = line.mid(head.size(), line.size() - head.size() - tail.size());
    QString out;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        // Whatever follows a backslash is taken as it is, and ++i steps over it so that it isn't
        // examined again. The four characters \\\" therefore decode to the two characters \".
        if (c == QLatin1Char('\\')) {
            // A backslash in last place would escape the closing quote, so the literal would not
            // end where the script expects it.
            if (i + 1 >= body.size()) {
                *ok = false;
                return QString();
            }
            out += body.at(++i);
        } else if (c == QLatin1Char('"')) {
            *ok = false;
            return QString();
        } else {
            out += c;
        }
    }
    return out;
}

struct RunnerRecord
{
    QStringList commands;
    MacHelpersSeam::ScriptOutcome answer = MacHelpersSeam::ScriptOutcome::Success;
};

} // namespace

// QtTest runs each private slot as a test and calls the slot with the _data suffix first to fill
// its rows. The tests down to fallbackIdentifier look at the texts MacScripts composes; the
// standIn ones call the helper functions themselves and look at the command they hand to the
// runner.
class TestMacHelpers : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test and every data row, failed ones included. The runners set below
    // capture local variables by reference, so none may stay installed once its test has returned.
    void cleanup() { MacHelpersSeam::setScriptRunner({}); }

    void shellQuoteKeepsOneWord_data();
    void shellQuoteKeepsOneWord();
    void installCommandSplitsIntoIntendedWords_data();
    void installCommandSplitsIntoIntendedWords();
    void moveRunsOnlyAfterChown();
    void uninstallAndGrantCommands();
    void appleScriptCarriesTheCommand_data();
    void appleScriptCarriesTheCommand();
    void propertyListHoldsThreeKeys();
    void administratorCheckParses_data();
    void administratorCheckParses();
    void fallbackIdentifier();

    void standInInstallsThroughTheRunner_data();
    void standInInstallsThroughTheRunner();
    void standInUninstallAndGrant();
    void standInAdministratorCheck();
    void standInBundleAndVisibility();
};

// Shared by the quoting test and the install test, so both meet the same awkward paths. No value
// may contain a line break, because shellWords tells words apart by lines.
static void addPathRows()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("plain") << "/Users/anna" << "Brena.Brena-Camvox";
    QTest::newRow("blank") << "/Users/Anna Maria" << "Brena.Brena-Camvox";
    QTest::newRow("single quote") << "/Users/o'neil" << "Brena.Brena-Camvox";
    QTest::newRow("double quote") << "/Users/a\"b" << "Brena.\"x\"";
    // If the shell expanded this home folder it would create a file, and the install test looks
    // for that file afterwards.
    QTest::newRow("command substitution") << "/Users/$(touch /tmp/camvox-owned)" << "$(x)";
    QTest::newRow("backticks and semicolon") << "/Users/`id`;rm -rf x" << "a;b&&c|d";
    // The home folder ends in a backslash, which must not swallow the quote or blank behind it.
    // The identifier holds a backslash and the letter n, not a line break, and must arrive as
    // these two characters.
    QTest::newRow("backslash") << "/Users/back\\slash\\" << "id\\n";
    QTest::newRow("non-ASCII") << QString::fromUtf8("/Users/Jürgen Ølsen/Библиотека/文件") << QString::fromUtf8("Brena.Камвокс");
    // Unquoted, the blank would split the path in two and the asterisks could expand to file
    // names.
    QTest::newRow("leading dash and glob") << "-rf /Users/*" << "*.plist";
    QTest::newRow("dollar variable") << "/Users/$HOME ${IFS}" << "$0";
}

void TestMacHelpers::shellQuoteKeepsOneWord_data()
{
    addPathRows();
}

void TestMacHelpers::shellQuoteKeepsOneWord()
{
    QFETCH(QString, home);
    QFETCH(QString, identifier);
    for (const QString &word : {home, identifier, QString()}) {
        const QStringList words =
            shellWords(QStringLiteral("printf '%s\\n' ") + MacScripts::shellQuote(word) + QStringLiteral(" end"));
        QCOMPARE(words, (QStringList{word, QStringLiteral("end")}));
    }
}

void TestMacHelpers::installCommandSplitsIntoIntendedWords_data()
{
    addPathRows();
}

void TestMacHelpers::installCommandSplitsIntoIntendedWords()
{
    QFETCH(QString, home);
    QFETCH(QString, identifier);
    // Built the way a login item is staged under the home folder: /Users/o'neil gives
    // /Users/o'neil/Library/LaunchAgents/Brena.Brena-Camvox.plist.
    const QString staged = home + QStringLiteral("/Library/LaunchAgents/") + MacScripts::loginItemFileName(identifier);
    const QString folder = QString::fromLatin1(MacScripts::kLaunchAgentsFolder);
    const QString command = MacScripts::installCommand(staged, folder);
    // The move is the fixed program /bin/mv; the fake takes its place.
    const QString moveCall = QStringLiteral(" && /bin/mv ");
    // The replacement below needs a valid index, so the call must be present before it is swapped.
    QCOMPARE(command.count(moveCall) >= 1, true);
    QString runnable = command;
    // A function can't stand in for a name with a slash. Only the first match is exchanged for the
    // bare name; the rest of the command runs exactly as composed.
    runnable.replace(runnable.indexOf(moveCall), moveCall.size(), QStringLiteral(" && mv "));
    // One list covers both commands: chown receives two arguments and mv receives two, with the
    // staged path whole in each. An extra split, a lost quote or an additional option would change
    // the list.
    QCOMPARE(shellWords(fakes(0) + runnable),
             (QStringList{QStringLiteral("chown"), QStringLiteral("root"), staged, QStringLiteral("mv"), staged, folder}));
    // Looks for the side effect of the command substitution row. A file of this name left by
    // something else fails the check too.
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/camvox-owned")));
}

void TestMacHelpers::moveRunsOnlyAfterChown()
{
    const QString command = MacScripts::installCommand(QStringLiteral("/Users/a b/x.plist"), QStringLiteral("/Library/LaunchAgents"));
    QVERIFY(command.startsWith(QStringLiteral("chown root ")));
    QString runnable = command;
    runnable.replace(QStringLiteral(" && /bin/mv "), QStringLiteral(" && mv "));
    // The fake chown prints its words and returns 1, so && stops there and no mv line follows. A
    // command joined with a semicolon would show three more words.
    QCOMPARE(shellWords(fakes(1) + runnable),
             (QStringList{QStringLiteral("chown"), QStringLiteral("root"), QStringLiteral("/Users/a b/x.plist")}));
}

void TestMacHelpers::uninstallAndGrantCommands()
{
    const QString file = QStringLiteral("/Library/LaunchAgents/$(x) 'y'.plist");
    // The list is exact, so it also shows that rm gets no option. The file name carries a
    // substitution, a blank and single quotes in one go.
    QCOMPARE(shellWords(fakes(0) + MacScripts::uninstallCommand(file)), (QStringList{QStringLiteral("rm"), file}));
    const QString folder = QStringLiteral("/data root/Library/LaunchAgents");
    // Just the owner and the folder: no recursive option is passed, so the grant names the folder
    // alone.
    QCOMPARE(shellWords(fakes(0) + MacScripts::grantCommand(folder)),
             (QStringList{QStringLiteral("chown"), QStringLiteral("root"), folder}));
}

void TestMacHelpers::appleScriptCarriesTheCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "rm '/a'" << "rm '/a'";
    QTest::newRow("double quote") << "a\"b" << "a\\\"b";
    QTest::newRow("backslash") << "a\\b" << "a\\\\b";
    // This row fixes the order of the two replacements. With backslashes doubled first, \" becomes
    // \\\" as expected; with quotes escaped first, the added backslash would be doubled as well,
    // giving \\\\" and a bare quote that ends the literal.
    QTest::newRow("backslash before quote") << "\\\"" << "\\\\\\\"";
    QTest::newRow("trailing backslash") << "x\\" << "x\\\\";
    // The text is what single-quoting o'neil for the shell looks like. Its one backslash must be
    // doubled, while the single quotes mean nothing to AppleScript and stay.
    QTest::newRow("shell quoting") << "'o'\\''neil'" << "'o'\\\\''neil'";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Jürgen 文件") << QString::fromUtf8("Jürgen 文件");
    QTest::newRow("empty") << "" << "";
}

void TestMacHelpers::appleScriptCarriesTheCommand()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(MacScripts::appleScriptEscape(text), escaped);
    bool ok = false;
    // Decoding the finished script line must give back the text, which checks the escaping
    // together with the quotes and words around it.
    QCOMPARE(decodeAppleScriptLiteral(MacScripts::administratorScript(text), &ok), text);
    QVERIFY(ok);
    // A whole install command with a hostile home folder survives both layers.
    const QString command = MacScripts::installCommand(text + QStringLiteral("/x.plist"), QStringLiteral("/Library/LaunchAgents"));
    // Here the row's text is the start of a path, so it is quoted for the shell first and escaped
    // for AppleScript second. Decoding takes off only the outer layer and must leave the shell
    // command untouched.
    QCOMPARE(decodeAppleScriptLiteral(MacScripts::administratorScript(command), &ok), command);
    QVERIFY(ok);
}

void TestMacHelpers::propertyListHoldsThreeKeys()
{
    // The path holds a blank, an ampersand and angle brackets. Written into the XML unescaped,
    // they would break the parse or change the elements.
    const QString exe = QStringLiteral("/Applications/Brena Camvox.app/Contents/MacOS/R&D <Camvox>");
    const QByteArray plist = MacScripts::loginItemPropertyList(QStringLiteral("Brena.Brena-Camvox"), exe);
    // Every element in document order with its text: the whole document.
    QStringList elements;
    QString doctype;
    QXmlStreamReader xml(plist);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isDTD())
            doctype = xml.dtdName().toString();
        if (xml.isStartElement())
            elements << xml.name().toString();
        // Text is attached to the element that started last, as in "key=Label". The white space
        // between tags is skipped, otherwise the indentation would be attached as well.
        if (xml.isCharacters() && !xml.isWhitespace())
            elements.last() += QStringLiteral("=") + xml.text().toString();
    }
    // The loop also ends when the reader meets an error, so a broken document has to be told from
    // a finished one here.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(doctype, QStringLiteral("plist"));
    // The order counts as well: each key must be followed directly by its value. The program and
    // its two arguments are separate strings, which keeps the blank in the path from splitting it.
    QCOMPARE(elements, (QStringList{QStringLiteral("plist"), QStringLiteral("dict"), QStringLiteral("key=Label"),
                                    QStringLiteral("string=Brena.Brena-Camvox"), QStringLiteral("key=ProgramArguments"),
                                    QStringLiteral("array"), QStringLiteral("string=") + exe,
                                    QStringLiteral("string=-runMode"), QStringLiteral("string=autoLaunched"),
                                    QStringLiteral("key=RunAtLoad"), QStringLiteral("true")}));
}

void TestMacHelpers::administratorCheckParses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("administrator");
    QTest::newRow("administrator") << MacScripts::administratorCheckText("anna", "admin", true) << true << true;
    QTest::newRow("standard user") << MacScripts::administratorCheckText("bob", "admin", false) << true << false;
    QTest::newRow("text form") << "anna is admin : 1" << true << true;
    // This failure text and the next one also have five words, like a real answer, so the parser
    // can't go by the number of words alone.
    QTest::newRow("user failure") << "Failed to get current user" << false << false;
    QTest::newRow("group failure") << "Failed to get admin group" << false << false;
    // The second blank makes an empty word, so the split gives six parts instead of five.
    QTest::newRow("double blank") << "anna  is admin : 1" << false << false;
    QTest::newRow("empty") << "" << false << false;
    // A flag other than 1 still counts as a yes here.
    QTest::newRow("other flag") << "anna is admin : 2" << true << true;
}

void TestMacHelpers::administratorCheckParses()
{
    QFETCH(QString, text);
    QFETCH(bool, answered);
    QFETCH(bool, administrator);
    const MacScripts::AdministratorAnswer answer = MacScripts::parseAdministratorCheck(text);
    QCOMPARE(answer.answered, answered);
    QCOMPARE(answer.administrator, administrator);
    if (answered)
        QCOMPARE(text.split(QLatin1Char(' ')).size(), 5);
}

void TestMacHelpers::fallbackIdentifier()
{
    QCOMPARE(MacScripts::loginItemFileName(QString()), QStringLiteral("Brena.Brena-Camvox.plist"));
    QCOMPARE(MacScripts::loginItemFileName(QStringLiteral("com.x")), QStringLiteral("com.x.plist"));
}

void TestMacHelpers::standInInstallsThroughTheRunner_data()
{
    // The outcome travels through the table as an int and is cast back inside the runner.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::newRow("success") << int(MacHelpersSeam::ScriptOutcome::Success) << true;
    QTest::newRow("failure") << int(MacHelpersSeam::ScriptOutcome::Failed) << false;
    // Cancelling and failing give the caller the same false.
    QTest::newRow("cancel") << int(MacHelpersSeam::ScriptOutcome::Cancelled) << false;
}

void TestMacHelpers::standInInstallsThroughTheRunner()
{
    QFETCH(int, answer);
    QFETCH(bool, result);
    // installDaemon() writes below the home folder, so the test stops here unless that is the
    // test's own folder.
    QVERIFY(QDir::homePath().contains(QLatin1String("/camvox-test.")));
    QStringList commands;
    // Records the command without running it. Nothing is moved, which is why the staged file can
    // still be read below.
    MacHelpersSeam::setScriptRunner([&](const QString &command) {
        commands << command;
        return MacHelpersSeam::ScriptOutcome(answer);
    });
    QCOMPARE(installDaemon(), result);
    const QString staged = QDir::homePath() + QStringLiteral("/Library/LaunchAgents/Brena.Brena-Camvox.plist");
    // Holds in all three rows: the file is written before the runner is asked and stays when the
    // runner reports a failure or a cancel.
    QVERIFY(QFile::exists(staged));
    QFile file(staged);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), MacScripts::loginItemPropertyList(QStringLiteral("Brena.Brena-Camvox"),
                                                              QCoreApplication::applicationFilePath()));
    // One command per call, built from the staged path and the mapped folder.
    QCOMPARE(commands, QStringList{MacScripts::installCommand(staged, PlatformPaths::launchAgentsFolder())});
    QVERIFY(PlatformPaths::launchAgentsFolder().startsWith(PlatformPaths::dataRoot() + QLatin1Char('/')));
}

void TestMacHelpers::standInUninstallAndGrant()
{
    // The default runner: the real /bin/sh, in the mapped folder.
    const QString installed = PlatformPaths::launchAgentsFolder() + QStringLiteral("/Brena.Brena-Camvox.plist");
    QVERIFY(QDir().mkpath(PlatformPaths::launchAgentsFolder()));
    QFile file(installed);
    // Opening for writing and closing again is enough to create the empty file that is to be
    // removed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(uninstallDaemon());
    QVERIFY(!QFile::exists(installed));
    QVERIFY(!uninstallDaemon()); // nothing left to remove
    QStringList commands;
    // From here the runner only records, so no real chown to root is attempted; its cancelled
    // answer must come back as false.
    MacHelpersSeam::setScriptRunner([&](const QString &command) {
        commands << command;
        return MacHelpersSeam::ScriptOutcome::Cancelled;
    });
    QVERIFY(!grantAdminPermissionMac());
    QCOMPARE(commands, QStringList{MacScripts::grantCommand(PlatformPaths::launchAgentsFolder())});
}

void TestMacHelpers::standInAdministratorCheck()
{
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    // The group name is read from the settings, which lets the test choose it. sync() writes the
    // value to the file before the check is called.
    settings.setValue(QStringLiteral("Permission/AdminGroup"), QStringLiteral("no-such-group-camvox"));
    settings.sync();
    QCOMPARE(checkPermissionMac(), QStringLiteral("Failed to get admin group"));

    // A group the user belongs to: its primary group.
    QProcess id;
    id.start(QStringLiteral("id"), {QStringLiteral("-gn")});
    QVERIFY(id.waitForFinished(5000));
    const QString primary = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
    settings.setValue(QStringLiteral("Permission/AdminGroup"), primary);
    settings.sync();
    const QString text = checkPermissionMac();
    // The words are the user, "is", the group, a colon and the flag.
    QCOMPARE(text.split(QLatin1Char(' ')).size(), 5);
    // The user name is left out of the comparison, as it depends on who runs the test.
    QVERIFY2(text.endsWith(QStringLiteral(" is %1 : 1").arg(primary)), qPrintable(text));

    // uid 0 counts as a member of any existing group.
    if (geteuid() == 0) {
        settings.setValue(QStringLiteral("Permission/AdminGroup"), QStringLiteral("nogroup"));
        settings.sync();
        const QString rootText = checkPermissionMac();
        // Not every system has this group. Where it is absent the check answers with the failure
        // text, which is accepted.
        if (rootText != QStringLiteral("Failed to get admin group"))
            QCOMPARE(rootText, QStringLiteral("root is nogroup : 1"));
    }
    // Takes the whole section out again, so the chosen group doesn't reach later tests. A failed
    // check above returns before this line.
    settings.remove(QStringLiteral("Permission"));
}

void TestMacHelpers::standInBundleAndVisibility()
{
    QVERIFY(getBundleIdentifier().isEmpty());
    handleDockNumber(); // nothing on this system
    QDialog dialog;
    QVERIFY(!isVisibleMac(&dialog));
    dialog.show();
    // Showing a window is not immediate, so the visible state is asked for only once the window is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(isVisibleMac(&dialog));
    dialog.hide();
    QVERIFY(!isVisibleMac(&dialog));
    // A null dialog is a permitted argument and counts as not visible.
    QVERIFY(!isVisibleMac(nullptr));
}

// The dialog test needs an application object that supports widgets, which a guiless main would
// not create.
QTEST_MAIN(TestMacHelpers)
#include "tst_platform_machelpers.moc"
