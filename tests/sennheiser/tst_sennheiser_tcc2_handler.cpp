// The Sennheiser TeamConnect Ceiling 2 side of SennheiserTCC2Handler driven
// with texts over a buffer: identity and poll ticks, several replies in one
// text, the azimuth sectors, the peak rule, far end, mute and a reply cut in
// two by the TCP stream.

#include "MicSignalTape.h"
#include "mic/handlers/SennheiserTCC2Handler.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Plays one arriving text through the handler: the first call hands the text over and the second
// evaluates it. The calls are direct, so a test can check the log right after feed() without
// running an event loop.
void feed(SennheiserTCC2Handler *handler, const QString &text)
{
    handler->triggerToParserMicReplyData(text);
    handler->parserMicReplyData();
}

// The value is pasted in unquoted, so the caller decides the JSON type: "90" becomes a number,
// "null" a JSON null, and an empty text leaves a reply that is not valid JSON. The peak rows rely
// on this.
QString azimuth(const QString &value)
{
    return QStringLiteral("{\"m\":{\"beam\":{\"azimuth\":%1}}}\r\n").arg(value);
}
QString elevation(const QString &value)
{
    return QStringLiteral("{\"m\":{\"beam\":{\"elevation\":%1}}}\r\n").arg(value);
}
QString peak(const QString &value)
{
    return QStringLiteral("{\"m\":{\"in1\":{\"peak\":%1}}}\r\n").arg(value);
}

// Member order matters. The log is built on the address of the handler, so the handler comes
// first; on destruction the order reverses, and the buffer the handler writes to outlives the
// handler.
struct Fixture
{
    QBuffer wire;
    SennheiserTCC2Handler handler;
    MicSignalTape log{&handler};

    Fixture()
    {
        wire.open(QIODevice::WriteOnly);
        handler.setTcpSocket(&wire);
    }
    // Started and identified as a TCC2.
    void identify()
    {
        // Starting comes before the identity reply, as in a real session. The last two calls throw
        // away the log entries and the query bytes of this phase, so a test sees just what it
        // causes itself.
        handler.startMicSignal();
        feed(&handler, QStringLiteral("{\"device\":{\"identity\":{\"product\":\"TCC2\"}}}\r\n"));
        log.take();
        sent();
    }
    QByteArray sent()
    {
        // The copy is taken before the buffer is emptied. Without the seek, the next write would
        // go to the old position, beyond the end of the emptied array, and the next comparison
        // would not start with the query text.
        const QByteArray bytes = wire.data();
        wire.buffer().clear();
        wire.seek(0);
        return bytes;
    }
    // One complete reply set in one text.
    void replySet(const QString &az, const QString &el, const QString &pk)
    {
        // The peak goes last because it triggers the evaluation; the two angles must already be
        // stored by then.
        feed(&handler, azimuth(az) + elevation(el) + peak(pk));
    }
};

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data is not a test itself:
// it fills the rows for the slot of the same name without the suffix, so the two must be renamed
// together.
class TestTcc2Handler : public QObject
{
    Q_OBJECT

private slots:
    void constructionValues();
    void txCommand();
    void identityUntilKnownThenFourQueries();
    void severalRepliesInOneText();
    void valuesWaitForPeak();
    void azimuthToChannel_data();
    void azimuthToChannel();
    void peakRule_data();
    void peakRule();
    void talkerChangeAndSilence();
    void farEnd_data();
    void farEnd();
    void muteReply();
    void errorTextDropped();
    void replyCutInTwo();
    void overlongPartialDropped();
    void stopResets();
};

void TestTcc2Handler::constructionValues()
{
    SennheiserTCC2Handler handler;
    QCOMPARE(handler.getBrandName(), QStringLiteral("Sennheiser"));
    QCOMPARE(handler.getEndpointPort(), 45);
    QVERIFY(!handler.isPolling());
    // A query has the same nesting as its reply, with null in the place where the device puts the
    // value.
    QCOMPARE(handler.identityQuery(), QStringLiteral("{\"device\":{\"identity\":{\"product\":null}}}\r\n"));
    QCOMPARE(handler.azimuthQuery(), QStringLiteral("{\"m\":{\"beam\":{\"azimuth\":null}}}\r\n"));
    QCOMPARE(handler.elevationQuery(), QStringLiteral("{\"m\":{\"beam\":{\"elevation\":null}}}\r\n"));
    QCOMPARE(handler.peakQuery(), QStringLiteral("{\"m\":{\"in1\":{\"peak\":null}}}\r\n"));
    QCOMPARE(handler.muteQuery(), QStringLiteral("{\"audio\":{\"mute\":null}}\r\n"));
}

