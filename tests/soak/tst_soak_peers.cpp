// The soak peers' own parts: the brand line-up and its targets, the
// directions the fakes report checked against the handlers' own rules, the
// latency book's counts, the talk schedule, the command protocol, black
// holes that never answer, and the peers program over its standard input
// and output.
#include "SoakAzimuth.h"
#include "SoakBrandTable.h"
#include "SoakLatencyBook.h"
#include "SoakMicPeer.h"
#include "SoakPeerHost.h"
#include "SoakTalkScheduler.h"
#include "TestEnvironment.h"
#include "mic/MicBrandInfo.h"
#include "mic/handlers/BiampHandler.h"
#include "mic/handlers/NurevaHandler.h"
#include "mic/handlers/SennheiserTCC2Handler.h"
#include "mic/handlers/SennheiserTCCMHandler.h"
#include "mic/handlers/YamahaHandler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

// The brand travels through QTest's data table: addColumn<SoakBrandTable::Brand>() stores it by
// its metatype and QFETCH reads it back. Without this declaration the tests with a "brand" column
// do not compile, and it has to stand outside the unnamed namespace, because the macro specializes
// a template of Qt's own.
Q_DECLARE_METATYPE(SoakBrandTable::Brand)

namespace {

// The one device id the book and black hole tests use. The latency book test also sends requests
// for kGroup + 1, which it must not add to the book.
constexpr int kGroup = 501;

// A talker change as the schedule reported it.
struct Change
{
    int group;
    // -1 stands for nobody: a group's first change comes from -1, and the change that quiet makes
    // goes to -1.
    int from;
    int to;
};

// The peers program is looked up in the folder TestEnvironment names, so it has to be built there
// before the two program tests run.
QString programPath()
{
    return TestEnvironment::binaryFolder() + QStringLiteral("/camvox-soakpeers");
}

// Reads one line of the process's standard output (without its line end).
QByteArray readLine(QProcess &process, int timeoutMs = 10000)
{
    // One clock covers the whole line: output may come in pieces, and each further wait only gets
    // what is left of timeoutMs. waitForReadyRead also returns false once the process has ended,
    // which leaves the loop early.
    QElapsedTimer clock;
    clock.start();
    while (!process.canReadLine()) {
        if (clock.elapsed() > timeoutMs || !process.waitForReadyRead(int(timeoutMs - clock.elapsed())))
            break;
    }
    // Asked once more because the loop can also end without a full line. The result is then empty,
    // json() makes an empty object of it, and the caller's check on a key fails there.
    return process.canReadLine() ? process.readLine().trimmed() : QByteArray();
}

// Text that is no JSON object, an empty line included, gives an empty object and no error. Callers
// therefore check for a key or value they expect.
QJsonObject json(const QByteArray &line)
{
    return QJsonDocument::fromJson(line).object();
}

} // namespace

// QtTest runs the private slots in the order declared here, and a slot ending in _data fills the
// rows for the test of the same name. Slots with other access or without the Q_OBJECT macro would
// not be run.
class TestSoakPeers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void lineUpNamesItsTargets_data();
    void lineUpNamesItsTargets();
    void groupsGoRoundTheLineUpWithOneUdpTarget();
    void directionsMatchTheHandlers_data();
    void directionsMatchTheHandlers();

    void latencyBookCounts_data();
    void latencyBookCounts();
    void reportClearsCountsButKeepsPending();

    void scheduleCyclesEachGroupAndQuietEndsAll();
    void commands_data();
    void commands();
    void blackHolesNeverAnswer_data();
    void blackHolesNeverAnswer();

    void programSpeaksTheProtocol();
    void programEndsAtEndOfInput();
};

void TestSoakPeers::initTestCase()
{
    // A failure in initTestCase makes QtTest skip every test below, so none of them starts peers
    // outside the isolated environment.
    QVERIFY(TestEnvironment::isIsolated());
}

