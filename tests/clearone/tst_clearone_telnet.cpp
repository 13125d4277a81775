// The telnet client at byte level: line ends, IAC escaping, the options it
// accepts and refuses, terminal type, negotiation across reads, binary mode
// on the sending side, and a fresh negotiation per connection.

#include "ClearoneTestSupport.h"
#include "mic/QTelnet.h"

#include <QSignalSpy>
#include <QtTest>

using ClearoneTest::TelnetPair;

namespace {

// Takes ints because the byte values go up to 255, which a signed char cannot hold; the cast keeps
// the bit pattern, so 255 goes out as 0xFF. Appending one byte at a time also keeps zeros, where a
// plain string literal would end at the first one.
QByteArray b(std::initializer_list<int> list)
{
    QByteArray bytes;
    for (int v : list)
        bytes.append(static_cast<char>(v));
    return bytes;
}

const int IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;

// The whole answer to a terminal type request: subnegotiation of option 24, a 0 marking "this is
// my type", the name, then IAC SE.
QByteArray terminalTypeReply()
{
    return b({IAC, SB, 24, 0}) + QByteArray("PelonkaTerminal") + b({IAC, SE});
}

} // namespace

// Each test opens its own connection, writes raw bytes from the server end and checks what the
// client delivers and answers. The expectations rely on clientOutput() handing over only the bytes
// that came since its last call, so a step that already checked a reply does not see it again in
// the next one.
class TestQTelnet : public QObject
{
    Q_OBJECT

private slots:
    void receive_data();
    void receive();
    void negotiationSplitAcrossReads();
    void echoNegotiation_data();
    void echoNegotiation();
    void endOfRecord();
    void largeInputComesInChunks();
    void send_data();
    void send();
    void sendWhileNotConnectedWritesNothing();
    void connectToHostWhileConnectedDoesNothing();
    void reconnectForgetsNegotiation();
    void peerInfoNamesAddressAndPort();
};