void TestTcc2Handler::txCommand()
{
    SennheiserTCC2Handler handler;
    // The keys nest from left to right, one object per key, with null inside the innermost. No
    // keys at all gives an empty object, still closed by the line end.
    QCOMPARE(handler.getTxCommand({"device", "identity", "product"}), handler.identityQuery());
    QCOMPARE(handler.getTxCommand({"mates", "tx3", "mute"}), QStringLiteral("{\"mates\":{\"tx3\":{\"mute\":null}}}\r\n"));
    QCOMPARE(handler.getTxCommand({}), QStringLiteral("{}\r\n"));
}

void TestTcc2Handler::identityUntilKnownThenFourQueries()
{
    Fixture f;
    f.handler.startMicSignal();
    QVERIFY(f.handler.isPolling());
    // Two ticks without an identity reply must give two identity queries and nothing else.
    f.handler.sendCheckDeviceAzimuth();
    f.handler.sendCheckDeviceAzimuth();
    QCOMPARE(f.sent(), (f.handler.identityQuery() + f.handler.identityQuery()).toUtf8());
    // Well-formed JSON without the identity must not be reported as a model.
    feed(&f.handler, QStringLiteral("{\"other\":1}\r\n"));
    QVERIFY(f.log.entries.isEmpty());
    feed(&f.handler, QStringLiteral("{\"device\":{\"identity\":{\"product\":\"TCC2\"}}}\r\n"));
    QCOMPARE(f.log.take(), QStringList{"model"});
    QCOMPARE(f.handler.getModelName(), QStringLiteral("TCC2"));
    QVERIFY(!f.handler.getNeedSubscribe());
    f.handler.sendCheckDeviceAzimuth();
    // The order is part of the check: both angles are asked before the peak, since the peak reply
    // is what starts an evaluation.
    QCOMPARE(f.sent(), (f.handler.azimuthQuery() + f.handler.elevationQuery() + f.handler.peakQuery()
                        + f.handler.muteQuery())
                           .toUtf8());
}

void TestTcc2Handler::severalRepliesInOneText()
{
    Fixture f;
    f.identify();
    f.handler.setFocusedChannel(-1);
    f.replySet(QStringLiteral("90"), QStringLiteral("30"), QStringLiteral("-20"));
    QCOMPARE(f.handler.getAzimuthValue(), QStringLiteral("90"));
    QCOMPARE(f.handler.getElevationValue(), QStringLiteral("30"));
    QCOMPARE(f.handler.getPeakValue(), QStringLiteral("-20"));
    // With eight sectors of 45 degrees, each centred on its channel, azimuth 90 gives (90 + 22.5)
    // / 45 = 2.5, so channel 2. Peak -20 is loud enough to count as talking.
    QCOMPARE(f.log.take(), (QStringList{"far off", "same 0", "sig 2 on", "state 2 2"}));
    // Stage 0 means no reply set is half done.
    QCOMPARE(f.handler.getReplyStage(), 0);
}

void TestTcc2Handler::valuesWaitForPeak()
{
    Fixture f;
    f.identify();
    feed(&f.handler, azimuth(QStringLiteral("45")) + elevation(QStringLiteral("10")));
    QVERIFY(f.log.entries.isEmpty());
    // Stage 1 marks angles that are stored but not yet evaluated. Azimuth 45 then gives (45 +
    // 22.5) / 45 = 1.5, so channel 1 once the peak arrives.
    QCOMPARE(f.handler.getReplyStage(), 1);
    feed(&f.handler, peak(QStringLiteral("-10")));
    QCOMPARE(f.log.take(), (QStringList{"far off", "same 0", "sig 1 on", "state 1 2"}));
}