void TestSoakPeers::lineUpNamesItsTargets_data()
{
    QTest::addColumn<SoakBrandTable::Brand>("brand");
    // The rows come from the line-up itself, so a brand added there is checked without a change
    // here.
    for (const SoakBrandTable::Entry &e : SoakBrandTable::lineUp())
        QTest::newRow(qPrintable(e.name)) << e.brand;
}

void TestSoakPeers::lineUpNamesItsTargets()
{
    QFETCH(SoakBrandTable::Brand, brand);
    const SoakBrandTable::Entry e = SoakBrandTable::entry(brand);
    // The stored model text leads the group to the fake's target.
    QString key;
    // Starts at -2 so that a lookup which returned true without writing the variant does not pass
    // on a leftover 0 or -1.
    int variant = -2;
    QVERIFY(MicBrandInfo::fromBrandText(e.brandText, &key, &variant));
    QCOMPARE(key, e.targetKey);
    QCOMPARE(variant, e.variant);
    // The way back: the key and variant just found must lead to a brand record that carries the
    // same key as its name.
    QVERIFY2(MicBrandInfo::of(key, variant).micBrandName == key, qPrintable(key));
    // The engine's channel count is at least 8 and at most 24 for some
    // brands: inside that range the handler counts as the fake does.
    QVERIFY(e.channels >= 8 && e.channels <= 24);
    // A talker change needs somewhere to go. With a single channel the schedule would move from
    // that channel to itself, which the schedule test rules out.
    QVERIFY(e.talkChannels.size() >= 2);
    for (int channel : e.talkChannels)
        QVERIFY(channel >= 0 && channel < e.channels);
    // The flag and the period must agree: a polled brand has a period above 0, any other has none.
    QCOMPARE(e.polled, e.pollMs > 0);
}

void TestSoakPeers::groupsGoRoundTheLineUpWithOneUdpTarget()
{
    // A set drops duplicates, so it reaches kBrandCount only if the first kBrandCount groups all
    // have different brands.
    QSet<int> first;
    for (int i = 0; i < SoakBrandTable::kBrandCount; ++i)
        first.insert(SoakBrandTable::brandOfGroup(i));
    QCOMPARE(first.size(), SoakBrandTable::kBrandCount);
    int udp = 0;
    // Counted up to the largest number of groups the host takes, not just over the first round, so
    // the UDP brand must be left out of each later round.
    for (int i = 0; i < SoakPeerHost::kMaxGroups; ++i) {
        if (SoakBrandTable::entry(SoakBrandTable::brandOfGroup(i)).transport == QLatin1String("udp"))
            ++udp;
    }
    QCOMPARE(udp, 1);
    // Fixes the later rounds by example: Shure comes at group 12 and again at 23, so a round there
    // is 11 groups long, with Clearone Converge closing it at 22 and Audio-Technica second at 24.
    QCOMPARE(SoakBrandTable::brandOfGroup(12), SoakBrandTable::Shure);
    QCOMPARE(SoakBrandTable::brandOfGroup(22), SoakBrandTable::ClearoneConverge);
    QCOMPARE(SoakBrandTable::brandOfGroup(23), SoakBrandTable::Shure);
    QCOMPARE(SoakBrandTable::brandOfGroup(24), SoakBrandTable::AudioTechnica);
}

void TestSoakPeers::directionsMatchTheHandlers_data()
{
    // Listed by hand, not taken from the line-up: a row here needs its own case in the test's
    // switch, and a brand without one ends in QFAIL.
    QTest::addColumn<SoakBrandTable::Brand>("brand");
    QTest::newRow("Yamaha") << SoakBrandTable::Yamaha;
    QTest::newRow("Nureva") << SoakBrandTable::Nureva;
    QTest::newRow("Sennheiser TCC2") << SoakBrandTable::SennheiserTcc2;
    QTest::newRow("Sennheiser TCCM") << SoakBrandTable::SennheiserTccm;
    QTest::newRow("Biamp") << SoakBrandTable::Biamp;
}

