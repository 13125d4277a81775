// The session hand-over: the announcement and its token, the listener, the
// another-login notice, in-process with recording actions; and the real
// program: a running instance hands over to an "-another" instance, which
// shows only the notice.
#include "CamvoxRun.h"
#include "FakeShureDevice.h"
#include "mainwindow/AnotherLoginDialog.h"
#include "platform/HandOverAnnouncement.h"
#include "platform/HandOverToken.h"
#include "platform/LanguageChoice.h"
#include "platform/PlatformPaths.h"
#include "platform/SessionHandOver.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QPushButton>
#include <QUdpSocket>
#include <QtTest>

namespace {

// Checks the hand-over between two logins at two levels. In-process, a SessionHandOver gets
// datagrams on a free loopback port and its actions are written to an ActionTape, so the order of
// quitting, closing the server and restarting can be compared without ending the test. With the
// real program, CamvoxRun starts Camvox and the tests read the log, the helper's record and the
// state of the port. In-process tests share a made-up token; the real program accepts the one it
// has stored, which the test reads back.
constexpr int kStartMs = 60000;
// The log is searched for these texts, so they have to equal what the program writes, down to the
// blank at the end of the notice text.
const QString kStarted = QStringLiteral("Application start.");
const QString kNoticeShown = QStringLiteral("QQQ AnotherLoginDialog is showing .. ");
const QString kHandOver = QStringLiteral("QQQ ANOTHER_LOGIN");
// 64 equal characters make the near misses in the table easy to build: left(63) is one short, and
// an added 'x' is one too many.
const QByteArray kToken = QByteArray(64, 'a');

// What the hand-over asked of the program, in order.
struct ActionTape
{
    QStringList events;
    // The lambdas hold a pointer to this tape, so it must stay in place for as long as the
    // hand-over may call them.
    SessionHandOver::Actions actions()
    {
        SessionHandOver::Actions a;
        a.quit = [this]() { events.append(QStringLiteral("quit")); };
        a.restart = [this](const QStringList &arguments) {
            // The arguments go into the event text: "-another" is recorded as "restart[-another]"
            // and an empty list as "restart[]".
            events.append(QStringLiteral("restart[%1]").arg(arguments.join(QLatin1Char(' '))));
        };
        a.beforeRestart = [this]() { events.append(QStringLiteral("closeServer")); };
        return a;
    }
};

quint16 freePort()
{
    QUdpSocket probe;
    // Port 0 lets the system choose an unused port. The probe closes on return, which frees the
    // number for the test's own sockets.
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

} // namespace

// runningInstanceHandsOver compares absolute log counts, such as one "Application start.", so it
// has to stay the first slot that starts the real program. The slots after it take a count first
// and compare with that.
class StartupHandOverTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(TestEnvironment::isIsolated(), "run through tests/isolated.sh"); }

    void announcementMatches_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<bool>("matches");
        const QByteArray text("ANOTHER_LOGIN");
        // The zero byte is added as a character of its own, since a QByteArray made from a C
        // string would stop at it and lose the rest.
        QTest::newRow("text, zero, token") << text + '\0' + kToken << kToken << true;
        QTest::newRow("composed") << HandOverAnnouncement::compose(kToken) << kToken << true;
        QTest::newRow("text alone") << text << kToken << false;
        QTest::newRow("text and zero") << text + '\0' << kToken << false;
        // The text is compared with case and to its full length, even when the token is right.
        QTest::newRow("lower case") << QByteArray("another_login") + '\0' + kToken << kToken << false;
        QTest::newRow("trailing blank") << QByteArray("ANOTHER_LOGIN ") + '\0' + kToken << kToken << false;
        QTest::newRow("trailing blank, no token") << QByteArray("ANOTHER_LOGIN ") << kToken << false;
        QTest::newRow("other token") << text + '\0' + QByteArray(64, 'b') << kToken << false;
        // The token has to match as a whole: neither 65 characters that begin with it nor its
        // first 63 are enough.
        QTest::newRow("token and more") << text + '\0' + kToken + 'x' << kToken << false;
        QTest::newRow("token cut") << text + '\0' + kToken.left(63) << kToken << false;
        // Byte by byte, an empty token would fit this datagram. It is refused all the same, so an
        // instance that has no token obeys no announcement.
        QTest::newRow("no token of our own") << text + '\0' << QByteArray() << false;
    }

    void announcementMatches()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QByteArray, token);
        QFETCH(bool, matches);
        QCOMPARE(HandOverAnnouncement::matches(datagram, token), matches);
    }

    void olderBuildsReadTheText()
    {
        // The text before the first zero byte is exactly "ANOTHER_LOGIN".
        const QByteArray datagram = HandOverAnnouncement::compose(kToken);
        // Going through constData() cuts the datagram at its first zero, which is how a reader of
        // C strings sees it; the token behind it is not seen.
        QCOMPARE(QByteArray(datagram.constData()), QByteArray("ANOTHER_LOGIN"));
    }

    void tokenMadeOnFirstUse()
    {
        const QString path = PlatformPaths::productFolder() + QStringLiteral("token-test/handover.token");
        // Any file from an earlier run goes first, so that the load below has to make the token
        // itself.
        QFile::remove(path);
        const QByteArray first = HandOverToken::load(path);
        QVERIFY(HandOverToken::isToken(first));
        // Announcer and listener are separate processes that load the same file, so a second load
        // must give the stored token and not a new one.
        QCOMPARE(HandOverToken::load(path), first);
        QCOMPARE(QFileInfo(path).permissions() & 0x0007, QFileDevice::Permissions()); // not for others
        QVERIFY(QFileInfo(path).permissions() & QFileDevice::WriteGroup);
        QVERIFY(HandOverToken::generate() != first);
        // A file that holds no token: no token, the hand-over is off.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a token");
        file.close();
        // The bad file yields an empty token rather than its contents, which is the "no token of
        // our own" row of announcementMatches_data.
        QVERIFY(HandOverToken::load(path).isEmpty());
    }

    void anotherArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("another");
        // The first element stands for the program name. The switch counts with one dash and in
        // lower case; caseAndDashesStartNormally tries the two near misses on the real program.
        QTest::newRow("-another") << QStringList{"Camvox", "-another"} << true;
        QTest::newRow("-Another") << QStringList{"Camvox", "-Another"} << false;
        QTest::newRow("--another") << QStringList{"Camvox", "--another"} << false;
        QTest::newRow("none") << QStringList{"Camvox"} << false;
    }

    void anotherArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, another);
        QCOMPARE(SessionHandOver::isAnotherLogin(arguments), another);
    }

    void noticeLanguage_data()
    {
        // The another-login mode applies the stored language before the notice.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        // With nothing stored the locale is not asked: zh_TW still gives "en".
        QTest::newRow("absent") << QVariant() << "zh_TW" << "en";
        QTest::newRow("0") << QVariant(QStringLiteral("0")) << "uk_UA" << "en";
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << "en_US" << "zh_TW";
        QTest::newRow("2") << QVariant(QStringLiteral("2")) << "en_US" << "uk_UA";
        // Of the stored values, 3 is the one that follows the locale, and a locale other than the
        // two known here falls back to "en".
        QTest::newRow("3, Taiwan locale") << QVariant(QStringLiteral("3")) << "zh_TW" << "zh_TW";
        QTest::newRow("3, Ukrainian locale") << QVariant(QStringLiteral("3")) << "uk_UA" << "uk_UA";
        QTest::newRow("3, other locale") << QVariant(QStringLiteral("3")) << "de_DE" << "en";
    }

    void noticeLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, locale);
        QFETCH(QString, code);
        QCOMPARE(LanguageChoice::code(LanguageChoice::choose(stored, locale)), code);
    }

    void listenerActsOnlyOnTheRightToken()
    {
        const quint16 port = freePort();
        SessionHandOver handOver(port, kToken);
        ActionTape tape;
        handOver.setActions(tape.actions());
        QVERIFY(handOver.listen());
        QUdpSocket sender;
        const QHostAddress loopback(QHostAddress::LocalHost);
        sender.writeDatagram(QByteArray("ANOTHER_LOGIN"), loopback, port);
        sender.writeDatagram(QByteArray("another_login") + '\0' + kToken, loopback, port);
        sender.writeDatagram(QByteArray("ANOTHER_LOGIN ") + '\0' + kToken, loopback, port);
        // Sent last, so that a listener that works has read and dropped the three wrong datagrams
        // before it acts.
        sender.writeDatagram(HandOverAnnouncement::compose(kToken), loopback, port);
        // The wait also runs the event loop, without which the listening socket would not report
        // the datagrams.
        QTRY_VERIFY_WITH_TIMEOUT(!tape.events.isEmpty(), 5000);
        // The order is part of the rule: quit is asked for first, the single-instance server is
        // closed next, and the new process comes last.
        QCOMPARE(tape.events, (QStringList{"quit", "closeServer", "restart[-another]"}));
    }

    void ownAnnouncementComesBeforeTheListener()
    {
        // An instance announces before it binds, so the announcement cannot
        // reach it; a second instance's listener (bound later) hears nothing
        // of the first either.
        const quint16 port = freePort();
        SessionHandOver handOver(port, kToken);
        ActionTape tape;
        handOver.setActions(tape.actions());
        // Nothing is bound to the port yet, so this datagram is lost. Announcing after listen()
        // would let the instance hear itself.
        handOver.announce();
        QVERIFY(handOver.listen());
        SessionHandOver later(port, kToken);
        later.announce();
        QTRY_VERIFY_WITH_TIMEOUT(!tape.events.isEmpty(), 5000); // the later one is heard
        // Had the first announcement also arrived, there would be a second "quit" on the tape.
        QCOMPARE(tape.events.count(QStringLiteral("quit")), 1);
    }

    void closingTheNoticeAnnouncesAndRestarts_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("OK") << true;
        QTest::newRow("window close") << false;
    }

    void closingTheNoticeAnnouncesAndRestarts()
    {
        QFETCH(bool, byButton);
        const quint16 port = freePort();
        QUdpSocket otherInstance;
        // Plays the running instance. handOver does not listen in this test, so the announcement
        // can be read from this socket.
        QVERIFY(otherInstance.bind(QHostAddress(QHostAddress::LocalHost), port, QAbstractSocket::ShareAddress));
        SessionHandOver handOver(port, kToken);
        ActionTape tape;
        handOver.setActions(tape.actions());
        AnotherLoginDialog notice;
        // A direct connection runs the handler inside the signal, so the tape is already complete
        // when click() or close() returns.
        connect(&notice, &AnotherLoginDialog::emitAnotherLoginOk, &handOver, &SessionHandOver::handleAnotherLoginOk,
                Qt::DirectConnection);
        notice.updateString();
        QCOMPARE(notice.messageText(), QStringLiteral("Another user login detected, please click OK to re-login."));
        notice.show();
        if (byButton)
            notice.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        else
            notice.close();
        // Restarting without arguments gives a normal start, whereas the listener's restart passes
        // "-another".
        QCOMPARE(tape.events, (QStringList{"quit", "closeServer", "restart[]"}));
        QTRY_VERIFY_WITH_TIMEOUT(otherInstance.hasPendingDatagrams(), 5000);
        QCOMPARE(otherInstance.receiveDatagram().data(), HandOverAnnouncement::compose(kToken));
    }

    void runningInstanceHandsOver()
    {
        CamvoxRun run;
        QVERIFY(run.isReady());
        QProcess *first = run.start();
        QVERIFY(CamvoxRun::waitForLog(kStarted, 1, kStartMs));
        QVERIFY(run.waitForHelperLines(1, kStartMs));
        QVERIFY(run.handOverPortTaken()); // it listens
        // A second stand-in of the helper, not started by Camvox.
        QProcess decoy;
        QProcessEnvironment decoyEnvironment = QProcessEnvironment::systemEnvironment();
        // Both helpers append to the same record file; the process id in each line tells them
        // apart.
        decoyEnvironment.insert(QStringLiteral("CAMVOX_TEST_HELPER_RECORD"), run.helperRecordFile());
        decoy.setProcessEnvironment(decoyEnvironment);
        decoy.start(run.helperProgram(), QStringList());
        // Its state reads Running only once the start has been taken in.
        QVERIFY(decoy.waitForStarted(kStartMs));
        QVERIFY(run.waitForHelperLines(2, kStartMs));
        // The decoy was started after the first line had been seen, so that line belongs to
        // Camvox's own helper.
        const QString helperStart = run.helperLines().first();
        QVERIFY(helperStart.startsWith(QLatin1String("start ")));
        // Drops the six characters of "start ": "start 4711" leaves "4711".
        const QString helperId = helperStart.mid(6);

        QFile record(CamvoxRun::crashRecord());
        // An empty crash record is planted while Camvox runs; its absence after the exit shows
        // that the program removed it.
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.close();
        // The program under test knows its stored token, not kToken, so the datagrams below are
        // built from this one.
        const QByteArray token = CamvoxRun::storedToken();
        QVERIFY(HandOverToken::isToken(token));
        run.sendDatagram(QByteArray("ANOTHER_LOGIN"));
        run.sendDatagram(QByteArray("another_login") + '\0' + token);
        run.sendDatagram(QByteArray("ANOTHER_LOGIN ") + '\0' + token);
        run.sendDatagram(HandOverAnnouncement::compose(token));

        QCOMPARE(CamvoxRun::waitForExit(first, kStartMs), 0);
        QCOMPARE(CamvoxRun::logCount(kHandOver), 1); // the three before it were ignored
        QVERIFY(!QFileInfo::exists(CamvoxRun::crashRecord())); // a clean end
        QVERIFY(run.waitForHelperLines(3, kStartMs));
        QCOMPARE(run.helperLines().at(2), QStringLiteral("end ") + helperId); // its own helper alone
        QCOMPARE(decoy.state(), QProcess::Running);
        decoy.terminate();
        QVERIFY(decoy.waitForFinished(10000));

        // One "-another" instance took over: it shows only the notice.
        QVERIFY(CamvoxRun::waitForLog(kNoticeShown, 1, kStartMs));
        // Entry 0 is the instance started above and entry 1 the one the hand-over launched. That
        // one is no child of this test, so it is checked by its id.
        QCOMPARE(run.restartIds().size(), 2);
        QVERIFY(CamvoxRun::isAlive(run.restartIds().at(1)));
        QCOMPARE(CamvoxRun::logCount(kStarted), 1);
    }

    void anotherLoginShowsOnlyTheNotice()
    {
        FakeShureDevice microphone;
        QVERIFY(microphone.listen());
        CamvoxRun run;
        QVERIFY(run.isReady());
        // Has to be set before the start, as a process gets its environment when it is launched.
        // Any attempt to reach the microphone then ends at the fake device and is counted.
        run.setVariable(QStringLiteral("CAMVOX_MIC_PORTS"), QStringLiteral("Shure=%1").arg(microphone.port()));
        const int shown = CamvoxRun::logCount(kNoticeShown);
        QProcess *another = run.start({QStringLiteral("-another")});
        QVERIFY(CamvoxRun::waitForLog(kNoticeShown, shown + 1, kStartMs));
        QCOMPARE(another->state(), QProcess::Running);
        // Asked once the notice is up, so a free port means that this mode has not opened the
        // listener.
        QVERIFY(!run.handOverPortTaken()); // no listener
        QVERIFY(run.helperLines().isEmpty()); // no helper
        QCOMPARE(microphone.connectionCount(), 0);
        QVERIFY(!CamvoxRun::logText().contains(QStringLiteral("initGroups")));
    }

    void caseAndDashesStartNormally_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("-Another") << QStringLiteral("-Another");
        QTest::newRow("--another") << QStringLiteral("--another");
    }

    void caseAndDashesStartNormally()
    {
        QFETCH(QString, argument);
        CamvoxRun run;
        QVERIFY(run.isReady());
        const int started = CamvoxRun::logCount(kStarted);
        const int shown = CamvoxRun::logCount(kNoticeShown);
        QProcess *process = run.start({argument});
        QVERIFY(CamvoxRun::waitForLog(kStarted, started + 1, kStartMs));
        QCOMPARE(process->state(), QProcess::Running);
        QCOMPARE(CamvoxRun::logCount(kNoticeShown), shown);
    }
};

// AnotherLoginDialog is a widget, so this test needs an application object with a GUI.
QTEST_MAIN(StartupHandOverTest)
#include "tst_startup_handover.moc"
