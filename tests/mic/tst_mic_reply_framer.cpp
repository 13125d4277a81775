// The framer that joins replies a TCP link delivered in pieces: reads in,
// released texts, held text and drop log lines out.

#include "MicLogCapture.h"
#include "mic/ReplyFramer.h"

#include <QtTest>

namespace {

const QString kFunction = QStringLiteral("parserMicReplyData");
const QString kDropMessage = QStringLiteral("Test .. partial text dropped .. length=%1, deviceID=%2");
constexpr int kDeviceId = 7;

QString dropLine(int length)
{
    return kDropMessage.arg(length).arg(kDeviceId);
}

} // namespace

class TestMicReplyFramer : public QObject
{
    Q_OBJECT

private slots:
    void splitReads_data();
    void splitReads();
};

void TestMicReplyFramer::splitReads_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("cap");
    QTest::addColumn<QStringList>("reads");
    // What each read releases (an empty text: nothing).
    QTest::addColumn<QStringList>("released");
    // The framer is cleared (as a stop does) before this read; -1: never.
    QTest::addColumn<int>("clearBefore");
    QTest::addColumn<QString>("heldAfter");
    QTest::addColumn<QStringList>("dropLines");

    const QString lf = QStringLiteral("\n");
    const QString crLf = QStringLiteral("\r\n");

    QTest::newRow("one byte at a time")
        << lf << 16 << QStringList{"a", "b", "c", "\n"} << QStringList{"", "", "", "abc\n"} << -1 << QString()
        << QStringList();
    QTest::newRow("one whole reply") << lf << 16 << QStringList{"abc\n"} << QStringList{"abc\n"} << -1 << QString()
                                     << QStringList();
    QTest::newRow("two replies in one read stay together")
        << lf << 16 << QStringList{"ab\ncd\n"} << QStringList{"ab\ncd\n"} << -1 << QString() << QStringList();
    QTest::newRow("reply split across reads")
        << lf << 16 << QStringList{"abc", "def\n"} << QStringList{"", "abcdef\n"} << -1 << QString() << QStringList();
    QTest::newRow("complete reply held with an unended one")
        << lf << 16 << QStringList{"ab\nc", "d\n"} << QStringList{"", "ab\ncd\n"} << -1 << QString()
        << QStringList();
    QTest::newRow("unended rest is held") << lf << 16 << QStringList{"ab\n", "cd"} << QStringList{"ab\n", ""} << -1
                                          << QStringLiteral("cd") << QStringList();
    QTest::newRow("held text at the cap is kept")
        << lf << 4 << QStringList{"abcd", "\n"} << QStringList{"", "abcd\n"} << -1 << QString() << QStringList();
    QTest::newRow("held text over the cap is dropped and logged")
        << lf << 4 << QStringList{"abc", "de", "fg\n"} << QStringList{"", "", "fg\n"} << -1 << QString()
        << QStringList{dropLine(5)};
    QTest::newRow("one read over the cap is dropped and logged")
        << lf << 4 << QStringList{"abcdefgh", "i\n"} << QStringList{"", "i\n"} << -1 << QString()
        << QStringList{dropLine(8)};
    QTest::newRow("ended reply over the cap is released")
        << lf << 4 << QStringList{"abcdefgh\n"} << QStringList{"abcdefgh\n"} << -1 << QString() << QStringList();
    QTest::newRow("stop empties the held text")
        << lf << 16 << QStringList{"abc", "def\n"} << QStringList{"", "def\n"} << 1 << QString() << QStringList();
    QTest::newRow("stop with nothing held")
        << lf << 16 << QStringList{"abc\n", "def"} << QStringList{"abc\n", ""} << 1 << QStringLiteral("def")
        << QStringList();
    QTest::newRow("empty reads change nothing")
        << lf << 16 << QStringList{"", "ab", "", "\n", ""} << QStringList{"", "", "", "ab\n", ""} << -1 << QString()
        << QStringList();
    QTest::newRow("two-character marker split across reads")
        << crLf << 16 << QStringList{"ab\r", "\n"} << QStringList{"", "ab\r\n"} << -1 << QString() << QStringList();
    QTest::newRow("two-character marker one byte at a time")
        << crLf << 16 << QStringList{"a", "\r", "\n", "b", "\r", "\n"} << QStringList{"", "", "a\r\n", "", "", "b\r\n"}
        << -1 << QString() << QStringList();
    QTest::newRow("half of a two-character marker is held")
        << crLf << 16 << QStringList{"ab\n", "cd\r"} << QStringList{"", ""} << -1 << QStringLiteral("ab\ncd\r")
        << QStringList();
    // The dropped text takes the first half of the marker with it; the
    // second half leads the next reply.
    QTest::newRow("two-character marker cut by a drop")
        << crLf << 3 << QStringList{"abcd\r", "\n", "e\r\n"} << QStringList{"", "", "\ne\r\n"} << -1 << QString()
        << QStringList{dropLine(5)};
}

void TestMicReplyFramer::splitReads()
{
    QFETCH(QString, marker);
    QFETCH(int, cap);
    QFETCH(QStringList, reads);
    QFETCH(QStringList, released);
    QFETCH(int, clearBefore);
    QFETCH(QString, heldAfter);
    QFETCH(QStringList, dropLines);
    QCOMPARE(released.size(), reads.size());

    MicLogCapture capture;
    ReplyFramer framer(marker, cap, kFunction, kDropMessage);
    for (int i = 0; i < reads.size(); ++i) {
        if (i == clearBefore) {
            framer.clear();
            QVERIFY(framer.pending().isEmpty());
        }
        QCOMPARE(framer.take(reads.at(i), kDeviceId), released.at(i));
        QVERIFY(framer.pending().size() <= cap);
    }
    QCOMPARE(framer.pending(), heldAfter);

    const QList<MicLogCapture::Line> lines = capture.matching(QStringLiteral("partial text dropped"));
    QStringList texts;
    for (const MicLogCapture::Line &line : lines) {
        QCOMPARE(line.function, kFunction);
        QCOMPARE(line.level, int(TraceHub::MINOR_WARNING));
        texts << line.text;
    }
    QCOMPARE(texts, dropLines);
}

QTEST_GUILESS_MAIN(TestMicReplyFramer)
#include "tst_mic_reply_framer.moc"