void TestTcc2Handler::azimuthToChannel_data()
{
    // The column type and the streamed value must agree exactly, hence the f suffix on the row
    // values; a plain 0.0 would be a double and Qt Test would reject the row.
    QTest::addColumn<float>("azimuth");
    QTest::addColumn<int>("channel");
    QTest::newRow("0") << 0.0f << 0;
    QTest::newRow("22.4") << 22.4f << 0;
    // The lower edge belongs to the higher channel: (22.5 + 22.5) / 45 is exactly 1, while 22.4
    // gives 0.998 and stays in channel 0.
    QTest::newRow("22.5") << 22.5f << 1;
    // Here (337.5 + 22.5) / 45 is 8, one past the last channel, and the answer must be 0. The next
    // row, 337, gives 7.99 and is still channel 7.
    QTest::newRow("337.5 out of range") << 337.5f << 0;
    QTest::newRow("337") << 337.0f << 7;
    QTest::newRow("350") << 350.0f << 0;
    QTest::newRow("360") << 360.0f << 0;
    // Negative angles are not wrapped: -30 read as 330 would be channel 7, but 0 is expected.
    QTest::newRow("-30 out of range") << -30.0f << 0;
    // Converting an infinite float to an integer is undefined in C++, so the row demands a fixed
    // answer.
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << 0;
}

void TestTcc2Handler::azimuthToChannel()
{
    QFETCH(float, azimuth);
    QFETCH(int, channel);
    SennheiserTCC2Handler handler;
    // Eight channels make the sectors 45 degrees wide; the expected values in the rows hold for
    // this count.
    handler.setChannelCount(8);
    QCOMPARE(handler.convertAzimuthToChannel(azimuth), channel);
}

void TestTcc2Handler::peakRule_data()
{
    QTest::addColumn<QString>("peak");
    QTest::addColumn<QStringList>("expected");
    // Both lists assume azimuth 0, which is channel 0. "same 0" appears for silence too, so it
    // tells an evaluated quiet peak from one that was not evaluated.
    const QStringList talking{"far off", "same 0", "sig 0 on", "state 0 2"};
    const QStringList silence{"far off", "same 0"};
    QTest::newRow("-45 silence") << "-45" << silence;
    QTest::newRow("-44 talking") << "-44" << talking;
    // The fraction counts: cut to a whole number, -44.5 would become -44 and pass as talking.
    QTest::newRow("-44.5 silence") << "-44.5" << silence;
    QTest::newRow("-43.9 talking") << "-43.9" << talking;
    QTest::newRow("no number: not evaluated") << "null" << QStringList{"far off"};
    // An empty value makes the peak reply invalid JSON, yet the angles in the same text still
    // produce "far off".
    QTest::newRow("empty: not evaluated") << "" << QStringList{"far off"};
}

void TestTcc2Handler::peakRule()
{
    QFETCH(QString, peak);
    QFETCH(QStringList, expected);
    Fixture f;
    f.identify();
    f.replySet(QStringLiteral("0"), QStringLiteral("0"), peak);
    QCOMPARE(f.log.entries, expected);
    QCOMPARE(f.handler.getReplyStage(), 0);
}

void TestTcc2Handler::talkerChangeAndSilence()
{
    Fixture f;
    f.identify();
    f.replySet(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("-10"));
    f.log.take();
    // The test sets the focus itself, so that the focused channel (0) and the last talker (2)
    // differ when silence comes.
    f.handler.setFocusedChannel(0);
    f.replySet(QStringLiteral("90"), QStringLiteral("0"), QStringLiteral("-10"));
    // The old talker is switched off before the new one is switched on.
    QCOMPARE(f.log.take(), (QStringList{"far off", "same 0", "sig 0 off", "state 0 1", "sig 2 on", "state 2 2"}));
    f.replySet(QStringLiteral("90"), QStringLiteral("0"), QStringLiteral("-60"));
    // Silence switches off the last talker first and then the focused channel, and afterwards no
    // last channel is remembered (-1).
    QCOMPARE(f.log.take(), (QStringList{"far off", "same 0", "sig 2 off", "state 2 1", "sig 0 off", "state 0 1"}));
    QCOMPARE(f.handler.getLastChannel(), -1);
}

void TestTcc2Handler::farEnd_data()
{
    QTest::addColumn<QString>("az");
    QTest::addColumn<QString>("el");
    QTest::addColumn<bool>("far");
    QTest::newRow("315/90") << "315" << "90" << true;
    // The angles are compared as numbers, not as text: "315.0" matches 315. The two rows after
    // this miss by half a degree and by one degree and must not match.
    QTest::newRow("315.0/90.0") << "315.0" << "90.0" << true;
    QTest::newRow("315.5/90") << "315.5" << "90" << false;
    QTest::newRow("315/89") << "315" << "89" << false;
}

