// Biamp handler: framing, dispatch, alias discovery, the subscription queue
// with its pacing and token numbering, start and stop.

#include "BiampTestSupport.h"
#include "mic/handlers/BiampLineFramer.h"

#include <QtTest>

namespace {

const QString kBanner = QStringLiteral("Welcome to the Tesira Text Protocol Server...");

// The helpers build the expected commands with their closing CR LF, because the tests compare them
// literally with what was sent or queued.
QString states(const QString &tag, const QString &token)
{
    return QStringLiteral("%1 subscribe states %2 100\r\n").arg(tag, token);
}

QString numChannels(const QString &tag)
{
    return tag + QStringLiteral(" get numChannels\r\n");
}

// The channel counts within one microphone, while the token number runs on across all of them.
// Channel 1 of BrenaParleMic2 after eight channels of BrenaParleMic1 is therefore (tag, 1, 9).
QString audioSources(const QString &tag, int channel, int token)
{
    return QStringLiteral("%1 subscribe audioSources %2 CamvoxAudioSource%3 100\r\n").arg(tag).arg(channel).arg(token);
}

// Uses the same token name as the audio-source subscription of that channel, so the two belong
// together by number; this command has no trailing 100.
QString mute(const QString &tag, int channel, int token)
{
    return QStringLiteral("%1 subscribe mute %2 CamvoxAudioSource%3\r\n").arg(tag).arg(channel).arg(token);
}

} // namespace

// Most tests drive a BiampFixture: text is fed in as if the device had sent it, then sent() shows
// the commands that went out and engine.events the reports made. The rule behind many of them is
// that one command is outstanding at a time and the reply to it releases the next from the queue.
class TestBiampSubscriptions : public QObject
{
    Q_OBJECT

private slots:
    void constructorSetsBrandAndPort();
    void bannerAsksForAliasesAndReportsReady();
    void aliasReplyBuildsQueueInOrder();
    void repliesReleaseOneCommandEach_data();
    void repliesReleaseOneCommandEach();
    void tokensGoOutInRisingOrderUpToTwelve();
    void channelCountReplyThatIsNotANumberAddsNothing_data();
    void channelCountReplyThatIsNotANumberAddsNothing();
    void valueReplyToSubscriptionOnlyReleasesNext();
    void unrecognisedTagsAreIgnored_data();
    void unrecognisedTagsAreIgnored();
    void aliasReplyWithoutTagsStillReportsModel();
    void meterOfEarlierAliasReplyStaysSubscribed();
    void forgetSystemDropsWhatAReconnectionKeeps();
    void stopThenNewConnectionNumbersTokensFromOne();
    void meterChannelStartIndex_data();
    void meterChannelStartIndex();
    void tokenLookups_data();
    void tokenLookups();
    void framingHoldsUnfinishedReads();
    void emptyLinesHaveNoEffect();
    void consoleLinesOnlyWhenSwitchedOn();
    void framerCapReleasesCompleteLinesAndDropsOverlongLine();
    void noTransportSendsNothingButKeepsQueue();
    void refusedLogInReportsAccount();
    void stopReportsTrackedChannelsAndFocus();
};

void TestBiampSubscriptions::constructorSetsBrandAndPort()
{
    BiampHandler handler;
    QCOMPARE(handler.getBrandName(), QStringLiteral("Biamp"));
    QCOMPARE(handler.getEndpointPort(), 22);
    // The ratio before a threshold is set; forgetSystemDropsWhatAReconnectionKeeps() sees it
    // change to 0.5 for a threshold of 50.
    QCOMPARE(handler.getIntensityRatio(), 0.8);
}

void TestBiampSubscriptions::bannerAsksForAliasesAndReportsReady()
{
    BiampFixture f;
    // The banner is what starts the exchange: it makes the handler report ready and send the alias
    // request.
    f.line(kBanner);
    QCOMPARE(f.sent(), QStringList{QStringLiteral("SESSION get aliases\r\n")});
    QCOMPARE(f.handler.getCurrentCommand(), QStringLiteral("SESSION get aliases\r\n"));
    QCOMPARE(f.engine.events, QStringList{QStringLiteral("ready")});
    // A second banner on the same link asks again.
    f.line(kBanner);
    QCOMPARE(f.sent().size(), 2);
}