// A round trip for each channel: SoakAzimuth turns the channel into the direction the fake would
// report, and the real handler turns that direction back. The test holds only if both rules divide
// the circle alike, which the latency book relies on when it compares presets.
void TestSoakPeers::directionsMatchTheHandlers()
{
    QFETCH(SoakBrandTable::Brand, brand);
    const SoakBrandTable::Entry e = SoakBrandTable::entry(brand);
    // Every channel of the line-up can be reached.
    QCOMPARE(e.talkChannels.size(), e.channels);
    for (int channel : e.talkChannels) {
        // No channel is negative, so -1 can't match by accident.
        int named = -1;
        switch (brand) {
        case SoakBrandTable::Yamaha: {
            YamahaHandler handler;
            // Handler and SoakAzimuth must work with the same channel count, here and in the cases
            // below. With two different counts the same direction could name two different
            // channels.
            handler.setChannelCount(e.channels);
            // The raw value has to fit in one byte, and the handler is given twice that value: a
            // raw 90 is passed on as 180, and the largest, 255, as 510.
            const int raw = SoakAzimuth::yamahaRaw(channel, e.channels);
            QVERIFY(raw >= 0 && raw <= 0xFF);
            named = handler.convertAzimuthToChannel(float(2 * raw));
            break;
        }
        case SoakBrandTable::Nureva: {
            NurevaHandler handler;
            handler.setChannelCount(e.channels);
            // Not every channel need have an azimuth for this brand. ok reports that apart from
            // the number, so it is checked before the azimuth is used.
            bool ok = false;
            const int azimuth = SoakAzimuth::nurevaAzimuth(channel, e.channels, &ok);
            QVERIFY(ok);
            named = handler.convertAzimuthToChannel(float(azimuth));
            break;
        }
        case SoakBrandTable::SennheiserTcc2: {
            SennheiserTCC2Handler handler;
            handler.setChannelCount(e.channels);
            named = handler.convertAzimuthToChannel(float(SoakAzimuth::sennheiserAzimuth(channel, e.channels)));
            break;
        }
        case SoakBrandTable::SennheiserTccm: {
            SennheiserTCCMHandler handler;
            handler.setChannelCount(e.channels);
            named = handler.convertAzimuthToChannel(float(SoakAzimuth::sennheiserAzimuth(channel, e.channels)));
            break;
        }
        case SoakBrandTable::Biamp: {
            // Neither side takes a channel count here: the rule from channel to azimuth and back
            // is fixed for this brand.
            BiampHandler handler;
            named = handler.getParleMicChannel(SoakAzimuth::biampAzimuth(channel));
            break;
        }
        default:
            QFAIL("no direction rule");
        }
        QVERIFY2(named == channel, qPrintable(QStringLiteral("channel %1 reported as %2").arg(channel).arg(named)));
    }
}