void TestTcc2Handler::farEnd()
{
    QFETCH(QString, az);
    QFETCH(QString, el);
    QFETCH(bool, far);
    Fixture f;
    f.identify();
    // A talker on channel 0 together with focus on 0 gives the far end something to switch off.
    f.replySet(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("-10"));
    f.handler.setFocusedChannel(0);
    f.log.take();
    f.replySet(az, el, QStringLiteral("-60"));
    // Channel 0 is switched off twice because it is both the last talker and the focused channel,
    // and "far on" comes after both. For the near misses the first entry is enough to show that
    // the far end was not recognised.
    if (far)
        QCOMPARE(f.log.entries, (QStringList{"same 0", "sig 0 off", "state 0 1", "sig 0 off", "state 0 1",
                                             "far on"}));
    else
        QCOMPARE(f.log.entries.first(), QStringLiteral("far off"));
}

void TestTcc2Handler::muteReply()
{
    Fixture f;
    f.identify();
    feed(&f.handler, QStringLiteral("{\"audio\":{\"mute\":true}}\r\n"));
    feed(&f.handler, QStringLiteral("{\"audio\":{\"mute\":true}}\r\n"));
    // Two equal replies give one entry, since a mute state is reported when it changes.
    QCOMPARE(f.log.take(), QStringList{"mute on"});
    // While muted a talker is not reported.
    f.replySet(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("-10"));
    QCOMPARE(f.log.take(), (QStringList{"far off", "same 0"}));
    feed(&f.handler, QStringLiteral("{\"audio\":{\"mute\":false}}\r\n"));
    QCOMPARE(f.log.take(), QStringList{"mute off"});
}

void TestTcc2Handler::errorTextDropped()
{
    Fixture f;
    f.identify();
    // The error object sits between two good replies, and the whole text is dropped with it: the
    // azimuth in front leaves no stage behind and the peak after it starts no evaluation.
    feed(&f.handler, azimuth(QStringLiteral("0")) + QStringLiteral("{\"error\":1}") + peak(QStringLiteral("-10")));
    QVERIFY(f.log.entries.isEmpty());
    QCOMPARE(f.handler.getReplyStage(), 0);
}

void TestTcc2Handler::replyCutInTwo()
{
    Fixture f;
    f.identify();
    const QString whole = azimuth(QStringLiteral("45")) + elevation(QStringLiteral("0")) + peak(QStringLiteral("-10"));
    // The azimuth reply is 31 characters long, so the cut falls 9 characters into the elevation
    // reply.
    feed(&f.handler, whole.left(40));
    QVERIFY(f.log.entries.isEmpty());
    // The complete azimuth reply is held back together with the cut one; nothing is evaluated
    // until the rest arrives.
    QCOMPARE(f.handler.getPartialText(), whole.left(40));
    feed(&f.handler, whole.mid(40));
    // The result must be the same as for an uncut text.
    QCOMPARE(f.log.take(), (QStringList{"far off", "same 0", "sig 1 on", "state 1 2"}));
    QVERIFY(f.handler.getPartialText().isEmpty());
}

void TestTcc2Handler::overlongPartialDropped()
{
    Fixture f;
    f.identify();
    // One character above the limit, and without any JSON in it, so the text can neither be parsed
    // nor kept.
    feed(&f.handler, QString(SennheiserTCC2Handler::kMaxPartialText + 1, QLatin1Char('x')));
    QVERIFY(f.handler.getPartialText().isEmpty());
    feed(&f.handler, peak(QStringLiteral("-10")));
    // The next good reply must not be glued to the dropped text. A peak alone, with no angles
    // before it, still gives the four entries of a talker.
    QCOMPARE(f.log.entries.size(), 4);
}

void TestTcc2Handler::stopResets()
{
    Fixture f;
    f.identify();
    // The unfinished object at the end leaves text waiting, so stopping has something to throw
    // away.
    feed(&f.handler, azimuth(QStringLiteral("45")) + QStringLiteral("{\"m\":"));
    f.handler.stopMicSignal();
    QVERIFY(!f.handler.isPolling());
    QVERIFY(f.handler.getModelName().isEmpty());
    QVERIFY(f.handler.getPartialText().isEmpty());
    QVERIFY(f.handler.getAzimuthValue().isEmpty());
    QCOMPARE(f.handler.getReplyStage(), 0);
}

// The handler needs no window, so a core application is enough. The moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestTcc2Handler)
#include "tst_sennheiser_tcc2_handler.moc"
