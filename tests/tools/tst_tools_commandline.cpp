// The tools that start fakes by hand, run as a person runs them: each sits
// at the address of 127.0.0.0/8 it is given (so it can be typed into the
// program's add-device form), refuses every other address with a message,
// listens at the port the program dials for what it fakes unless told
// otherwise, and acts on the commands its --help lists. camvox-road never
// writes into a data root or home it did not make.
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>

namespace {

// Upper limit in milliseconds for a tool to print an expected line or to end by itself.
// waitForOutput checks it between polls of up to 100 ms, so a wait can overrun it slightly.
constexpr int kWaitMs = 15000;

QString program(const QString &name)
{
    return TestEnvironment::binaryFolder() + QLatin1Char('/') + name;
}

// An address of 127.0.0.0/8 that no other test of this machine is likely
// to take, so fixed ports (the makers' own) can be bound side by side with
// other runs.
QString spareLoopbackAddress()
{
    QRandomGenerator *random = QRandomGenerator::global();
    return QStringLiteral("127.%1.%2.%3")
        .arg(100 + random->bounded(100))
        .arg(random->bounded(1, 255))
        .arg(random->bounded(1, 255));
}

// A tool that runs until it is ended; ended with the test.
struct Tool
{
    // Holding the process through a unique_ptr makes a Tool impossible to copy, so one object
    // alone ends the process. Helpers take it by reference for that reason.
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    // Runs on every way out of a test, including the early return of a failed QVERIFY. The wait
    // after kill() lets the process be gone, and its port with it, before the QProcess object is
    // destroyed.
    ~Tool()
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
};

// Waits until the tool's standard output (or error) holds a match of the
// pattern; the match, or none when the tool ended or the time ran out.
QRegularExpressionMatch waitForOutput(QProcess &process, const QRegularExpression &pattern, QByteArray *seen,
                                      bool standardError = false)
{
    // The pattern is matched against all of *seen, not just the newest bytes. A caller that passes
    // the same buffer again keeps its earlier output, so a pattern that already matched there
    // would match again at once.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        *seen += standardError ? process.readAllStandardError() : process.readAllStandardOutput();
        // Output is read and matched before the state is looked at. A tool that prints its line
        // and ends during the wait below therefore still gets its last words matched on the next
        // turn.
        const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(*seen));
        if (match.hasMatch() || clock.elapsed() > kWaitMs || process.state() == QProcess::NotRunning)
            return match;
        // Besides waiting, this call lets QProcess take in new output and notice that the process
        // has ended. The short limit brings the loop back to the clock check even when the tool
        // stays silent.
        process.waitForReadyRead(100);
    }
}

// "a.b.c.d:port" in a tool's first lines.
const QRegularExpression kListening(QStringLiteral("(\\d+\\.\\d+\\.\\d+\\.\\d+):(\\d+)"));

// Starts a tool at a spare address and waits for the address and port it
// prints; false (and what it printed in *seen) when none came.
bool startAt(Tool &run, const QString &tool, const QStringList &arguments, QString *address, quint16 *port,
             QByteArray *seen)
{
    *address = spareLoopbackAddress();
    // The address option goes first, so values without an option name, such as the "." and "0" of
    // camvox-webserve, stay together at the end of the command line.
    run.process->start(program(tool), QStringList{QStringLiteral("--address"), *address} + arguments);
    const QRegularExpressionMatch match = waitForOutput(*run.process, kListening, seen);
    if (!match.hasMatch() || match.captured(1) != *address) {
        *seen += run.process->readAllStandardError();
        return false;
    }
    *port = quint16(match.captured(2).toUInt());
    // Rows that ask for port 0 want the port the system chose, so a tool that merely echoes the 0
    // fails here.
    return *port != 0;
}

// Tries one TCP connection and drops it again, as the socket is destroyed on return. False covers
// both a refusal and no answer within 3 seconds, which is what cameraGoesOfflineAndBack relies on
// when it expects no connection.
bool connects(const QString &address, quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(address), port);
    return socket.waitForConnected(3000);
}

// Every file under a folder with the SHA-256 of its bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Keys are paths relative to the folder and QMap keeps them sorted, so two snapshots compare
    // equal whatever order the iterator visits the entries in.
    QMap<QString, QByteArray> files;
    // Folders are listed too, so a new empty folder shows as a difference. Hidden entries are
    // included because programs commonly keep their settings in a home under names that start with
    // a dot.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Folders have no bytes to hash, so they carry this fixed word. It can't be mistaken for a
        // file's digest, which is 64 hexadecimal digits.
        QByteArray digest = QByteArrayLiteral("folder");
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        files.insert(QDir(folder).relativeFilePath(path), digest);
    }
    return files;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot named before it. The names and types in QFETCH must match those in addColumn. The