void TestSoakPeers::latencyBookCounts_data()
{
    // Steps: "c<p>" change to preset p, "e" talker ended, "r<p>" preset
    // command of the group, "u<p>" preset command of an unknown group, "n"
    // another camera request. Each step one millisecond after the last.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("counts"); // samples missed wrong late repeated cancelled requests pending
    // The change is made at 101 and the command comes at 102, so the one sample is 1 ms.
    QTest::newRow("settled") << "c3 r3" << QList<int>{1, 0, 0, 0, 0, 0, 1, 0};
    // A group has one pending change. c5 replaces c3, which counts as missed at once; r3 then
    // counts as late, not wrong, and r5 settles the second change with 104 - 102 = 2 ms.
    QTest::newRow("replaced, then both arrive") << "c3 c5 r3 r5" << QList<int>{1, 1, 0, 1, 0, 0, 2, 0};
    QTest::newRow("replaced, the first never comes") << "c3 c5 r5" << QList<int>{1, 1, 0, 0, 0, 0, 1, 0};
    // The second command for a preset already settled is a repeat: it adds to the requests but
    // gives no second sample and is not wrong.
    QTest::newRow("sent twice") << "c3 r3 r3" << QList<int>{1, 0, 0, 0, 1, 0, 2, 0};
    // A wrong preset does not use up the change: c3 stays pending and could still be settled by a
    // later r3.
    QTest::newRow("other preset") << "c3 r4" << QList<int>{0, 0, 1, 0, 0, 0, 1, 1};
    // The preset matches what kGroup waits for, but the group does not, so the request is wrong
    // and the change stays pending.
    QTest::newRow("unknown group") << "c3 u3" << QList<int>{0, 0, 1, 0, 0, 0, 1, 1};
    // Requests without a preset raise only the request count. The change still settles, at 104 -
    // 101 = 3 ms.
    QTest::newRow("other requests only count") << "c3 n n r3" << QList<int>{1, 0, 0, 0, 0, 0, 3, 0};
    // The end of the talker cancels the pending change, which is not a miss. A command that was
    // already on its way then counts as late and gives no sample.
    QTest::newRow("quiet before the command") << "c3 e r3" << QList<int>{0, 0, 0, 1, 0, 1, 1, 0};
    QTest::newRow("quiet after the command") << "c3 r3 e" << QList<int>{1, 0, 0, 0, 0, 0, 1, 0};
    // Preset 0 is a real preset number, not "none", so a command for it with nothing pending is
    // wrong.
    QTest::newRow("preset without change") << "r0" << QList<int>{0, 0, 1, 0, 0, 0, 1, 0};
}

void TestSoakPeers::latencyBookCounts()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, counts);
    SoakLatencyBook book;
    book.addGroup(kGroup, QStringLiteral("Shure"), false);
    // The book is handed its times, so the test runs on made-up milliseconds and does not depend
    // on the speed of the machine.
    double at = 100.0;
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        at += 1.0;
        // "e" and "n" have no number; toInt() then gives 0, which those two cases do not use.
        const int preset = step.mid(1).toInt();
        switch (step.at(0).toLatin1()) {
        case 'c':
            book.changeMade(kGroup, preset, at);
            break;
        case 'e':
            book.talkerEnded(kGroup);
            break;
        case 'r':
            book.cameraRequest(kGroup, preset, at);
            break;
        case 'u':
            book.cameraRequest(kGroup + 1, preset, at);
            break;
        case 'n':
            // -1 marks a camera request that recalls no preset.
            book.cameraRequest(kGroup, -1, at);
            break;
        }
    }
    const QList<int> seen{book.samples().size(), book.missed(),    book.wrong(),          book.late(),
                          book.repeated(),       book.cancelled(), book.cameraRequests(), book.pending()};
    QCOMPARE(seen, counts);
    if (!book.samples().isEmpty()) {
        const SoakLatencyBook::Sample s = book.samples().first();
        QCOMPARE(s.deviceId, kGroup);
        QCOMPARE(s.brand, QStringLiteral("Shure"));
        // Whole steps from the change that settled to its command.
        QVERIFY(s.ms >= 1.0 && s.ms <= at - 100.0);
        QCOMPARE(s.ms, std::round(s.ms));
    }
}

