// The multicast receiver on the loopback interface: joins and senders are
// pinned to "lo"; a second sender uses 127.0.0.2.

#include "MicLogCapture.h"
#include "mic/MulticastReceiver.h"

#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

namespace {

// The first interface flagged as loopback wins. With none, the result is a default-constructed,
// invalid interface rather than an error, which is why initTestCase() checks isValid() before any
// test relies on it.
QNetworkInterface loopback()
{
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : all) {
        if (iface.flags() & QNetworkInterface::IsLoopBack)
            return iface;
    }
    return QNetworkInterface();
}

QList<QNetworkInterface> loopbackOnly()
{
    return {loopback()};
}

// Binding to port 0 makes the system pick an unused port. The probe closes when it leaves scope,
// so the number is released again before the receiver binds it.
quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

// A sender on a loopback address whose multicast leaves through "lo".
class Sender
{
public:
    explicit Sender(const QString &address)
    {
        // The bound address becomes the source address the receiver sees, which is what its sender
        // check works on. The bind has to come first, because Qt sets the multicast interface only
        // on a bound socket.
        socket.bind(QHostAddress(address), 0);
        socket.setMulticastInterface(loopback());
    }
    void send(const QByteArray &bytes, const QString &group, quint16 port)
    {
        // QVERIFY leaves only the function it stands in: a failed send marks the test as failed,
        // but the calling test runs on to its next check.
        QVERIFY(socket.writeDatagram(bytes, QHostAddress(group), port) == bytes.size());
    }

private:
    QUdpSocket socket;
};

} // namespace

class TestMulticastReceiver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void productionRuleSkipsLoopback();
    void datagramsInOrderCutAtNul();
    void foreignSenderDropped();
    void restartJoinsOnlyNewGroup();
    void secondStartKeepsOneSocket();
    void announcedGroupIgnored_data();
    void announcedGroupIgnored();
    void noInterfaceJoinsNothing();
    void stopWithoutStart();
};

void TestMulticastReceiver::initTestCase()
{
    // Stops the run early where no loopback interface exists, as the joins and senders below
    // depend on it.
    QVERIFY(loopback().isValid());
}

void TestMulticastReceiver::productionRuleSkipsLoopback()
{
    // An empty list passes too, so a machine without a multicast network does not fail here. As
    // loopback is excluded from this list, the other tests have to bring their own interface
    // source.
    const auto interfaces = MulticastReceiver::productionInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        QVERIFY(!(iface.flags() & QNetworkInterface::IsLoopBack));
        QVERIFY(iface.flags() & QNetworkInterface::CanMulticast);
        QVERIFY(iface.flags() & QNetworkInterface::IsRunning);
    }
}

void TestMulticastReceiver::datagramsInOrderCutAtNul()
{
    MulticastReceiver receiver;
    // The source must be in place before start(), which joins the group on the interfaces it
    // returns. One interface gives a joined count of 1.
    receiver.setInterfaceSource(&loopbackOnly);
    const quint16 port = freePort();
    QVERIFY(receiver.start(QStringLiteral("239.255.41.1"), port, QStringLiteral("127.0.0.1"), 17300));
    QCOMPARE(receiver.joinedCount(), 1);
    QSignalSpy spy(&receiver, &MulticastReceiver::emitDatagramReceived);
    Sender sender(QStringLiteral("127.0.0.1"));
    // The explicit length keeps the bytes behind the NUL: 5 for "first", 1 for the NUL and 4 for
    // "tail" make 10. Without it the array would end at "first" and the cut would go untested.
    sender.send(QByteArray("first\0tail", 10), QStringLiteral("239.255.41.1"), port);
    sender.send("second", QStringLiteral("239.255.41.1"), port);
    // A carriage return is no end mark: this text has to arrive whole, unlike the one with the
    // NUL.
    sender.send("third\rline", QStringLiteral("239.255.41.1"), port);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, 5000);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("first"));
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("second"));
    QCOMPARE(spy.at(2).at(0).toString(), QStringLiteral("third\rline"));
}

void TestMulticastReceiver::foreignSenderDropped()
{
    MulticastReceiver receiver;
    receiver.setInterfaceSource(&loopbackOnly);
    const quint16 port = freePort();
    QVERIFY(receiver.start(QStringLiteral("239.255.41.2"), port, QStringLiteral("127.0.0.1"), 17300));
    QSignalSpy spy(&receiver, &MulticastReceiver::emitDatagramReceived);
    // Both senders use the same group, port and interface, so the source address alone decides
    // which datagram gets through.
    Sender foreign(QStringLiteral("127.0.0.2"));
    Sender own(QStringLiteral("127.0.0.1"));
    foreign.send("foreign", QStringLiteral("239.255.41.2"), port);
    own.send("own", QStringLiteral("239.255.41.2"), port);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
    // The own datagram was sent after the foreign one: once it is in, the
    // foreign one has been read and dropped.
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("own"));
}