// tests share no state: each starts its own process, so they can run alone or in any order.
class TestToolsCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void sitsAtTheAddressGiven_data();
    void sitsAtTheAddressGiven();
    void refusesOtherAddresses_data();
    void refusesOtherAddresses();
    void listensAtTheMakersPort_data();
    void listensAtTheMakersPort();
    void refusesBadMakerCommandLines_data();
    void refusesBadMakerCommandLines();
    void helpListsTheCommands_data();
    void helpListsTheCommands();
    void soakPeersSitAtTheAddressGiven();
    void typedTalkerReachesTheProgram();
    void makerFakeTalksAndHidesPasswords();
    void cameraGoesOfflineAndBack();
    void roadLeavesTheCallersFoldersAlone();
};

void TestToolsCommandLine::sitsAtTheAddressGiven_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    // False for a row whose port can't be tried with a connect; such a row still has to print the
    // right address and a port other than 0.
    QTest::addColumn<bool>("answers");

    // Port 0 lets the system pick a free port, so this row needs neither root nor a port that
    // nobody else uses.
    QTest::newRow("camera") << "camvox-fakecamera" << QStringList{QStringLiteral("--http-port"), QStringLiteral("0")}
                            << true;
    QTest::newRow("shure") << "camvox-fakeshure" << QStringList{QStringLiteral("--port"), QStringLiteral("0")} << true;
    QTest::newRow("clearone telnet") << "camvox-fakeclearone" << QStringList{QStringLiteral("--port"), QStringLiteral("0")}
                                     << true;
    QTest::newRow("clearone tcp") << "camvox-fakeclearone"
                                  << QStringList{QStringLiteral("--mode"), QStringLiteral("tcp"), QStringLiteral("--port"),
                                                 QStringLiteral("0")}
                                  << true;
    QTest::newRow("mic tcp") << "camvox-fakemic" << QStringList{QStringLiteral("--kind"), QStringLiteral("tcp")} << true;
    QTest::newRow("mic ws") << "camvox-fakemic" << QStringList{QStringLiteral("--kind"), QStringLiteral("ws")} << true;
    // A black hole's connects never complete: only its address is checked.
    QTest::newRow("mic black hole") << "camvox-fakemic" << QStringList{QStringLiteral("--kind"), QStringLiteral("blackhole")}
                                    << false;
    // This tool takes its values by position instead of by option name.
    QTest::newRow("webserve") << "camvox-webserve" << QStringList{QStringLiteral("."), QStringLiteral("0")} << true;
}

void TestToolsCommandLine::sitsAtTheAddressGiven()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(bool, answers);

    Tool run;
    QString address;
    quint16 port = 0;
    QByteArray seen;
    QVERIFY2(startAt(run, tool, arguments, &address, &port, &seen), seen.constData());
    if (answers)
        QVERIFY2(connects(address, port), qPrintable(QStringLiteral("%1:%2").arg(address).arg(port)));
}

void TestToolsCommandLine::refusesOtherAddresses_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("address");

    // Each tool is paired with each address below, which makes 6 times 5, or 30 rows, named like
    // "camvox-fakemic ::1".
    const QStringList tools{QStringLiteral("camvox-fakecamera"), QStringLiteral("camvox-fakeshure"),
                            QStringLiteral("camvox-fakeclearone"), QStringLiteral("camvox-fakemic"),
                            QStringLiteral("camvox-soakpeers"), QStringLiteral("camvox-webserve")};
    // Another machine's address, every address, IPv6 loopback, a name, and
    // 127.0.0.1 dressed as IPv6.
    const QStringList addresses{QStringLiteral("192.0.2.7"), QStringLiteral("0.0.0.0"), QStringLiteral("::1"),
                                QStringLiteral("localhost"), QStringLiteral("::ffff:127.0.0.1")};
    for (const QString &tool : tools) {
        for (const QString &address : addresses)
            QTest::addRow("%s %s", qPrintable(tool), qPrintable(address)) << tool << address;
    }
}

