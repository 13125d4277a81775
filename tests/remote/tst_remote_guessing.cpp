// What an outsider without the password can make the remote-control server
// do, on 127.0.0.0/8 with short configured times: a flood of requests is
// logged within its address's budget and summarised ("N more lines from
// ADDRESS"), the rest of the log stays open to other addresses; the budget
// and the login throttle by themselves (a clock moved by hand); guessing is
// slowed per address (requests held before their check, one check at a
// time) while another address with the right password is answered at once;
// a held request leaves its thread and its handler free for others.
#include "MicLogCapture.h"
#include "RemoteTestSupport.h"
#include "TestEnvironment.h"
#include "remote/HttpConnectionHandlerPool.h"
#include "remote/LoginController.h"
#include "remote/LoginThrottle.h"
#include "remote/PeerLogLimiter.h"
#include "remote/RequestMapper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <vector>

using namespace RemoteTestSupport;
using tideweb::HttpServerConfig;
using tideweb::PeerLogLimiter;

namespace {

const QString kPassword = QStringLiteral("Right4pw");
const QHostAddress kGuesser(QStringLiteral("127.0.0.1"));
const QHostAddress kOwner(QStringLiteral("127.0.0.2"));

QByteArray basic(const QString &password, const QByteArray &target = "/?request=queryPauseStatus")
{
    return "GET " + target + " HTTP/1.1\r\nAuthorization: Basic " + ("raviz:" + password.toUtf8()).toBase64()
           + "\r\n\r\n";
}

// Replies a keep-alive client has received in full: refusals end with the
// refusal's last chunk, answers of queryPauseStatus with their line.
int refusals(const Client &client)
{
    return client.received.count("</body></html>\r\n0\r\n\r\n");
}
int answers(const Client &client)
{
    return client.received.count(" isPaused=");
}

// The sum of N over the lines "N more lines from <address>".
int summarised(const QString &address)
{
    int sum = 0;
    const QRegularExpression summary(QStringLiteral("^(\\d+) more lines from %1$").arg(QRegularExpression::escape(address)));
    for (const QString &text : MicLogCapture::instance().texts()) {
        const QRegularExpressionMatch match = summary.match(text);
        if (match.hasMatch())
            sum += match.captured(1).toInt();
    }
    return sum;
}

} // namespace

class GuessingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void budgetWithClock();
    void throttleWithClock_data();
    void throttleWithClock();
    void floodIsSummarised();
    void guessingIsSlowed();
    void rawGuessingIsSlowed();
    void heldRequestsCanBeTakenOver();

private:
    std::unique_ptr<RequestMapper> api(qint64 firstDelayMs, qint64 maxDelayMs);
};

void GuessingTest::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    QCoreApplication::setOrganizationName(QStringLiteral("CamvoxTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_remote_guessing"));
    MicLogCapture::instance();
}

void GuessingTest::init()
{
    MicLogCapture::instance().clear();
}

// Every line written: these cases look at which lines there are.
static HttpServerConfig unlimitedLog()
{
    HttpServerConfig config;
    config.logLimits.perPeer = 100000;
    config.logLimits.allPeers = 100000;
    return config;
}

std::unique_ptr<RequestMapper> GuessingTest::api(qint64 firstDelayMs, qint64 maxDelayMs)
{
    auto mapper = std::make_unique<RequestMapper>(nullptr, QMap<QString, QString>{{QStringLiteral("raviz"), kPassword}});
    LoginThrottle::Figures figures;
    figures.firstDelayMs = firstDelayMs;
    figures.maxDelayMs = maxDelayMs;
    mapper->loginController()->setThrottleFigures(figures);
    return mapper;
}

void GuessingTest::budgetWithClock()
{
    qint64 now = 1000;
    PeerLogLimiter::Figures figures;
    figures.perPeer = 3;
    figures.allPeers = 5;
    figures.summarisedPeers = 1;
    PeerLogLimiter limiter(figures, [&now] { return now; });
    int written = 0;
    for (int i = 0; i < 10; ++i)
        written += limiter.admit(QStringLiteral("10.0.0.1")) ? 1 : 0;
    QCOMPARE(written, 3);
    QVERIFY(limiter.admit(QStringLiteral("10.0.0.2")));
    QVERIFY(limiter.admit(QStringLiteral("10.0.0.2")));
    QVERIFY(!limiter.admit(QStringLiteral("10.0.0.3"))); // five in all
    now += 999;
    limiter.flush();
    QCOMPARE(summarised(QStringLiteral("10.0.0.1")), 0); // the window has not ended
    now += 1;
    limiter.flush();
    QCOMPARE(MicLogCapture::instance().texts(),
             QStringList({QStringLiteral("7 more lines from 10.0.0.1"), QStringLiteral("1 more lines from other addresses")}));
    // A new window: the budget is back, and nothing more is summarised.
    QVERIFY(limiter.admit(QStringLiteral("10.0.0.1")));
    now += 5000;
    limiter.flush();
    QCOMPARE(MicLogCapture::instance().texts().size(), 2);
    QCOMPARE(PeerLogLimiter::addressText(QHostAddress(QStringLiteral("::ffff:192.0.2.7"))), QStringLiteral("192.0.2.7"));
}