// Each entry of "writes" is sent on its own, so a row can cut a sequence at a chosen byte. "data"
// is the decoded text of the whole row and "reply" all that the client sent back.
void TestQTelnet::receive_data()
{
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("reply");

    using L = QList<QByteArray>;
    // CR and LF count as one line end only in pairs, in any combination. The first of them is held
    // until the next byte: in "a\r\rb" the second CR completes the pair and gives one LF, while in
    // "a\rb" the b shows that the CR stood alone, and it is dropped.
    QTest::newRow("CR LF gives one LF") << L{QByteArray("OK\r\n")} << QByteArray("OK\n") << QByteArray();
    QTest::newRow("LF CR gives one LF") << L{QByteArray("a\n\rb")} << QByteArray("a\nb") << QByteArray();
    QTest::newRow("CR CR gives one LF") << L{QByteArray("a\r\rb")} << QByteArray("a\nb") << QByteArray();
    QTest::newRow("LF LF gives one LF") << L{QByteArray("a\n\nb")} << QByteArray("a\nb") << QByteArray();
    QTest::newRow("lone CR dropped") << L{QByteArray("a\rb")} << QByteArray("ab") << QByteArray();
    QTest::newRow("lone LF dropped") << L{QByteArray("a\nb")} << QByteArray("ab") << QByteArray();
    QTest::newRow("CR NUL gives NUL") << L{QByteArray("a\r", 2) + b({0}) + "b"} << (QByteArray("a") + b({0}) + "b")
                                      << QByteArray();
    // The held CR must survive the end of a read, or the LF opening the next one would count as a
    // lone LF and vanish.
    QTest::newRow("CR LF across reads") << L{QByteArray("OK\r"), QByteArray("\nX")} << QByteArray("OK\nX")
                                        << QByteArray();
    QTest::newRow("IAC IAC is 255") << L{QByteArray("a") + b({IAC, IAC}) + "b"} << (QByteArray("a") + b({255}) + "b")
                                    << QByteArray();
    QTest::newRow("IAC NOP dropped") << L{QByteArray("a") + b({IAC, 241}) + "b"} << QByteArray("ab") << QByteArray();
    // The held CR is given up as soon as an IAC follows, so only the escaped 255 comes after the
    // a.
    QTest::newRow("IAC after CR drops the CR") << L{QByteArray("a\r") + b({IAC, IAC})} << (QByteArray("a") + b({255}))
                                               << QByteArray();
    // A WILL is answered with DO or DONT, and a DO with WILL or WONT. What is accepted depends on
    // the direction: the peer may turn on 25 but not 24, and the client turns on 24 but not 25.
    QTest::newRow("WILL 3 refused") << L{b({IAC, WILL, 3})} << QByteArray() << b({IAC, DONT, 3});
    QTest::newRow("DO 3 refused") << L{b({IAC, DO, 3})} << QByteArray() << b({IAC, WONT, 3});
    QTest::newRow("WILL 0 accepted") << L{b({IAC, WILL, 0})} << QByteArray() << b({IAC, DO, 0});
    QTest::newRow("WILL 2 accepted") << L{b({IAC, WILL, 2})} << QByteArray() << b({IAC, DO, 2});
    QTest::newRow("WILL 25 accepted") << L{b({IAC, WILL, 25})} << QByteArray() << b({IAC, DO, 25});
    QTest::newRow("WILL 24 refused") << L{b({IAC, WILL, 24})} << QByteArray() << b({IAC, DONT, 24});
    QTest::newRow("DO 0 accepted") << L{b({IAC, DO, 0})} << QByteArray() << b({IAC, WILL, 0});
    QTest::newRow("DO 2 accepted") << L{b({IAC, DO, 2})} << QByteArray() << b({IAC, WILL, 2});
    QTest::newRow("DO 24 once") << L{b({IAC, DO, 24})} << QByteArray() << b({IAC, WILL, 24});
    // An option already agreed gets no second answer. Without this rule two ends that confirm each
    // other's confirmations could go on for ever.
    QTest::newRow("DO 24 twice answered once") << L{b({IAC, DO, 24, IAC, DO, 24})} << QByteArray()
                                               << b({IAC, WILL, 24});
    QTest::newRow("DO 25 refused") << L{b({IAC, DO, 25})} << QByteArray() << b({IAC, WONT, 25});
    // Option 31 is the exception to the rule above: each DO gets its WILL.
    QTest::newRow("DO 31 twice answered twice") << L{b({IAC, DO, 31, IAC, DO, 31})} << QByteArray()
                                                << b({IAC, WILL, 31, IAC, WILL, 31});
    // A refusal of an option that was never on is still answered the first time, then remembered
    // like an agreement.
    QTest::newRow("WONT 5 answered once") << L{b({IAC, WONT, 5, IAC, WONT, 5})} << QByteArray() << b({IAC, DONT, 5});
    QTest::newRow("DONT 5 answered once") << L{b({IAC, DONT, 5, IAC, DONT, 5})} << QByteArray() << b({IAC, WONT, 5});
    QTest::newRow("DO then DONT answered both") << L{b({IAC, DO, 24, IAC, DONT, 24})} << QByteArray()
                                                << b({IAC, WILL, 24, IAC, WONT, 24});
    QTest::newRow("terminal type sent") << L{b({IAC, SB, 24, 1, IAC, SE})} << QByteArray() << terminalTypeReply();
    // Only a 1 after the 24 asks for the name. A 0 would announce the peer's own type, which needs
    // no answer.
    QTest::newRow("terminal type IS ignored") << L{b({IAC, SB, 24, 0, IAC, SE})} << QByteArray() << QByteArray();
    QTest::newRow("other subnegotiation ignored") << L{b({IAC, SB, 31, 1, 0, 80, IAC, SE})} << QByteArray()
                                                  << QByteArray();
    // A doubled IAC inside a subnegotiation is an escaped 255 and does not end it. The extra byte
    // after 24, 1 does not stop the reply either.
    QTest::newRow("IAC IAC inside subnegotiation") << L{b({IAC, SB, 24, 1, IAC, IAC, IAC, SE})} << QByteArray()
                                                   << terminalTypeReply();
    // The cuts fall after the option and between IAC and SE, so both the collected bytes and the
    // half-read command have to be kept. The z proves that the client is back in plain data
    // afterwards.
    QTest::newRow("subnegotiation across reads") << L{b({IAC, SB, 24}), b({1, IAC}), b({SE}) + "z"}
                                                 << QByteArray("z") << terminalTypeReply();
    // An IAC SB inside an open subnegotiation closes the first one, which is answered, and opens
    // the second.
    QTest::newRow("SB SB chains two") << L{b({IAC, SB, 24, 1, IAC, SB, 24, 1, IAC, SE})} << QByteArray()
                                      << terminalTypeReply() + terminalTypeReply();
    // Any other command after IAC abandons the subnegotiation: the request 24, 1 was complete but
    // gets no reply, and the x is plain data again.
    QTest::newRow("broken subnegotiation ends it") << L{b({IAC, SB, 24, 1, IAC, 7}) + "x"} << QByteArray("x")
                                                   << QByteArray();
    QTest::newRow("IAC SB IAC other back to data") << L{b({IAC, SB, IAC, 7}) + "y"} << QByteArray("y") << QByteArray();
    QTest::newRow("data around negotiation") << L{QByteArray("ab") + b({IAC, DO, 24}) + "cd"} << QByteArray("abcd")
                                             << b({IAC, WILL, 24});
}