void TestBiampSubscriptions::aliasReplyBuildsQueueInOrder()
{
    BiampFixture f;
    // A stale name, so that the empty name expected below proves that the alias reply clears it.
    f.handler.setModelName(QStringLiteral("old"));
    // The tags are given out of order and with one foreign name. The queue follows its own order:
    // active microphone, then channel counts, then meters by rising number. Mixer1 leaves no trace
    // in it.
    f.connectWithAliases({QStringLiteral("Mixer1"), QStringLiteral("BrenaMeter3"), QStringLiteral("BrenaParleMic1"),
                          QStringLiteral("BrenaActiveMic"), QStringLiteral("BrenaMeter1")});
    QVERIFY(f.handler.getHasActiveMic());
    QCOMPARE(f.handler.getModelName(), QString());
    QCOMPARE(f.engine.events, (QStringList{QStringLiteral("ready"), QStringLiteral("model")}));
    // The first subscription went out at once; the rest wait in order.
    QCOMPARE(f.sent().last(), states(QStringLiteral("BrenaActiveMic"), QStringLiteral("CamvoxActiveMic")));
    QCOMPARE(f.handler.getCommandQueue(),
             (QStringList{numChannels(QStringLiteral("BrenaParleMic1")),
                          states(QStringLiteral("BrenaMeter1"), QStringLiteral("CamvoxMeter1")),
                          states(QStringLiteral("BrenaMeter3"), QStringLiteral("CamvoxMeter3"))}));
}

void TestBiampSubscriptions::repliesReleaseOneCommandEach_data()
{
    QTest::addColumn<QString>("reply");
    // An error reply must release the next command just as a success does, otherwise one missing
    // block would stall all later subscriptions.
    QTest::newRow("+OK") << QStringLiteral("+OK");
    QTest::newRow("-ERR") << QStringLiteral("-ERR address not found: {\"deviceId\":0}");
}

void TestBiampSubscriptions::repliesReleaseOneCommandEach()
{
    QFETCH(QString, reply);
    BiampFixture f;
    f.connectWithAliases({QStringLiteral("BrenaActiveMic"), QStringLiteral("BrenaParleMic1"),
                          QStringLiteral("BrenaMeter1"), QStringLiteral("BrenaMeter3")});
    const QString tag = QStringLiteral("BrenaParleMic1");
    QStringList expected{QStringLiteral("SESSION get aliases\r\n"),
                         states(QStringLiteral("BrenaActiveMic"), QStringLiteral("CamvoxActiveMic"))};
    QCOMPARE(f.sent(), expected);

    f.line(reply);
    expected << numChannels(tag);
    QCOMPARE(f.sent(), expected);

    // The channel-count reply queues the audio-source subscriptions behind
    // the meter subscriptions and releases the next command.
    f.line(QStringLiteral("+OK \"value\":2"));
    expected << states(QStringLiteral("BrenaMeter1"), QStringLiteral("CamvoxMeter1"));
    QCOMPARE(f.sent(), expected);
    QCOMPARE(f.handler.getParleMicList().first().numChannels, 2);

    // Two channels give tokens 1 and 2, each with an audio-source and a mute subscription. They
    // come after BrenaMeter3, which was queued with the alias reply.
    const QStringList rest{states(QStringLiteral("BrenaMeter3"), QStringLiteral("CamvoxMeter3")),
                           audioSources(tag, 1, 1), mute(tag, 1, 1), audioSources(tag, 2, 2), mute(tag, 2, 2)};
    for (const QString &next : rest) {
        // The length of sent() is part of the comparison, so a reply that released two commands at
        // once would fail here.
        f.line(reply);
        expected << next;
        QCOMPARE(f.sent(), expected);
    }
    // Queue empty: a reply sends nothing and the last command stays current.
    f.line(reply);
    QCOMPARE(f.sent(), expected);
    QCOMPARE(f.handler.getCurrentCommand(), mute(tag, 2, 2));
}