void GuessingTest::throttleWithClock_data()
{
    // Each row: an event per step ('f' failure, 's' success, 'h' a request
    // asks to be checked), the ms the clock moves before it, and the hold
    // each 'h' is given.
    QTest::addColumn<QString>("events");
    QTest::addColumn<QList<int>>("advance");
    QTest::addColumn<QList<int>>("holds");
    QTest::newRow("five failures are free, the sixth holds the next check")
        << QStringLiteral("fffffhfh") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << QList<int>{0, 1000};
    QTest::newRow("the hold doubles and stops at the cap")
        << QStringLiteral("ffffffhfhfhfhfhfh") << QList<int>{0, 0, 0, 0, 0, 0, 0, 1000, 0, 2000, 0, 4000, 0, 8000, 0, 16000, 0}
        << QList<int>{1000, 2000, 4000, 8000, 16000, 16000};
    QTest::newRow("one check at a time")
        << QStringLiteral("ffffffhhh") << QList<int>{0, 0, 0, 0, 0, 0, 1000, 0, 0} << QList<int>{0, 1000, 1000};
    QTest::newRow("failures age out after a minute")
        << QStringLiteral("ffffffhh") << QList<int>{0, 0, 0, 0, 0, 0, 0, 60000} << QList<int>{1000, 0};
    QTest::newRow("a right password clears the record")
        << QStringLiteral("ffffffshh") << QList<int>{0, 0, 0, 0, 0, 0, 1000, 0, 0} << QList<int>{0, 0};
}

void GuessingTest::throttleWithClock()
{
    QFETCH(QString, events);
    QFETCH(QList<int>, advance);
    QFETCH(QList<int>, holds);
    qint64 now = 5000;
    LoginThrottle throttle(LoginThrottle::Figures(), [&now] { return now; });
    const QString peer = QStringLiteral("10.0.0.9");
    QList<int> given;
    for (int i = 0; i < events.size(); ++i) {
        now += advance.value(i);
        if (events.at(i) == QLatin1Char('f'))
            throttle.failed(peer);
        else if (events.at(i) == QLatin1Char('s'))
            throttle.succeeded(peer);
        else
            given << int(throttle.holdTime(peer));
        // Another address is never held.
        QCOMPARE(throttle.holdTime(QStringLiteral("10.0.0.10")), qint64(0));
    }
    QCOMPARE(given, holds);
}

void GuessingTest::floodIsSummarised()
{
    ScriptedHandler handler;
    HttpServerConfig config;
    config.cleanupIntervalMs = 50;
    config.logLimits.windowMs = 300;
    auto listener = listen(&handler, config);
    QVERIFY(listener);
    QElapsedTimer elapsed;
    elapsed.start();
    const QList<QHostAddress> flooders = {QHostAddress(QStringLiteral("127.0.0.1")),
                                          QHostAddress(QStringLiteral("127.0.0.3"))};
    const int requests = 400;
    std::vector<Client> clients(flooders.size());
    QByteArray flood;
    for (int i = 0; i < requests; ++i)
        flood += "GET /flood HTTP/1.1\r\n\r\n";
    for (int i = 0; i < flooders.size(); ++i) {
        QVERIFY(clients[i].open(listener->serverPort(), flooders.at(i)));
        clients[i].send(flood);
    }
    for (Client &client : clients)
        QVERIFY(QTest::qWaitFor([&client] { client.take(); return client.received.count("ok:/flood") == requests; }, 20000));
    // One request from a quiet address is still logged.
    Client quiet;
    QVERIFY(quiet.open(listener->serverPort(), QHostAddress(QStringLiteral("127.0.0.4"))));
    quiet.send("GET /quiet HTTP/1.1\r\n\r\n");
    QVERIFY(quiet.waitFor(9));
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("HttpRequest: from:127.0.0.4 Data:GET /quiet HTTP/1.1")));

    // Every line a flooder caused (its connection and its request lines) is
    // written or counted in a summary, once its window has ended.
    QVERIFY2(QTest::qWaitFor([&] {
        int accounted = 0;
        for (const QHostAddress &address : flooders) {
            const QString text = address.toString();
            accounted += MicLogCapture::instance().count(QStringLiteral("HttpRequest: from:%1 ").arg(text)) + summarised(text);
        }
        // Both connections' lines count too: written (three "New
        // connection" lines with the quiet one) or summarised.
        accounted += MicLogCapture::instance().count(QStringLiteral("HttpListener: New connection")) - 1;
        return accounted == 2 * (requests + 1);
    }, 5000), qPrintable(MicLogCapture::instance().texts().filter(QStringLiteral("more lines")).join('\n')));
    for (const QHostAddress &address : flooders)
        QVERIFY(summarised(address.toString()) > 0);
    const int windows = int(elapsed.elapsed() / config.logLimits.windowMs) + 1;
    for (const QHostAddress &address : flooders) {
        const int written = MicLogCapture::instance().count(QStringLiteral("HttpRequest: from:%1 ").arg(address.toString()));
        QVERIFY2(written <= windows * config.logLimits.perPeer, qPrintable(QString::number(written)));
    }
}