void TestSoakPeers::reportClearsCountsButKeepsPending()
{
    SoakLatencyBook book;
    // The last argument marks the brand as polled; the book passes it on with each sample, as the
    // report below shows.
    book.addGroup(kGroup, QStringLiteral("Bosch CCS"), true);
    book.changeMade(kGroup, 2, 10.0);
    book.cameraRequest(kGroup, 2, 12.5);
    // Never answered: the change to 6 replaces it at 30.0, which makes the one miss and leaves 6
    // as the one pending change.
    book.changeMade(kGroup, 4, 20.0);
    book.changeMade(kGroup, 6, 30.0);
    const QJsonObject report = book.takeReport();
    const QJsonArray samples = report.value(QStringLiteral("samples")).toArray();
    QCOMPARE(samples.size(), 1);
    const QJsonObject sample = samples.first().toObject();
    QCOMPARE(sample.value(QStringLiteral("deviceId")).toInt(), kGroup);
    QCOMPARE(sample.value(QStringLiteral("brand")).toString(), QStringLiteral("Bosch CCS"));
    QCOMPARE(sample.value(QStringLiteral("polled")).toBool(), true);
    // 12.5 - 10.0, the time from the change to its command.
    QCOMPARE(sample.value(QStringLiteral("ms")).toDouble(), 2.5);
    QCOMPARE(sample.value(QStringLiteral("preset")).toInt(), 2);
    QCOMPARE(report.value(QStringLiteral("missed")).toInt(), 1);
    QCOMPARE(report.value(QStringLiteral("missedByBrand")).toObject().value(QStringLiteral("Bosch CCS")).toInt(), 1);
    QCOMPARE(report.value(QStringLiteral("cameraRequests")).toInt(), 1);
    QCOMPARE(report.value(QStringLiteral("pending")).toInt(), 1);

    // Cleared, but the pending change still settles.
    QCOMPARE(book.missed(), 0);
    QCOMPARE(book.samples().size(), 0);
    // The change was made at 30.0, before the report was taken, and settles at 31.0 with 1 ms.
    // Were pending changes cleared with the counts, this command would be wrong instead.
    book.cameraRequest(kGroup, 6, 31.0);
    QCOMPARE(book.samples().size(), 1);
    QCOMPARE(book.samples().first().ms, 1.0);
}

void TestSoakPeers::scheduleCyclesEachGroupAndQuietEndsAll()
{
    SoakTalkScheduler schedule;
    schedule.addGroup(3, {0, 1, 2});
    schedule.addGroup(7, {4, 5});
    QList<Change> changes;
    connect(&schedule, &SoakTalkScheduler::talkerChanged, this,
            [&changes](int group, int from, int to) { changes.append({group, from, to}); });
    // A period of 0 is refused, and the schedule can still be started with a valid one afterwards.
    QVERIFY(!schedule.talk(0));
    QVERIFY(schedule.talk(10));
    // Runs the event loop until the changes are in. Ten changes over two groups give each group
    // enough for its list to come round.
    QTRY_VERIFY(changes.size() >= 10);
    // The group at offset 0 changes first.
    QCOMPARE(changes.first().group, 3);

    schedule.quiet();
    // Taken before the event loop runs again, so the ending changes must be reported within
    // quiet() itself. The wait of 40 ms covers four periods of 10 ms, in which a schedule still
    // running would add to the count compared at the end.
    const int atQuiet = changes.size();
    QTest::qWait(40);
    QCOMPARE(schedule.talker(3), -1);
    QCOMPARE(schedule.talker(7), -1);

    // The changes of the two groups are interleaved, and the order is a rule only within a group.
    QHash<int, QList<Change>> byGroup;
    for (const Change &c : qAsConst(changes))
        byGroup[c.group].append(c);
    const QHash<int, QList<int>> lists{{3, {0, 1, 2}}, {7, {4, 5}}};
    for (auto it = byGroup.constBegin(); it != byGroup.constEnd(); ++it) {
        const QList<Change> &list = it.value();
        const QList<int> &talk = lists.value(it.key());
        // The talkers follow the list in order, each change from the last
        // talker; quiet ends the last one, and nothing follows it.
        QVERIFY(list.size() >= 3);
        int previous = -1;
        // Leaves out the last change, which quiet made. For group 7 the list {4, 5} gives -1 to 4,
        // 4 to 5, 5 to 4 and so on, the index wrapping by the list's size.
        for (int i = 0; i < list.size() - 1; ++i) {
            QCOMPARE(list.at(i).from, previous);
            QCOMPARE(list.at(i).to, talk.at(i % talk.size()));
            QVERIFY(list.at(i).to != list.at(i).from);
            previous = list.at(i).to;
        }
        QCOMPARE(list.last().from, previous);
        QCOMPARE(list.last().to, -1);
    }
    QCOMPARE(changes.size(), atQuiet);
}