void TestToolsCommandLine::refusesOtherAddresses()
{
    QFETCH(QString, tool);
    QFETCH(QString, address);

    // camvox-webserve also gets its positional values, so that the address is the only thing left
    // to complain about.
    QStringList arguments{QStringLiteral("--address"), address};
    if (tool == QLatin1String("camvox-webserve"))
        arguments << QStringLiteral(".") << QStringLiteral("0");
    // The tool is expected to end by itself here. One that accepts the address and keeps running
    // fails the wait after kWaitMs.
    QProcess process;
    process.start(program(tool), arguments);
    QVERIFY(process.waitForFinished(kWaitMs));
    const QString error = QString::fromUtf8(process.readAllStandardError());
    // Checked before the exit code, because the code means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    // The message must name both the range that is allowed and the address that was typed, so the
    // person sees what to change.
    QVERIFY2(error.contains(QStringLiteral("127.0.0.0/8")) && error.contains(address), qPrintable(error));
    QVERIFY(!QString::fromUtf8(process.readAllStandardOutput()).contains(QStringLiteral("listening")));
}

void TestToolsCommandLine::listensAtTheMakersPort_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("port");
    // False for a fake that speaks UDP, where there is no connection to try.
    QTest::addColumn<bool>("tcp");

    // The ports the program dials (mic/MicBrandInfo.h; cameras over http).
    QTest::newRow("camera http 80") << "camvox-fakecamera" << QStringList() << 80 << true;
    QTest::newRow("shure 2202") << "camvox-fakeshure" << QStringList() << 2202 << true;
    QTest::newRow("clearone telnet 23") << "camvox-fakeclearone" << QStringList() << 23 << true;
    QTest::newRow("clearone tcp 3603") << "camvox-fakeclearone"
                                       << QStringList{QStringLiteral("--mode"), QStringLiteral("tcp")} << 3603 << true;
    // Every fake of camvox-fakemic --maker; names match loosely ("AudioTechnica").
    const struct
    {
        // Given to --maker as it stands. The rows carry no port option, so the port next to it is
        // the one the tool has to choose by itself.
        const char *maker;
        int port;
        bool tcp;
    } makers[] = {{"AudioTechnica", 17300, true},    {"biamp", 22, true},           {"bosch-dicentis", 31416, true},
                  {"bosch-ccs", 80, true},           {"clearone-converge", 23, true}, {"clearone-bma360d", 3603, true},
                  {"nureva", 8931, true},            {"sennheiser-tcc2", 45, true}, {"sennheiser-tccm", 443, true},
                  {"sennheiser-ewdx", 45, false},    {"shure", 2202, true},         {"yamaha", 49280, true}};
    for (const auto &maker : makers)
        QTest::addRow("fakemic %s %d", maker.maker, maker.port)
            << "camvox-fakemic" << QStringList{QStringLiteral("--maker"), QString::fromLatin1(maker.maker)}
            << maker.port << maker.tcp;
}

void TestToolsCommandLine::listensAtTheMakersPort()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(int, port);
    QFETCH(bool, tcp);

    // On Unix systems binding a port below 1024 commonly needs root. Without it the rows for 22,
    // 23, 45, 80 and 443 are skipped, while 2202 or 49280 still run; QSKIP ends just the current
    // row.
    if (port < 1024 && ::geteuid() != 0)
        QSKIP("ports below 1024 need root");
    Tool run;
    QString address;
    quint16 bound = 0;
    QByteArray seen;
    // The result is kept instead of verified at once, so that a port taken by another program can
    // turn into a skip before a failure is reported.
    const bool started = startAt(run, tool, arguments, &address, &bound, &seen);
    // Another program of this machine listening at the port on every
    // address (a benchmark's web server) leaves no address to the fake.
    if (!started && seen.contains("already in use"))
        QSKIP(seen.constData());
    QVERIFY2(started, seen.constData());
    // For the UDP row this comparison of the printed port is the whole check.
    QCOMPARE(int(bound), port);
    if (tcp)
        QVERIFY(connects(address, bound));
}