void TestBiampSubscriptions::tokensGoOutInRisingOrderUpToTwelve()
{
    BiampFixture f;
    // Listed in reverse to show that the count requests, and with them the token numbers, follow
    // the microphone number and not the order of the reply.
    f.connectWithAliases({QStringLiteral("BrenaParleMic2"), QStringLiteral("BrenaParleMic1")});
    QCOMPARE(f.sent().last(), numChannels(QStringLiteral("BrenaParleMic1")));
    f.line(QStringLiteral("+OK \"value\":8"));
    QCOMPARE(f.sent().last(), numChannels(QStringLiteral("BrenaParleMic2")));
    f.line(QStringLiteral("+OK \"value\":8"));

    QStringList expected;
    for (int c = 1; c <= 8; ++c)
        expected << audioSources(QStringLiteral("BrenaParleMic1"), c, c) << mute(QStringLiteral("BrenaParleMic1"), c, c);
    // Only twelve tokens exist. BrenaParleMic1 takes 1 to 8 for its eight channels, so
    // BrenaParleMic2 gets 9 to 12 for channels 1 to 4 and its channels 5 to 8 are not subscribed.
    for (int c = 1; c <= 4; ++c)
        expected << audioSources(QStringLiteral("BrenaParleMic2"), c, c + 8)
                 << mute(QStringLiteral("BrenaParleMic2"), c, c + 8);
    // The second count reply has already released the first subscription, so the last sent command
    // and the queue are joined to get the complete sequence.
    QStringList sentNow{f.sent().last()};
    sentNow << f.handler.getCommandQueue();
    QCOMPARE(sentNow, expected);
    QCOMPARE(f.handler.getAudioSourceMuteMap().size(), 12);
    // The reported count is kept as 8 although only four of these channels got a token.
    QCOMPARE(f.handler.getParleMicList().at(1).numChannels, 8);
}

void TestBiampSubscriptions::channelCountReplyThatIsNotANumberAddsNothing_data()
{
    QTest::addColumn<QString>("reply");
    // The rows cover text, zero, a negative number, a fraction and a reply without the colon; only
    // a positive whole number adds channels.
    QTest::newRow("text") << QStringLiteral("+OK \"value\":eight");
    QTest::newRow("zero") << QStringLiteral("+OK \"value\":0");
    QTest::newRow("negative") << QStringLiteral("+OK \"value\":-3");
    QTest::newRow("fraction") << QStringLiteral("+OK \"value\":2.5");
    QTest::newRow("no colon") << QStringLiteral("+OK value 8");
}

void TestBiampSubscriptions::channelCountReplyThatIsNotANumberAddsNothing()
{
    QFETCH(QString, reply);
    BiampFixture f;
    f.connectWithAliases({QStringLiteral("BrenaParleMic1"), QStringLiteral("BrenaMeter1")});
    f.line(reply);
    // The unusable reply still counts as the answer to the numChannels request, so the meter
    // subscription goes out and the queue does not stall.
    QCOMPARE(f.sent().last(), states(QStringLiteral("BrenaMeter1"), QStringLiteral("CamvoxMeter1")));
    QVERIFY(f.handler.getCommandQueue().isEmpty());
    QVERIFY(f.handler.getAudioSourceMuteMap().isEmpty());
}

void TestBiampSubscriptions::valueReplyToSubscriptionOnlyReleasesNext()
{
    BiampFixture f;
    f.connectWithAliases({QStringLiteral("BrenaParleMic1"), QStringLiteral("BrenaMeter1"),
                          QStringLiteral("BrenaMeter2")});
    // Answers the numChannels request: one channel adds one audio-source and one mute subscription
    // behind BrenaMeter2, while BrenaMeter1 goes out.
    f.line(QStringLiteral("+OK \"value\":1"));
    QCOMPARE(f.sent().last(), states(QStringLiteral("BrenaMeter1"), QStringLiteral("CamvoxMeter1")));
    const QStringList queued = f.handler.getCommandQueue();
    // A "+OK" with "value" while a subscription is current is no channel count.
    f.line(QStringLiteral("+OK \"value\":5"));
    QCOMPARE(f.sent().last(), queued.first());
    QCOMPARE(f.handler.getCommandQueue(), queued.mid(1));
    // Still the one entry from the real channel count. Had the 5 been read as a count, further
    // tokens would have been added.
    QCOMPARE(f.handler.getAudioSourceMuteMap().size(), 1);
}

void TestBiampSubscriptions::unrecognisedTagsAreIgnored_data()
{
    QTest::addColumn<QString>("reply");
    // A tag counts only with a known number, in exact case and with its quotes. The closing quote
    // matters for "BrenaParleMic10", which would otherwise pass for BrenaParleMic1 followed by a
    // zero.
    QTest::newRow("mic 7") << QStringLiteral("+OK \"list\":[\"BrenaParleMic7\"]");
    QTest::newRow("meter 9") << QStringLiteral("+OK \"list\":[\"BrenaMeter9\"]");
    QTest::newRow("unquoted") << QStringLiteral("+OK \"list\":[BrenaParleMic1 BrenaMeter1 BrenaActiveMic]");
    QTest::newRow("longer name") << QStringLiteral("+OK \"list\":[\"BrenaParleMic10\" \"BrenaMeter12\"]");
    QTest::newRow("lower case") << QStringLiteral("+OK \"list\":[\"brenaparlemic1\"]");
}