void TestQTelnet::receive()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, reply);

    TelnetPair pair;
    QVERIFY(pair.open());
    for (const QByteArray &bytes : writes)
        QVERIFY(pair.serverWrite(bytes));
    QCOMPARE(pair.data, data);
    QCOMPARE(pair.clientOutput(), reply);
}

void TestQTelnet::negotiationSplitAcrossReads()
{
    TelnetPair pair;
    QVERIFY(pair.open());
    QVERIFY(pair.serverWrite(b({IAC})));
    QCOMPARE(pair.clientOutput(), QByteArray());
    QVERIFY(pair.serverWrite(b({DO})));
    QCOMPARE(pair.clientOutput(), QByteArray());
    QVERIFY(pair.serverWrite(b({24})));
    QCOMPARE(pair.clientOutput(), b({IAC, WILL, 24}));
    // Negotiation alone must not reach the user of the client, not even as an empty chunk.
    QVERIFY(pair.chunks.isEmpty());
}

// "echo" lists the arguments of echoLocal in order. A peer that offers to echo (WILL 1) turns
// local echo off, and its WONT 1 turns it on; DO 1 and DONT 1 ask the client itself to echo or
// not.
void TestQTelnet::echoNegotiation_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<bool>>("echo");

    QTest::newRow("WILL 1") << b({IAC, WILL, 1}) << b({IAC, DO, 1}) << QList<bool>{false};
    QTest::newRow("DO 1") << b({IAC, DO, 1}) << b({IAC, WILL, 1}) << QList<bool>{true};
    // Only the answer is held back for a repeated command; the signal comes each time, so a
    // receiver must cope with the same value twice.
    QTest::newRow("DO 1 twice: one answer, two signals") << b({IAC, DO, 1, IAC, DO, 1}) << b({IAC, WILL, 1})
                                                         << QList<bool>{true, true};
    QTest::newRow("WONT 1") << b({IAC, WONT, 1}) << b({IAC, DONT, 1}) << QList<bool>{true};
    QTest::newRow("DONT 1") << b({IAC, DONT, 1}) << b({IAC, WONT, 1}) << QList<bool>{false};
}

void TestQTelnet::echoNegotiation()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, reply);
    QFETCH(QList<bool>, echo);

    TelnetPair pair;
    QVERIFY(pair.open());
    // The spy starts after the connection is open and before the command is written, so it counts
    // just the signals of this row.
    QSignalSpy spy(pair.client(), &QTelnet::echoLocal);
    QVERIFY(pair.serverWrite(command));
    QCOMPARE(pair.clientOutput(), reply);
    QList<bool> seen;
    for (const QList<QVariant> &args : qAsConst(spy))
        seen.append(args.at(0).toBool());
    QCOMPARE(seen, echo);
}