void TestToolsCommandLine::refusesBadMakerCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    // A piece of the expected message, searched for in standard error.
    QTest::addColumn<QString>("message");

    // The text breaks off inside the list of names. It fixes the first three names and their
    // order, yet leaves room for more makers after them.
    QTest::newRow("unknown maker") << QStringList{QStringLiteral("--maker"), QStringLiteral("acme")}
                                   << "unknown maker acme (audio-technica, biamp, bosch-dicentis";
    // A brand with two fakes needs the fake's own name.
    QTest::newRow("brand of two fakes") << QStringList{QStringLiteral("--maker"), QStringLiteral("clearone")}
                                        << "unknown maker clearone";
    // The address rule has to hold with --maker as well, not only for the fakes started by --kind.
    QTest::newRow("other address") << QStringList{QStringLiteral("--maker"), QStringLiteral("shure"),
                                                  QStringLiteral("--address"), QStringLiteral("192.0.2.7")}
                                   << "127.0.0.0/8";
    // 70000 is above 65535, the highest port. Cut down to 16 bits it would become 4464, so the
    // tool has to refuse the number as typed and not listen somewhere unexpected.
    QTest::newRow("bad port") << QStringList{QStringLiteral("--maker"), QStringLiteral("shure"), QStringLiteral("--port"),
                                             QStringLiteral("70000")}
                              << "70000";
}

void TestToolsCommandLine::refusesBadMakerCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    QProcess process;
    process.start(program(QStringLiteral("camvox-fakemic")), arguments);
    QVERIFY(process.waitForFinished(kWaitMs));
    const QString error = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // The same exit code as for a refused address, so a script can treat all bad command lines
    // alike.
    QCOMPARE(process.exitCode(), 2);
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(!QString::fromUtf8(process.readAllStandardOutput()).contains(QStringLiteral("listening")));
}

void TestToolsCommandLine::helpListsTheCommands_data()
{
    QTest::addColumn<QString>("tool");
    // Pieces of the help text, compared exactly. That includes the runs of spaces in the maker
    // table, so a change to its column widths has to be made in these rows too.
    QTest::addColumn<QStringList>("commands");

    QTest::newRow("camera") << "camvox-fakecamera"
                            << QStringList{QStringLiteral("offline"), QStringLiteral("online"), QStringLiteral("quit")};
    QTest::newRow("shure") << "camvox-fakeshure"
                           << QStringList{QStringLiteral("gate <n> on|off"), QStringLiteral("mute on|off"),
                                          QStringLiteral("quit")};
    QTest::newRow("clearone") << "camvox-fakeclearone"
                              << QStringList{QStringLiteral("beam <ch>"), QStringLiteral("beam none"),
                                             QStringLiteral("quit")};
    // The maker fakes' commands, the scripted fake's, and each name with the
    // brand to choose in the form and its port.
    QTest::newRow("mic") << "camvox-fakemic"
                         << QStringList{QStringLiteral("talk <n>"), QStringLiteral("quiet"), QStringLiteral("send <text>"),
                                        QStringLiteral("quit"), QStringLiteral("clearone-converge  ClearOne           23"),
                                        QStringLiteral("sennheiser-ewdx    Sennheiser         45 udp")};
}

void TestToolsCommandLine::helpListsTheCommands()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, commands);

    QProcess process;
    process.start(program(tool), {QStringLiteral("--help")});
    QVERIFY(process.waitForFinished(kWaitMs));
    // Asking for help is a success: the text goes to standard output with code 0, whereas a
    // refused command line writes to standard error and returns 2.
    QCOMPARE(process.exitCode(), 0);
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString &command : commands)
        QVERIFY2(help.contains(command), qPrintable(command + QStringLiteral(" missing in:\n") + help));
}

void TestToolsCommandLine::soakPeersSitAtTheAddressGiven()
{
    // startAt isn't used here because this tool reports itself as a line of JSON, not as
    // "address:port".
    const QString address = spareLoopbackAddress();
    Tool run;
    run.process->start(program(QStringLiteral("camvox-soakpeers")),
                       {QStringLiteral("--groups"), QStringLiteral("12"), QStringLiteral("--address"), address});
    QByteArray seen;
    // The pattern asks for the closing brace and the newline after it, so a line that has arrived
    // only in part is never parsed.
    const QRegularExpressionMatch match =
        waitForOutput(*run.process, QRegularExpression(QStringLiteral("^\\{.*\\}\\n")), &seen);
    QVERIFY2(match.hasMatch(), seen.constData());
    // The parser accepts one document and nothing but white space around it. Any other output in
    // the buffer gives an empty object, and the check of "ready" below then fails and shows the
    // text.
    const QJsonObject ready = QJsonDocument::fromJson(seen).object();
    QVERIFY2(ready.value(QStringLiteral("ready")).toBool(), seen.constData());
    const QJsonObject camera = ready.value(QStringLiteral("camera")).toObject();
    QCOMPARE(camera.value(QStringLiteral("host")).toString(), address);
    QVERIFY(connects(address, quint16(camera.value(QStringLiteral("port")).toInt())));
    // Every maker's fake of the line-up (one of them over UDP).
    for (const QJsonValue &value : ready.value(QStringLiteral("groups")).toArray()) {
        // Each group names its own host, and all of them have to be at the one address given, told
        // apart by port.
        const QJsonObject group = value.toObject();
        QCOMPARE(group.value(QStringLiteral("host")).toString(), address);
        if (group.value(QStringLiteral("transport")).toString() != QLatin1String("udp"))
            QVERIFY2(connects(address, quint16(group.value(QStringLiteral("port")).toInt())),
                     qPrintable(group.value(QStringLiteral("brand")).toString()));
    }
}