void TestBiampSubscriptions::unrecognisedTagsAreIgnored()
{
    QFETCH(QString, reply);
    BiampFixture f;
    f.line(kBanner);
    f.line(reply);
    QVERIFY(f.handler.getParleMicList().isEmpty());
    QVERIFY(f.handler.getMeterChannelCountMap().isEmpty());
    QVERIFY(!f.handler.getHasActiveMic());
    // The alias request stays the only command sent, so nothing was subscribed and nothing was
    // released.
    QCOMPARE(f.sent(), QStringList{QStringLiteral("SESSION get aliases\r\n")});
}

void TestBiampSubscriptions::aliasReplyWithoutTagsStillReportsModel()
{
    BiampFixture f;
    f.line(kBanner);
    // "-ERR" to the alias request subscribes nothing.
    f.line(QStringLiteral("-ERR INVALID_COMMAND"));
    QCOMPARE(f.engine.events, QStringList{QStringLiteral("ready")});
    // The alias request is still the current command after the "-ERR", so a list that comes later
    // is accepted. An empty list is a valid answer: the model is reported although there is
    // nothing to subscribe.
    f.line(QStringLiteral("+OK \"list\":[]"));
    QCOMPARE(f.engine.events, (QStringList{QStringLiteral("ready"), QStringLiteral("model")}));
    QCOMPARE(f.sent().size(), 1);
}

void TestBiampSubscriptions::meterOfEarlierAliasReplyStaysSubscribed()
{
    BiampFixture f;
    f.connectWithAliases({QStringLiteral("BrenaMeter2")});
    // stopMicSignal() keeps the map of known meters. The next alias reply adds to it, so
    // BrenaMeter2 is subscribed again although the second list does not name it.
    f.handler.stopMicSignal();
    f.connectWithAliases({QStringLiteral("BrenaMeter1")});
    QCOMPARE(f.sent().last(), states(QStringLiteral("BrenaMeter1"), QStringLiteral("CamvoxMeter1")));
    QCOMPARE(f.handler.getCommandQueue(),
             QStringList{states(QStringLiteral("BrenaMeter2"), QStringLiteral("CamvoxMeter2"))});
    // Its "-ERR" is skipped like any other.
    f.line(QStringLiteral("+OK"));
    // The "+OK" released the BrenaMeter2 subscription, and this line answers it. The queue was
    // already empty by then and must stay so.
    f.line(QStringLiteral("-ERR address not found"));
    QVERIFY(f.handler.getCommandQueue().isEmpty());
}

void TestBiampSubscriptions::forgetSystemDropsWhatAReconnectionKeeps()
{
    BiampFixture f;
    // Set before the connection and different from the defaults where these are checked:
    // forgetSystem() must leave both options alone. The threshold of 50 is read back below as the
    // ratio 0.5.
    f.handler.setChannelPickup(1);
    f.handler.setChannelIntensityThreshold(50);
    f.connectWithAliases({QStringLiteral("BrenaActiveMic"), QStringLiteral("BrenaMeter2")});
    // Fills the map of active sources, so that its being empty after forgetSystem() means
    // something. The four checks that follow make sure that there is state to forget.
    f.line(BiampText::statesReport(QStringLiteral("CamvoxActiveMic"), {true, false}));
    QVERIFY(f.handler.getHasActiveMic());
    QVERIFY(!f.handler.getMeterChannelCountMap().isEmpty());
    QVERIFY(!f.handler.getAudioSourceActiveMap().isEmpty());
    QVERIFY(!f.handler.getCurrentCommand().isEmpty());

    f.handler.forgetSystem();
    QVERIFY(!f.handler.getHasActiveMic());
    QVERIFY(f.handler.getMeterChannelCountMap().isEmpty());
    QVERIFY(f.handler.getAudioSourceActiveMap().isEmpty());
    QVERIFY(f.handler.getCurrentCommand().isEmpty());
    QVERIFY(f.handler.getCommandQueue().isEmpty());
    QVERIFY(f.handler.getParleMicList().isEmpty());
    QVERIFY(f.handler.getAudioSourceMuteMap().isEmpty());
    // The options the engine hands over stay.
    QCOMPARE(f.handler.getChannelPickup(), 1);
    QCOMPARE(f.handler.getIntensityRatio(), 0.5);

    // A later system is subscribed as if it were the first.
    f.connectWithAliases({QStringLiteral("BrenaMeter1")});
    QCOMPARE(f.sent().last(), states(QStringLiteral("BrenaMeter1"), QStringLiteral("CamvoxMeter1")));
    // BrenaMeter2 of the earlier system is not subscribed again, which is the difference from a
    // mere stopMicSignal().
    QVERIFY(f.handler.getCommandQueue().isEmpty());
}