void TestQTelnet::endOfRecord()
{
    TelnetPair pair;
    QVERIFY(pair.open());
    QSignalSpy spy(pair.client(), &QTelnet::endOfRecord);
    // IAC 239 is a signal of its own and leaves no byte behind: the text on both sides joins up as
    // "ab".
    QVERIFY(pair.serverWrite(QByteArray("a") + b({IAC, 239}) + "b"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(pair.data, QByteArray("ab"));
}

void TestQTelnet::largeInputComesInChunks()
{
    TelnetPair pair;
    QVERIFY(pair.open());
    QByteArray big(5000, 'x');
    QVERIFY(pair.serverWrite(big));
    // The input arrives over several reads, so the size is polled rather than checked once.
    QTRY_COMPARE(pair.data.size(), big.size());
    for (const QByteArray &chunk : qAsConst(pair.chunks))
        QVERIFY(chunk.size() <= QTelnet::kChunkSize);
    QVERIFY(pair.chunks.size() >= 4);
}

// "wire" is what the server end must receive. Outside binary mode each LF becomes CR LF and each
// CR becomes CR NUL, byte by byte.
void TestQTelnet::send_data()
{
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("wire");

    QTest::newRow("LF becomes CR LF") << false << QByteArray("a\nb") << QByteArray("a\r\nb");
    // The CR is escaped without a look at the LF behind it, so callers end a line with LF alone,
    // as in the "command line" row.
    QTest::newRow("CR LF becomes CR NUL CR LF") << false << QByteArray("x\r\n")
                                                << (QByteArray("x\r") + b({0}) + "\r\n");
    QTest::newRow("CR becomes CR NUL") << false << QByteArray("\r") << (QByteArray("\r") + b({0}));
    QTest::newRow("255 doubled") << false << b({'a', 255, 'b'}) << b({'a', 255, 255, 'b'});
    QTest::newRow("binary LF alone") << true << QByteArray("a\nb") << QByteArray("a\nb");
    QTest::newRow("binary CR alone") << true << QByteArray("a\rb") << QByteArray("a\rb");
    // Binary mode lifts the line end rules only; a single 255 would still be read as the start of
    // a command.
    QTest::newRow("binary 255 doubled") << true << b({255}) << b({255, 255});
    QTest::newRow("command line") << false << QByteArray("BEAM * 30 1\n") << QByteArray("BEAM * 30 1\r\n");
}

void TestQTelnet::send()
{
    QFETCH(bool, binary);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, wire);

    TelnetPair pair;
    QVERIFY(pair.open());
    if (binary) {
        // Binary sending is switched on by the peer's DO 0. Checking the WILL 0 here also takes it
        // out of the output, so the last comparison sees only the sent data.
        QVERIFY(pair.serverWrite(b({IAC, DO, 0})));
        QCOMPARE(pair.clientOutput(), b({IAC, WILL, 0}));
        QVERIFY(pair.client()->isBinaryMode());
    } else {
        QVERIFY(!pair.client()->isBinaryMode());
    }
    pair.client()->sendData(input);
    QCOMPARE(pair.clientOutput(), wire);
}

void TestQTelnet::sendWhileNotConnectedWritesNothing()
{
    QTelnet telnet;
    telnet.sendData("hello\n");
    // The text is dropped, not queued for a later connection.
    QCOMPARE(telnet.bytesToWrite(), qint64(0));
    QCOMPARE(telnet.state(), QAbstractSocket::UnconnectedState);
}

void TestQTelnet::connectToHostWhileConnectedDoesNothing()
{
    TelnetPair pair;
    QVERIFY(pair.open());
    QVERIFY(pair.serverWrite(b({IAC, DO, 24})));
    QCOMPARE(pair.clientOutput(), b({IAC, WILL, 24}));
    const quint16 localPort = pair.client()->localPort();
    pair.client()->connectToHost(QStringLiteral("127.0.0.1"), pair.server()->localPort());
    QCOMPARE(pair.client()->state(), QAbstractSocket::ConnectedState);
    // An unchanged local port shows that the old connection is still in use and was not replaced
    // by a new one.
    QCOMPARE(pair.client()->localPort(), localPort);
    // The negotiation state is kept: a second DO 24 gets no answer.
    QVERIFY(pair.serverWrite(b({IAC, DO, 24})));
    QCOMPARE(pair.clientOutput(), QByteArray());
}

// One client object connects twice and must negotiate in full each time. If the first round were
// remembered, DO 24 and DO 0 would stay unanswered in the second and the wait for the reply would
// time out.
void TestQTelnet::reconnectForgetsNegotiation()
{
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress(QHostAddress::LocalHost), 0));
    QTelnet telnet;
    QByteArray received;
    for (int round = 0; round < 2; ++round) {
        telnet.connectToHost(QStringLiteral("127.0.0.1"), listener.serverPort());
        QTRY_VERIFY(listener.hasPendingConnections() && telnet.state() == QAbstractSocket::ConnectedState);
        QTcpSocket *peer = listener.nextPendingConnection();
        received.clear();
        // The peer is also the context object, so the connection ends with it, while "received"
        // outlives both rounds. It is connected before the write so that no reply is missed.
        connect(peer, &QIODevice::readyRead, peer, [&received, peer]() { received += peer->readAll(); });
        peer->write(b({IAC, DO, 24, IAC, DO, 0}));
        QTRY_COMPARE(received, b({IAC, WILL, 24, IAC, WILL, 0}));
        QVERIFY(telnet.isBinaryMode());
        telnet.disconnectFromHost();
        QTRY_COMPARE(telnet.state(), QAbstractSocket::UnconnectedState);
        // The mode outlives the disconnect; the old negotiation is forgotten only when the next
        // connection is made.
        QVERIFY(telnet.isBinaryMode());
        delete peer;
    }
}

void TestQTelnet::peerInfoNamesAddressAndPort()
{
    TelnetPair pair;
    QVERIFY(pair.open());
    const QString info = pair.client()->peerInfo();
    // Only the end is compared, as the text before the address is not fixed here. The server's
    // local port is the port the client connected to.
    QVERIFY2(info.endsWith(QStringLiteral("(127.0.0.1):%1").arg(pair.server()->localPort())), qPrintable(info));
}

QTEST_GUILESS_MAIN(TestQTelnet)
#include "tst_clearone_telnet.moc"