void TestSoakPeers::commands_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answerKey");
    QTest::addColumn<bool>("quits");
    QTest::newRow("talk") << "talk 1000" << "ok" << false;
    // Blanks around and between the words do not count.
    QTest::newRow("talk with blanks") << "  talk   250 " << "ok" << false;
    QTest::newRow("quiet") << "quiet" << "ok" << false;
    QTest::newRow("report") << "report" << "samples" << false;
    QTest::newRow("quit") << "quit" << "ok" << true;
    // From here on the commands are refused. Each still gets an answer, even the empty line, so a
    // caller can read one answer for each line it sends.
    QTest::newRow("talk without period") << "talk" << "error" << false;
    QTest::newRow("talk with zero") << "talk 0" << "error" << false;
    QTest::newRow("talk with a negative period") << "talk -5" << "error" << false;
    // The whole word must be a number; the leading 1 is not taken on its own.
    QTest::newRow("talk with text") << "talk 1x" << "error" << false;
    QTest::newRow("talk with two periods") << "talk 10 20" << "error" << false;
    QTest::newRow("quiet with argument") << "quiet now" << "error" << false;
    QTest::newRow("quit with argument") << "quit now" << "error" << false;
    QTest::newRow("unknown") << "shout" << "error" << false;
    QTest::newRow("empty") << "" << "error" << false;
    QTest::newRow("upper case") << "REPORT" << "error" << false;
}

void TestSoakPeers::commands()
{
    QFETCH(QString, line);
    QFETCH(QString, answerKey);
    QFETCH(bool, quits);
    SoakPeerHost::Options options;
    options.groups = 2;
    options.blackHoled = 1;
    SoakPeerHost host(options);
    QString error;
    QVERIFY2(host.start(&error), qPrintable(error));
    // Starts as the opposite of what is expected, so execute() has to write the flag in both
    // cases, not only set it on "quit".
    bool quit = !quits;
    const QJsonObject answer = host.execute(line, &quit);
    QVERIFY2(answer.contains(answerKey), QJsonDocument(answer).toJson(QJsonDocument::Compact).constData());
    // An ok or an error stands alone in its answer, while a report has more than its samples.
    // Comparing the two conditions checks both directions.
    QCOMPARE(answer.size() == 1, answerKey != QLatin1String("samples"));
    QCOMPARE(quit, quits);
    if (answerKey == QLatin1String("samples")) {
        for (const char *key : {"missed", "wrong", "cameraRequests"})
            QVERIFY2(answer.value(QLatin1String(key)).isDouble(), key);
    }
}

void TestSoakPeers::blackHolesNeverAnswer_data()
{
    QTest::addColumn<SoakBrandTable::Brand>("brand");
    // One brand for each kind of transport, as a black hole has to keep silent on all of them.
    QTest::newRow("Shure, TCP") << SoakBrandTable::Shure;
    QTest::newRow("Biamp, SSH") << SoakBrandTable::Biamp;
    QTest::newRow("Bosch DICENTIS, wss") << SoakBrandTable::BoschDicentis;
    QTest::newRow("Clearone Converge, telnet") << SoakBrandTable::ClearoneConverge;
    QTest::newRow("Sennheiser EW-DX, UDP") << SoakBrandTable::SennheiserEwdx;
}