void TestBiampSubscriptions::stopThenNewConnectionNumbersTokensFromOne()
{
    BiampFixture f;
    f.connectWithAliases({QStringLiteral("BrenaParleMic1")});
    // Three channels use up tokens 1 to 3. If the stop did not reset the numbering, the single
    // channel of the second connection would get token 4.
    f.line(QStringLiteral("+OK \"value\":3"));
    QCOMPARE(f.handler.getAudioSourceMuteMap().size(), 3);
    f.handler.stopMicSignal();
    QVERIFY(f.handler.getAudioSourceMuteMap().isEmpty());
    QVERIFY(f.handler.getCommandQueue().isEmpty());
    f.connectWithAliases({QStringLiteral("BrenaParleMic1")});
    f.line(QStringLiteral("+OK \"value\":1"));
    QCOMPARE(f.sent().last(), audioSources(QStringLiteral("BrenaParleMic1"), 1, 1));
}

void TestBiampSubscriptions::meterChannelStartIndex_data()
{
    QTest::addColumn<QStringList>("meters");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("start");
    // With both meters present, CamvoxMeter1 reports 4 states and CamvoxMeter3 reports 6. A meter
    // starts where the ones before it end: 0 for meter 1 and 4 for meter 3. A token that is not
    // found gives the sum, 4 + 6 = 10.
    const QStringList oneAndThree{QStringLiteral("BrenaMeter1"), QStringLiteral("BrenaMeter3")};
    QTest::newRow("meter 1") << oneAndThree << QStringLiteral("CamvoxMeter1") << 0;
    QTest::newRow("meter 3 after 4 states") << oneAndThree << QStringLiteral("CamvoxMeter3") << 4;
    QTest::newRow("absent meter: the sum") << oneAndThree << QStringLiteral("CamvoxMeter2") << 10;
    QTest::newRow("unknown token: the sum") << oneAndThree << QStringLiteral("CamvoxMeter9") << 10;
    // With no meters at all the answer is -1, so it cannot be confused with the valid start 0.
    QTest::newRow("no meters") << QStringList() << QStringLiteral("CamvoxMeter1") << -1;
    QTest::newRow("only meter 3") << QStringList{QStringLiteral("BrenaMeter3")} << QStringLiteral("CamvoxMeter3") << 0;
}

void TestBiampSubscriptions::meterChannelStartIndex()
{
    QFETCH(QStringList, meters);
    QFETCH(QString, token);
    QFETCH(int, start);
    BiampFixture f;
    f.connectWithAliases(meters);
    // Both reports are fed in for every row, also when the meter was not in the alias list. The
    // row with only meter 3 expects 0, so the 4 states of the unlisted meter 1 must not be
    // counted.
    f.line(BiampText::statesReport(QStringLiteral("CamvoxMeter1"), {false, false, false, false}));
    f.line(BiampText::statesReport(QStringLiteral("CamvoxMeter3"), {false, false, false, false, false, false}));
    QCOMPARE(f.handler.getBrenaMeterChannelStartIndex(token), start);
}

void TestBiampSubscriptions::tokenLookups_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("start");
    QTest::newRow("token 1") << BiampText::muteReport(1, true) << QStringLiteral("CamvoxAudioSource1") << 0;
    // Each token covers eight channels, so token 12 starts at (12 - 1) * 8 = 88. The row also
    // guards against finding "CamvoxAudioSource1" at the front of "CamvoxAudioSource12".
    QTest::newRow("token 12 is not token 1") << BiampText::muteReport(12, true) << QStringLiteral("CamvoxAudioSource12") << 88;
    // Twelve is the highest token, so 13 gives an empty token and -1.
    QTest::newRow("token 13 is none") << BiampText::muteReport(13, true) << QString() << -1;
    QTest::newRow("unquoted") << QStringLiteral("publishToken CamvoxAudioSource3 value") << QString() << -1;
}

