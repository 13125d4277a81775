// The one cut of outside text in log lines: at most 4 KiB of UTF-8, never
// inside a character, with the count of the bytes left out.

#include "foundation/LogText.h"

#include <QtTest>

class TestLogText : public QObject
{
    Q_OBJECT

private slots:
    void cut_data();
    void cut();
    void hugeTextStaysSmall();
};

void TestLogText::cut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("expected");

    const QString kib(4096, QLatin1Char('a'));
    QTest::newRow("empty") << QString() << 4096 << QString();
    QTest::newRow("short") << QStringLiteral("< REP 1 >") << 4096 << QStringLiteral("< REP 1 >");
    QTest::newRow("exactly 4 KiB") << kib << 4096 << kib;
    QTest::newRow("one byte over") << kib + QLatin1Char('b') << 4096 << kib + QStringLiteral(" ... (1 more bytes)");
    // 2047 ASCII bytes, then two-byte characters: the 4096th byte is the
    // first half of one, which goes whole into the count.
    const QString accents = QString(2047, QLatin1Char('a')) + QString(1100, QChar(0x00E9));
    QTest::newRow("not inside a two-byte character")
        << accents << 4096 << QString(2047, QLatin1Char('a')) + QString(1024, QChar(0x00E9)) + QStringLiteral(" ... (152 more bytes)");
    // Four-byte characters (two UTF-16 units each).
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QString smiles;
    for (int i = 0; i < 4; ++i)
        smiles += smile;
    QTest::newRow("not inside a four-byte character") << smiles << 6 << smile + QStringLiteral(" ... (12 more bytes)");
    QTest::newRow("another limit") << QString(600, QLatin1Char('x')) << 512
                                   << QString(512, QLatin1Char('x')) + QStringLiteral(" ... (88 more bytes)");
    QTest::newRow("no room at all") << QStringLiteral("abc") << 0 << QStringLiteral(" ... (3 more bytes)");
}

void TestLogText::cut()
{
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    QFETCH(QString, expected);
    QCOMPARE(LogText::cut(text, maxBytes), expected);
}

void TestLogText::hugeTextStaysSmall()
{
    // An oversized device message of 8 M characters.
    const QString huge(8 * 1024 * 1024, QLatin1Char('{'));
    const QString line = LogText::cut(huge);
    QVERIFY(line.toUtf8().size() <= LogText::kMaxBytes + 40);
    QVERIFY(line.endsWith(QStringLiteral(" ... (%1 more bytes)").arg(8 * 1024 * 1024 - 4096)));
}

QTEST_APPLESS_MAIN(TestLogText)
#include "tst_foundation_log_text.moc"