void GuessingTest::guessingIsSlowed()
{
    auto mapper = api(400, 800);
    auto listener = listen(mapper.get(), unlimitedLog());
    QVERIFY(listener);
    Client guesser;
    QVERIFY(guesser.open(listener->serverPort(), kGuesser));
    for (int i = 1; i <= 6; ++i) {
        guesser.send(basic(QStringLiteral("wrong%1").arg(i)));
        QVERIFY(QTest::qWaitFor([&] { guesser.take(); return refusals(guesser) == i; }, 20000));
    }
    // The seventh guess is held; the owner, at another address, is not.
    QElapsedTimer held;
    held.start();
    guesser.send(basic(QStringLiteral("wrong7")));
    Client owner;
    QVERIFY(owner.open(listener->serverPort(), kOwner));
    owner.send(basic(kPassword));
    QVERIFY(QTest::qWaitFor([&] { owner.take(); return answers(owner) == 1; }, 20000));
    guesser.take();
    QCOMPARE(refusals(guesser), 6);
    QVERIFY(QTest::qWaitFor([&] { guesser.take(); return refusals(guesser) == 7; }, 20000));
    QVERIFY2(held.elapsed() >= 380, qPrintable(QString::number(held.elapsed())));

    // Then the hold doubles (to the cap), also for the right password.
    held.restart();
    guesser.send(basic(kPassword));
    QVERIFY(QTest::qWaitFor([&] { guesser.take(); return answers(guesser) == 1; }, 20000));
    QVERIFY2(held.elapsed() >= 780, qPrintable(QString::number(held.elapsed())));
    // The right password cleared the address's record.
    held.restart();
    guesser.send(basic(QStringLiteral("wrong8")));
    QVERIFY(QTest::qWaitFor([&] { guesser.take(); return refusals(guesser) == 8; }, 20000));
    QVERIFY2(held.elapsed() < 380, qPrintable(QString::number(held.elapsed())));

    // Each failure is in the log, with its address and count, without a
    // password.
    MicLogCapture &log = MicLogCapture::instance();
    QVERIFY2(log.contains(QStringLiteral("LoginController: Fail to login request from raviz, peer=127.0.0.1, "
                                         "failures=6 within 60 s, next check after 400 ms")),
             qPrintable(log.dump()));
    QVERIFY(log.contains(QStringLiteral("failures=7 within 60 s, next check after 800 ms")));
    QVERIFY(log.contains(QStringLiteral("LoginController: Fail to login request from raviz, peer=127.0.0.1, failures=1 within 60 s")));
    QVERIFY(!log.dump().contains(QStringLiteral("wrong")));
    QVERIFY(!log.dump().contains(kPassword));
}

void GuessingTest::rawGuessingIsSlowed()
{
    auto mapper = api(400, 800);
    auto listener = listen(mapper.get(), unlimitedLog());
    QVERIFY(listener);
    // A raw line with a wrong password loses its connection: a guesser
    // comes back on a new one each time, and is held all the same.
    QElapsedTimer elapsed;
    for (int i = 1; i <= 7; ++i) {
        elapsed.restart();
        Client guesser;
        QVERIFY(guesser.open(listener->serverPort(), kGuesser));
        guesser.send("BRENA:wrong" + QByteArray::number(i) + ":request=pause\r\n");
        QVERIFY(guesser.waitClosed());
        QCOMPARE(guesser.received, QByteArray());
    }
    QVERIFY2(elapsed.elapsed() >= 380, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("Fail to login brenaCommand request from :")), 7);
}

void GuessingTest::heldRequestsCanBeTakenOver()
{
    auto mapper = api(60000, 60000); // held for good in this case
    HttpServerConfig config = unlimitedLog();
    config.maxHandlers = 2;
    auto listener = listen(mapper.get(), config);
    QVERIFY(listener);
    Client guesser;
    QVERIFY(guesser.open(listener->serverPort(), kGuesser));
    for (int i = 1; i <= 6; ++i) {
        guesser.send(basic(QStringLiteral("wrong%1").arg(i)));
        QVERIFY(QTest::qWaitFor([&] { guesser.take(); return refusals(guesser) == i; }, 20000));
    }
    guesser.send(basic(QStringLiteral("wrong7")));
    Client second;
    QVERIFY(second.open(listener->serverPort(), kGuesser));
    second.send(basic(QStringLiteral("wrong8")));
    // Both handlers hold a request; their threads are free, and the owner
    // takes one of them over.
    QVERIFY(QTest::qWaitFor([&] { return listener->getPool()->waitingCount() == 2; }, 20000));
    Client owner;
    QVERIFY(owner.open(listener->serverPort(), kOwner));
    owner.send(basic(kPassword));
    QVERIFY(QTest::qWaitFor([&] { owner.take(); return answers(owner) == 1; }, 20000));
    QVERIFY(guesser.waitClosed());
    QCOMPARE(refusals(guesser), 6);
    listener->close();
}

QTEST_GUILESS_MAIN(GuessingTest)
#include "tst_remote_guessing.moc"
