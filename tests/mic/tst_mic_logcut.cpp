// With the received-text log switches on (settings group "KeepMicCommand"),
// an oversized device message never becomes an oversized log line: every
// handler's received-data line is cut at 4 KiB with the count left out.

#include "FakeBoschRest.h"
#include "MicLogCapture.h"
#include "MicTestSupport.h"
#include "foundation/LogText.h"
#include "foundation/Util.h"
#include "mic/GetMicObjectHandler.h"
#include "mic/MicHandlerFactory.h"
#include "mic/handlers/SennheiserTCCMHandler.h"

#include <QtTest>

#include <memory>

namespace {

// Long enough for any cut, short enough for every handler's framer.
constexpr int kMessageChars = 20000;

QString oversized(QChar fill)
{
    return QString(kMessageChars, fill) + QStringLiteral("\r\n");
}

// The longest line the capture holds, in UTF-8 bytes.
int longestLine(const MicLogCapture &capture)
{
    int longest = 0;
    for (const QString &text : capture.texts())
        longest = std::max(longest, int(text.toUtf8().size()));
    return longest;
}

} // namespace

class TestMicLogCut : public QObject
{
    Q_OBJECT

private slots:
    void receivedTextIsCut_data();
    void receivedTextIsCut();
    void boschReplyIsCut();
};

void TestMicLogCut::receivedTextIsCut_data()
{
    QTest::addColumn<int>("kind");
    for (int i = 0; i < MicHandlerFactory::kKindCount; ++i) {
        const MicHandlerKind kind = MicHandlerFactory::kindAt(i);
        if (kind == MicHandlerKind::Bosch) // replies come over its own HTTP: below
            continue;
        QTest::newRow(qPrintable(MicHandlerFactory::className(kind))) << i;
    }
}

void TestMicLogCut::receivedTextIsCut()
{
    QFETCH(int, kind);
    MicLogCapture capture;
    std::unique_ptr<GetMicObjectHandler> handler(
        MicHandlerFactory::create(MicHandlerFactory::kindAt(kind), nullptr));
    QVERIFY(handler);
    handler->setKeepCommandSwitches(true, true, true, true, true, true, true, true, true);
    handler->setDeviceId(77);
    handler->setMicIP(QStringLiteral("127.0.0.1"));

    const QString message = oversized(QLatin1Char('7'));
    if (auto *tccm = qobject_cast<SennheiserTCCMHandler *>(handler.get()))
        tccm->parserMicReplyData(QStringLiteral("/api/audio/inputs/microphone/level"), message);
    else {
        handler->triggerToParserMicReplyData(message);
        handler->parserMicReplyData();
    }

    const QList<MicLogCapture::Line> received = capture.matching(QStringLiteral("parserMicReplyData .."));
    QVERIFY2(!received.isEmpty(), "no received-data line");
    // What each handler logs is its own piece of the message (a line, the
    // whole text): more than 15 KiB of it is left out.
    QVERIFY2(received.first().text.contains(QRegularExpression(QStringLiteral(" \\.\\.\\. \\(1[5-6]\\d{3} more bytes\\)"))),
             qPrintable(received.first().text.right(80)));
    QVERIFY2(longestLine(capture) < LogText::kMaxBytes + 200, qPrintable(QString::number(longestLine(capture))));
}

void TestMicLogCut::boschReplyIsCut()
{
    MicLogCapture capture;
    FakeBoschRest fake;
    QVERIFY(fake.listen());
    // The probe answered at once: its body is logged like any other reply.
    fake.setReply(QStringLiteral("/api/ptztest"), 200, oversized(QLatin1Char('[')).toUtf8());
    std::unique_ptr<GetMicObjectHandler> handler(MicHandlerFactory::create(MicHandlerKind::Bosch, nullptr));
    handler->setKeepCommandSwitches(true, true, true, true, true, true, true, true, true);
    handler->setMicIP(QStringLiteral("127.0.0.1"));
    handler->setEndpointPort(fake.port());
    handler->setDeviceId(78);
    handler->setMicAccount(QStringLiteral("cut"), QStringLiteral("cut"));
    Util::removeBoschLogging(78, QString(), QString(), QString());
    handler->startMicSignal();
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(QStringLiteral("parserMicReplyData .. Bosch")), 5000);
    QVERIFY(capture.contains(QStringLiteral(" ... (%1 more bytes)").arg(kMessageChars + 2 - LogText::kMaxBytes)));
    QVERIFY(longestLine(capture) < LogText::kMaxBytes + 200);
    handler->stopMicSignal();
    Util::removeBoschLogging(78, QString(), QString(), QString());
}

QTEST_GUILESS_MAIN(TestMicLogCut)
#include "tst_mic_logcut.moc"