void TestBiampSubscriptions::tokenLookups()
{
    QFETCH(QString, line);
    QFETCH(QString, token);
    QFETCH(int, start);
    BiampHandler handler;
    QCOMPARE(handler.getAudioSourceToken(line), token);
    QCOMPARE(handler.getChannelStartIndex(line), start);
    // Pages count from 1: start 0 gives 0 / 8 + 1 = 1 and start 88 gives 88 / 8 + 1 = 12. Page 0
    // stands for no token.
    QCOMPARE(handler.getChannelPageIndex(token), token.isEmpty() ? 0 : start / 8 + 1);
}

void TestBiampSubscriptions::framingHoldsUnfinishedReads()
{
    BiampFixture f;
    // The banner line is complete, but the read ends inside the next line:
    // everything waits, the complete line included.
    f.feed(kBanner + QStringLiteral("\r\n+OK \"list\":[\"Brena"));
    QVERIFY(f.sent().isEmpty());
    QVERIFY(f.engine.events.isEmpty());
    // Completes the text of the line but not the line itself; without its CR LF nothing may be
    // handled yet.
    f.feed(QStringLiteral("Meter1\"]"));
    QVERIFY(f.sent().isEmpty());
    f.feed(QStringLiteral("\r"));
    QVERIFY(f.sent().isEmpty());
    // The CR LF may even be split across reads.
    f.feed(QStringLiteral("\n"));
    QCOMPARE(f.engine.events, (QStringList{QStringLiteral("ready"), QStringLiteral("model")}));
    // Both held lines are now handled in order: the banner sends the alias request, and the list
    // then sends the meter subscription. A read that ends in CR LF leaves nothing pending.
    QCOMPARE(f.sent(), (QStringList{QStringLiteral("SESSION get aliases\r\n"),
                                    states(QStringLiteral("BrenaMeter1"), QStringLiteral("CamvoxMeter1"))}));
    QVERIFY(f.handler.getPendingData().isEmpty());
}

void TestBiampSubscriptions::emptyLinesHaveNoEffect()
{
    BiampFixture f;
    // Switched on so that an empty line, if it were handled at all, would show up as a console
    // signal.
    f.handler.setConsoleLogEnabled(true);
    QSignalSpy console(&f.handler, &GetMicObjectHandler::emitConsoleLog);
    f.feed(QStringLiteral("\r\n\r\n\r\n"));
    QCOMPARE(console.count(), 0);
    QVERIFY(f.engine.events.isEmpty());
    QVERIFY(f.sent().isEmpty());
}

void TestBiampSubscriptions::consoleLinesOnlyWhenSwitchedOn()
{
    BiampFixture f;
    QSignalSpy console(&f.handler, &GetMicObjectHandler::emitConsoleLog);
    f.line(QStringLiteral("+OK"));
    QCOMPARE(console.count(), 0);
    f.handler.setConsoleLogEnabled(true);
    // Three lines, the middle one empty: only the other two may reach the console.
    f.feed(QStringLiteral("one\r\n\r\ntwo\r\n"));
    QCOMPARE(console.count(), 2);
    QCOMPARE(console.at(0).at(0).toString(), QStringLiteral("Received mic data = one"));
    QCOMPARE(console.at(1).at(0).toString(), QStringLiteral("Received mic data = two"));
}