void TestToolsCommandLine::typedTalkerReachesTheProgram()
{
    // What --help and the README tell a person to type: "gate 1 on" makes
    // channel 1 the talker, seen by whoever is connected (the program).
    Tool run;
    QString address;
    quint16 port = 0;
    QByteArray seen;
    QVERIFY2(startAt(run, QStringLiteral("camvox-fakeshure"), {QStringLiteral("--port"), QStringLiteral("0")}, &address,
                     &port, &seen),
             seen.constData());
    QTcpSocket client;
    client.connectToHost(QHostAddress(address), port);
    QVERIFY(client.waitForConnected(3000));
    // A connect can complete in the system before the tool has accepted it. Waiting for the tool's
    // own "open #" line makes sure it knows this client before a command is typed whose result the
    // client should see.
    QVERIFY(waitForOutput(*run.process, QRegularExpression(QStringLiteral("open #")), &seen).hasMatch());

    // Goes to the tool's standard input. The newline is the Enter key of a person typing.
    run.process->write("gate 1 on\n");
    QByteArray received;
    // The macro evaluates its expression again and again while running the event loop, which also
    // sends the command written above. Adding to `received` on each try means a report that
    // arrives in two parts is still found.
    QTRY_VERIFY_WITH_TIMEOUT((received += client.readAll()).contains("< REP 01 AUTOMXR_GATE ON >"), 5000);
    run.process->write("gate 1 off\n");
    QTRY_VERIFY_WITH_TIMEOUT((received += client.readAll()).contains("< REP 01 AUTOMXR_GATE OFF >"), 5000);
}

void TestToolsCommandLine::makerFakeTalksAndHidesPasswords()
{
    Tool run;
    QString address;
    quint16 port = 0;
    QByteArray seen;
    QVERIFY2(startAt(run, QStringLiteral("camvox-fakemic"),
                     {QStringLiteral("--maker"), QStringLiteral("shure"), QStringLiteral("--port"), QStringLiteral("0")},
                     &address, &port, &seen),
             seen.constData());
    QTcpSocket client;
    client.connectToHost(QHostAddress(address), port);
    QVERIFY(client.waitForConnected(3000));
    // What a client sends first is shown, a password in it never.
    client.write("{\"user\":\"camvox\",\"password\":\"hunter2\"}\r\n");
    // Pushes the bytes out now, because the wait that follows watches the tool and does not serve
    // this socket.
    QVERIFY(client.waitForBytesWritten(3000));
    // Waiting for the masked line proves that the tool has shown what it received. Without that,
    // the check for the password below could pass merely because nothing had been printed yet.
    QVERIFY2(waitForOutput(*run.process, QRegularExpression(QStringLiteral("#0 < .*\"password\":\"\\*\\*\\*")), &seen)
                 .hasMatch(),
             seen.constData());
    // Looks through all output since the start, so the password may not appear in another line
    // either.
    QVERIFY2(!seen.contains("hunter2"), seen.constData());

    QByteArray received;
    // Channel 2 is typed as a plain number and reported with two digits, as "02".
    run.process->write("talk 2\n");
    QTRY_VERIFY_WITH_TIMEOUT((received += client.readAll()).contains("< REP 02 AUTOMXR_GATE ON >"), 5000);
    run.process->write("quiet\n");
    QTRY_VERIFY_WITH_TIMEOUT((received += client.readAll()).contains("< REP 02 AUTOMXR_GATE OFF >"), 5000);
    // A channel the array does not have, and a command it does not know.
    run.process->write("talk 9\nsing\n");
    // Both commands were written at once, and this waits for the answer to the second, "sing". As
    // the lines are handled in order, the answer to "talk 9" is in `seen` by then and can be
    // checked without another wait.
    QVERIFY2(waitForOutput(*run.process, QRegularExpression(QStringLiteral("unknown command \\(talk <n>, quiet, quit\\)")),
                           &seen)
                 .hasMatch(),
             seen.constData());
    QVERIFY2(seen.contains("channel 9 cannot talk here (channels 1,2,3,4,5,6,7,8)"), seen.constData());
    // Ends the tool in the regular way, so its exit code can be checked; the destructor of Tool
    // then finds nothing left to kill.
    run.process->write("quit\n");
    QVERIFY(run.process->waitForFinished(kWaitMs));
    QCOMPARE(run.process->exitCode(), 0);
}