void TestSoakPeers::blackHolesNeverAnswer()
{
    QFETCH(SoakBrandTable::Brand, brand);
    const SoakBrandTable::Entry entry = SoakBrandTable::entry(brand);
    // The two peers differ only in the black hole flag, so a different behaviour can only come
    // from it.
    SoakMicPeer live(entry, false, kGroup, QStringLiteral("pw"));
    SoakMicPeer hole(entry, true, kGroup, QStringLiteral("pw"));
    QString error;
    QVERIFY2(live.start(&error), qPrintable(error));
    QVERIFY2(hole.start(&error), qPrintable(error));
    QVERIFY(live.port() > 0 && hole.port() > 0);
    // A black hole does not take a talker: it stays at -1.
    hole.setTalker(1);
    QCOMPARE(hole.talker(), -1);

    // The UDP brand gets a query it does answer. The others get a plain HTTP request whatever
    // their protocol, since any bytes will do to show that nothing comes back.
    const QByteArray probe = entry.transport == QLatin1String("udp")
                                 ? QByteArrayLiteral("{\"device\":{\"identity\":{\"product\":null}}}\r\n")
                                 : QByteArrayLiteral("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    if (entry.transport == QLatin1String("udp")) {
        // The live receiver answers its identity query, the black hole not.
        for (quint16 port : {live.port(), hole.port()}) {
            QUdpSocket socket;
            // Port 0 lets the system choose a free port, which gives the answer an address to come
            // back to.
            QVERIFY(socket.bind(QHostAddress(QHostAddress::LocalHost), 0));
            socket.writeDatagram(probe, QHostAddress(QHostAddress::LocalHost), port);
            // Both peers live in this process, so the wait must run the event loop for them to
            // read the datagram. A blocking sleep would leave the live one silent too.
            QTest::qWait(150);
            QCOMPARE(socket.hasPendingDatagrams(), port == live.port());
        }
        return;
    }
    // The connection is accepted, and nothing ever comes back.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), hole.port());
    QVERIFY(socket.waitForConnected(3000));
    socket.write(probe);
    QVERIFY(socket.waitForBytesWritten(1000));
    QTest::qWait(150);
    QCOMPARE(socket.bytesAvailable(), qint64(0));
    // Silent but still open: a peer that closed the connection would let the client notice at
    // once, which is not how a black hole behaves.
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
}

void TestSoakPeers::programSpeaksTheProtocol()
{
    QProcess peers;
    peers.setProgram(programPath());
    // With 13 groups, 2 black-holed and 1 silent, index 0 is silent, 1 to 10 talk, and 11 and 12
    // are the black holes. The device ids run from 301 to 313.
    peers.setArguments({QStringLiteral("--groups"), QStringLiteral("13"), QStringLiteral("--black-holed"),
                        QStringLiteral("2"), QStringLiteral("--silent"), QStringLiteral("1"),
                        QStringLiteral("--first-device-id"), QStringLiteral("301"),
                        QStringLiteral("--camera-password"), QStringLiteral("cam")});
    peers.start();
    QVERIFY2(peers.waitForStarted(10000), qPrintable(programPath()));

    // The ready line comes unasked and first; it has to be read before the answers to commands.
    const QJsonObject ready = json(readLine(peers));
    QVERIFY(ready.value(QStringLiteral("ready")).toBool());
    const QJsonObject camera = ready.value(QStringLiteral("camera")).toObject();
    QCOMPARE(camera.value(QStringLiteral("host")).toString(), QStringLiteral("127.0.0.1"));
    QVERIFY(camera.value(QStringLiteral("port")).toInt() > 0);
    const QJsonArray groups = ready.value(QStringLiteral("groups")).toArray();
    QCOMPARE(groups.size(), 13);
    QSet<int> ports;
    int udp = 0;
    for (int i = 0; i < groups.size(); ++i) {
        const QJsonObject g = groups.at(i).toObject();
        QCOMPARE(g.value(QStringLiteral("index")).toInt(), i);
        QCOMPARE(g.value(QStringLiteral("deviceId")).toInt(), 301 + i);
        QCOMPARE(g.value(QStringLiteral("cameraAccount")).toString(), QStringLiteral("group%1").arg(301 + i));
        QCOMPARE(g.value(QStringLiteral("host")).toString(), QStringLiteral("127.0.0.1"));
        // The black holes are taken from the end: 13 - 2 = 11 is the first.
        QCOMPARE(g.value(QStringLiteral("blackHoled")).toBool(), i >= 11);
        QString key;
        int variant = -2;
        QVERIFY(MicBrandInfo::fromBrandText(g.value(QStringLiteral("brandText")).toString(), &key, &variant));
        QCOMPARE(key, g.value(QStringLiteral("targetKey")).toString());
        QCOMPARE(variant, g.value(QStringLiteral("variant")).toInt());
        QVERIFY(g.value(QStringLiteral("channels")).toInt() >= 8);
        QVERIFY(g.value(QStringLiteral("polled")).isBool());
        // Black-holed groups and the silent first one never talk.
        QCOMPARE(g.value(QStringLiteral("talkList")).toArray().isEmpty(), i >= 11 || i == 0);
        const QString transport = g.value(QStringLiteral("transport")).toString();
        udp += transport == QLatin1String("udp") ? 1 : 0;
        // One port per endpoint (UDP and TCP ports are apart).
        const int port = g.value(QStringLiteral("port")).toInt() + (transport == QLatin1String("udp") ? 100000 : 0);
        // The 100000 added for UDP lies above the highest port, 65535, so UDP port 5000 counts as
        // 105000 and can't clash with TCP port 5000.
        QVERIFY(!ports.contains(port));
        ports.insert(port);
    }
    QCOMPARE(udp, 1);

    // Sent in one go, so the program must split its input into lines and answer in order. The last
    // "report" stands after "quit" and must get no answer.
    peers.write("report\nshout\ntalk 200\nquiet\nquit\nreport\n");
    const QJsonObject report = json(readLine(peers));
    QVERIFY(report.value(QStringLiteral("samples")).isArray());
    // No camera request has been sent, so none can be wrong.
    QCOMPARE(report.value(QStringLiteral("wrong")).toInt(), 0);
    // The answer to "shout". The error does not end the program: "talk", "quiet" and "quit" each
    // get their ok next.
    QVERIFY(json(readLine(peers)).contains(QStringLiteral("error")));
    QVERIFY(json(readLine(peers)).value(QStringLiteral("ok")).toBool());
    QVERIFY(json(readLine(peers)).value(QStringLiteral("ok")).toBool());
    QVERIFY(json(readLine(peers)).value(QStringLiteral("ok")).toBool());
    QVERIFY(peers.waitForFinished(10000));
    QCOMPARE(peers.exitStatus(), QProcess::NormalExit);
    QCOMPARE(peers.exitCode(), 0);
    // Nothing after the answer to "quit".
    QCOMPARE(peers.readAllStandardOutput(), QByteArray());
}