// Both starts use the same port, so only the group membership can tell the two datagrams apart. A
// membership left over from the first start would let "old group" in.
void TestMulticastReceiver::restartJoinsOnlyNewGroup()
{
    MulticastReceiver receiver;
    receiver.setInterfaceSource(&loopbackOnly);
    const quint16 port = freePort();
    QVERIFY(receiver.start(QStringLiteral("239.255.41.3"), port, QStringLiteral("127.0.0.1"), 17300));
    receiver.stop();
    QVERIFY(!receiver.isReceiving());
    QVERIFY(receiver.start(QStringLiteral("239.255.41.4"), port, QStringLiteral("127.0.0.1"), 17300));
    QCOMPARE(receiver.groupAddress(), QHostAddress(QStringLiteral("239.255.41.4")));
    QSignalSpy spy(&receiver, &MulticastReceiver::emitDatagramReceived);
    Sender sender(QStringLiteral("127.0.0.1"));
    sender.send("old group", QStringLiteral("239.255.41.3"), port);
    // Sent last on purpose: had the old group still been joined, its datagram would have been
    // reported first and the text check on entry 0 would fail.
    sender.send("new group", QStringLiteral("239.255.41.4"), port);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("new group"));
}

void TestMulticastReceiver::secondStartKeepsOneSocket()
{
    MulticastReceiver receiver;
    receiver.setInterfaceSource(&loopbackOnly);
    const quint16 port = freePort();
    QVERIFY(receiver.start(QStringLiteral("239.255.41.5"), port, QStringLiteral("127.0.0.1"), 17300));
    // Starting again without stop() must succeed and leave a single socket with a single
    // membership.
    QVERIFY(receiver.start(QStringLiteral("239.255.41.5"), port, QStringLiteral("127.0.0.1"), 17300));
    // Runs pending deleteLater() calls at once. A replaced socket still waiting for its deletion
    // would otherwise be counted as a child of the receiver.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(receiver.findChildren<QUdpSocket *>().size(), 1);
    QCOMPARE(receiver.joinedCount(), 1);
    QSignalSpy spy(&receiver, &MulticastReceiver::emitDatagramReceived);
    Sender sender(QStringLiteral("127.0.0.1"));
    sender.send("once", QStringLiteral("239.255.41.5"), port);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
    // The second text exposes double delivery: with two live sockets, entry 1 would be another
    // "once" instead of "twice".
    sender.send("twice", QStringLiteral("239.255.41.5"), port);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 5000);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("twice"));
}

void TestMulticastReceiver::announcedGroupIgnored_data()
{
    QTest::addColumn<QString>("group");
    // The port column is an int so that out-of-range values reach start() unchanged. As quint16,
    // 65536 would wrap to 0 and -1 to 65535, a valid port.
    QTest::addColumn<int>("port");
    QTest::newRow("no address") << QStringLiteral("not-an-address") << 17000;
    QTest::newRow("IPv6") << QStringLiteral("ff02::1") << 17000;
    QTest::newRow("empty") << QString() << 17000;
    QTest::newRow("port 0") << QStringLiteral("239.255.41.6") << 0;
    QTest::newRow("port 65536") << QStringLiteral("239.255.41.6") << 65536;
    QTest::newRow("negative port") << QStringLiteral("239.255.41.6") << -1;
}

// A refused start has three visible effects: start() returns false, the receiver is not receiving,
// and one log line names the reason. The capture is created first so that it exists when the line
// is written.
void TestMulticastReceiver::announcedGroupIgnored()
{
    QFETCH(QString, group);
    QFETCH(int, port);
    MicLogCapture capture;
    MulticastReceiver receiver;
    receiver.setInterfaceSource(&loopbackOnly);
    QVERIFY(!receiver.start(group, port, QStringLiteral("127.0.0.1"), 17300));
    QVERIFY(!receiver.isReceiving());
    QCOMPARE(capture.count(QStringLiteral("announced group ignored")), 1);
}

// Having no interface is not an error: start() succeeds and the receiver counts as receiving, with
// zero joins. It must still hear nothing, even while another receiver on the same port has joined
// the group.
void TestMulticastReceiver::noInterfaceJoinsNothing()
{
    MulticastReceiver receiver;
    receiver.setInterfaceSource([]() { return QList<QNetworkInterface>(); });
    const quint16 port = freePort();
    QVERIFY(receiver.start(QStringLiteral("239.255.41.7"), port, QStringLiteral("127.0.0.1"), 17300));
    QVERIFY(receiver.isReceiving());
    QCOMPARE(receiver.joinedCount(), 0);
    // A joined watcher proves the datagram went out on "lo".
    MulticastReceiver watcher;
    watcher.setInterfaceSource(&loopbackOnly);
    QVERIFY(watcher.start(QStringLiteral("239.255.41.7"), port, QStringLiteral("127.0.0.1"), 17300));
    QSignalSpy spy(&receiver, &MulticastReceiver::emitDatagramReceived);
    QSignalSpy watched(&watcher, &MulticastReceiver::emitDatagramReceived);
    Sender sender(QStringLiteral("127.0.0.1"));
    sender.send("unheard", QStringLiteral("239.255.41.7"), port);
    QTRY_COMPARE_WITH_TIMEOUT(watched.count(), 1, 5000);
    // The watcher may be served before the receiver. One more pass through the event loop lets a
    // datagram pending there be reported before the count is compared with 0.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
}

// Calling stop() on a receiver that never started must be harmless and leave it not receiving.
void TestMulticastReceiver::stopWithoutStart()
{
    MulticastReceiver receiver;
    receiver.stop();
    QVERIFY(!receiver.isReceiving());
}

QTEST_GUILESS_MAIN(TestMulticastReceiver)
#include "tst_audiotechnica_multicast.moc"