void TestToolsCommandLine::cameraGoesOfflineAndBack()
{
    Tool run;
    QString address;
    quint16 port = 0;
    QByteArray seen;
    QVERIFY2(startAt(run, QStringLiteral("camvox-fakecamera"), {QStringLiteral("--http-port"), QStringLiteral("0")},
                     &address, &port, &seen),
             seen.constData());

    run.process->write("offline\n");
    // With the multiline option ^ and $ match at each line, so a line must consist of this word
    // alone. A line that only mentions it does not count.
    QVERIFY(waitForOutput(*run.process, QRegularExpression(QStringLiteral("^offline$"),
                                                           QRegularExpression::MultilineOption),
                          &seen)
                .hasMatch());
    // Tried as soon as the word is printed, so the tool has to stop listening before it prints,
    // not after.
    QVERIFY(!connects(address, port));
    run.process->write("online\n");
    QVERIFY(waitForOutput(*run.process, QRegularExpression(QStringLiteral("^online$"),
                                                           QRegularExpression::MultilineOption),
                          &seen)
                .hasMatch());
    // The same port as before, although the system chose it at the start: a program that stored
    // the address must find the camera again without being told anything new.
    QVERIFY(connects(address, port));
}

void TestToolsCommandLine::roadLeavesTheCallersFoldersAlone()
{
    // A set-up of the caller's: a database, settings and a log in a home.
    QTemporaryDir caller;
    QVERIFY(caller.isValid());
    // Both folders lie in the temporary folder, which is removed at the end of the test, so
    // nothing of the person running it is touched.
    const QString root = caller.filePath(QStringLiteral("root"));
    const QString home = caller.filePath(QStringLiteral("home"));
    const QString product = root + QStringLiteral("/Users/Shared/Brena Camvox");
    QVERIFY(QDir().mkpath(product));
    QVERIFY(QDir().mkpath(home));
    for (const QString &name : {QStringLiteral("CamvoxDB.db"), QStringLiteral("settings.ini")}) {
        QFile file(product + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the caller's own " + name.toUtf8() + '\n');
    }
    // Taken after the files are written and before the tool starts. The home is empty at this
    // point, so a single file or folder left there makes the later comparison fail.
    const QMap<QString, QByteArray> rootBefore = snapshot(root);
    const QMap<QString, QByteArray> homeBefore = snapshot(home);

    QProcess road;
    // Starts from a copy of the test's own environment, so the tool keeps whatever else it needs
    // from there. Only the two folders are replaced, and only for the child process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CAMVOX_DATA_ROOT"), root);
    environment.insert(QStringLiteral("HOME"), home);
    road.setProcessEnvironment(environment);
    road.start(program(QStringLiteral("camvox-road")),
               {QStringLiteral("--talk"), QStringLiteral("0"), QStringLiteral("--trigger"), QStringLiteral("100"),
                QStringLiteral("--talk-ms"), QStringLiteral("400"), QStringLiteral("--go-back"), QStringLiteral("0")});
    // Allows more than kWaitMs, since the tool goes through a whole run here and does not just
    // print or refuse something.
    QVERIFY(road.waitForFinished(60000));
    // Reading empties the buffer, so the output is kept for the three checks that follow.
    const QByteArray output = road.readAllStandardOutput();
    QVERIFY2(road.exitCode() == 0, (output + road.readAllStandardError()).constData());
    // It ran its road: the fake camera got the preset of channel 0.
    QVERIFY2(output.contains("preset 0 command"), output.constData());
    QVERIFY2(output.contains("CAMVOX_DATA_ROOT is left alone"), output.constData());
    // Compared only after the process has ended, so late writes are caught as well. An entry
    // added, removed or changed makes the maps differ.
    QCOMPARE(snapshot(root), rootBefore);
    QCOMPARE(snapshot(home), homeBefore);
}

// Supplies a main with a QCoreApplication, which the sockets and processes need for their events,
// and works without a display.
QTEST_GUILESS_MAIN(TestToolsCommandLine)
#include "tst_tools_commandline.moc"