void TestBiampSubscriptions::framerCapReleasesCompleteLinesAndDropsOverlongLine()
{
    BiampLineFramer framer;
    // As long as the cap itself, so together with any text already held it exceeds the cap.
    const QString longLine(BiampLineFramer::kMaxPendingChars, QLatin1Char('x'));
    bool overflowed = false;

    // Complete lines held before the cap is hit come out when it is hit.
    QVERIFY(framer.take(QStringLiteral("a\r\nb\r\nunfinished"), &overflowed).isEmpty());
    QVERIFY(!overflowed);
    // Now cap + 16 characters are pending. The two complete lines are released, and what is left,
    // "unfinished" plus the long text, is cap + 10 characters and still too long.
    QCOMPARE(framer.take(longLine, &overflowed), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QVERIFY(overflowed);
    // The unfinished line alone is over the cap: dropped, up to its end.
    QVERIFY(framer.pending().isEmpty());
    // Still part of the dropped line, whose end has not come yet, so it is thrown away and not
    // held.
    QVERIFY(framer.take(QStringLiteral("more of it"), &overflowed).isEmpty());
    // The first CR LF ends the dropped line, so " end" is discarded too and "next" is the first
    // line that counts. The empty string at the end is what follows the last CR LF; the handler
    // ignores empty lines.
    QCOMPARE(framer.take(QStringLiteral(" end\r\nnext\r\n"), &overflowed),
             (QStringList{QStringLiteral("next"), QString()}));
    QVERIFY(!overflowed);
    // Back to normal.
    QCOMPARE(framer.take(QStringLiteral("c\r\n")), (QStringList{QStringLiteral("c"), QString()}));
}

void TestBiampSubscriptions::noTransportSendsNothingButKeepsQueue()
{
    BiampHandler handler;
    BiampEngineStandIn engine(&handler);
    handler.triggerToParserMicReplyData(kBanner + QStringLiteral("\r\n") + BiampText::aliasReply({QStringLiteral("BrenaMeter1"), QStringLiteral("BrenaMeter2")}) + QStringLiteral("\r\n"));
    handler.parserMicReplyData();
    // The first subscription becomes the current command although there is nothing to send it
    // through, and the second waits for a reply as usual.
    QCOMPARE(handler.getCurrentCommand(), states(QStringLiteral("BrenaMeter1"), QStringLiteral("CamvoxMeter1")));
    QCOMPARE(handler.getCommandQueue().size(), 1);
    // doAuth without a transport does nothing.
    handler.doAuth();
}

void TestBiampSubscriptions::refusedLogInReportsAccount()
{
    BiampFixture f;
    // Called directly, without a log-in: the test covers only the way from the handler's slot to
    // the engine's account report.
    f.handler.onAuthenticationFailed();
    QCOMPARE(f.engine.events, QStringList{QStringLiteral("accountNg")});
}

void TestBiampSubscriptions::stopReportsTrackedChannelsAndFocus()
{
    BiampFixture f;
    f.connectWithAliases({QStringLiteral("BrenaParleMic1"), QStringLiteral("BrenaMeter1")});
    f.line(QStringLiteral("+OK \"value\":2"));
    // The two sources reported for token 1 become the tracked channels 2 and 4, as the off reports
    // below show, and channel 2 gets the focus.
    f.line(BiampText::audioSourceReport(1, {{90.0, 0.9}, {180.0, 0.6}}));
    QCOMPARE(f.engine.focused, 2);
    // No CR LF, so the text stays pending and gives stopMicSignal() something to clear.
    f.feed(QStringLiteral("held text"));
    // Drops the reports made so far, so the list below holds only those of the stop.
    f.engine.clear();

    f.handler.stopMicSignal();
    // Every tracked channel is switched off first, then the focused one gets its state report.
    // That last report carries the JSON object checked next.
    QCOMPARE(f.engine.events, (QStringList{QStringLiteral("signal 2 off"), QStringLiteral("signal 4 off"),
                                           QStringLiteral("state 2 1")}));
    QVERIFY(f.engine.micData.first().value<QJsonDocument>().isObject());
    QVERIFY(f.handler.getTrackedZones().isEmpty());
    QVERIFY(f.handler.getCommandQueue().isEmpty());
    QVERIFY(f.handler.getParleMicList().isEmpty());
    QVERIFY(f.handler.getAudioSourceMuteMap().isEmpty());
    QVERIFY(f.handler.getPendingData().isEmpty());
    QVERIFY(!f.handler.getLastMuteAll());
    // Kept across a stop.
    QCOMPARE(f.handler.getMeterChannelCountMap().keys(), QStringList{QStringLiteral("CamvoxMeter1")});
    QVERIFY(!f.handler.getCurrentCommand().isEmpty());

    // A focused channel that is not tracked gets an off report without micData.
    f.engine.clear();
    // The first stop left no tracked channels, so focusing 40 gives a focus without tracking data.
    // The stop then makes no "signal" report, only the state report, and its data is an invalid
    // QVariant.
    f.engine.setFocus(40);
    f.handler.stopMicSignal();
    QCOMPARE(f.engine.events, QStringList{QStringLiteral("state 40 1")});
    QVERIFY(!f.engine.micData.first().isValid());
}

// Starts a QCoreApplication, so the tests run without a display. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBiampSubscriptions)
#include "tst_biamp_subscriptions.moc"