void TestSoakPeers::programEndsAtEndOfInput()
{
    QProcess peers;
    peers.start(programPath(), {QStringLiteral("--groups"), QStringLiteral("3")});
    QVERIFY(peers.waitForStarted(10000));
    QVERIFY(json(readLine(peers)).value(QStringLiteral("ready")).toBool());
    peers.write("talk 100\n");
    // Reading the answer first makes sure that the schedule is running when the input closes.
    QVERIFY(json(readLine(peers)).value(QStringLiteral("ok")).toBool());
    // The program sees the end of its input here. Without a "quit" it must still end by itself
    // with code 0, so peers are not left behind when their parent goes away.
    peers.closeWriteChannel();
    QVERIFY(peers.waitForFinished(10000));
    QCOMPARE(peers.exitStatus(), QProcess::NormalExit);
    QCOMPARE(peers.exitCode(), 0);

    // A bad command line gets a not-ready line and code 2.
    QProcess wrong;
    // Four black holes out of three groups can't be.
    wrong.start(programPath(), {QStringLiteral("--groups"), QStringLiteral("3"), QStringLiteral("--black-holed"),
                                QStringLiteral("4")});
    QVERIFY(wrong.waitForFinished(10000));
    QCOMPARE(wrong.exitCode(), 2);
    // All of the output is parsed as one document, so anything printed besides the not-ready line
    // would fail here.
    const QJsonObject notReady = json(wrong.readAllStandardOutput().trimmed());
    // The default of true makes a missing "ready" fail: the key must be there and be false.
    QCOMPARE(notReady.value(QStringLiteral("ready")).toBool(true), false);
    QVERIFY(!notReady.value(QStringLiteral("error")).toString().isEmpty());
}

// Makes a QCoreApplication, which gives the sockets, timers and processes their event loop and
// needs no display.
QTEST_GUILESS_MAIN(TestSoakPeers)
#include "tst_soak_peers.moc"
