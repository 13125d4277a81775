// The texts the ClearOne telnet handler gets from one read: joined without
// line ends and prompts, or line by line when a beam report shares the read
// with other lines.

#include "mic/ClearoneTelnetText.h"

#include <QtTest>

class TestClearoneTelnetText : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
};

void TestClearoneTelnetText::texts_data()
{
    const QString report = QStringLiteral("BEAMREPORT * 30 1 101 A 000000000001");
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("report with its prompt") << report + QStringLiteral("\n=> ") << QStringList{report};
    QTest::newRow("prompt, report") << QStringLiteral("=> ") + report + QStringLiteral("\n")
                                    << QStringList{report};
    QTest::newRow("report, poll echo")
        << report + QStringLiteral("\n=> BEAM * 30 1\n=> ") << QStringList{report, QStringLiteral("BEAM * 30 1")};
    QTest::newRow("poll echo, report")
        << QStringLiteral("BEAM * 30 1\n=> ") + report + QStringLiteral("\n=> ")
        << QStringList{QStringLiteral("BEAM * 30 1"), report};
    QTest::newRow("two reports") << report + QStringLiteral("\n") + report << QStringList{report, report};
    QTest::newRow("a carriage return stays") << report + QStringLiteral("\r\nBEAM * 30 1\r\n")
                                             << QStringList{report + QStringLiteral("\r"),
                                                            QStringLiteral("BEAM * 30 1\r")};
    // Without a beam report the read stays one text, as the unit labels and
    // the account prompts are parsed from it.
    QTest::newRow("labels joined")
        << QStringLiteral("EP BMA360 101 LEVEL LABEL A\n=> EP BMA360 102 LEVEL LABEL B\n")
        << QStringList{QStringLiteral("EP BMA360 101 LEVEL LABEL AEP BMA360 102 LEVEL LABEL B")};
    QTest::newRow("prompt alone is the empty text") << QStringLiteral("\n=> ") << QStringList{QString()};
    QTest::newRow("split report") << QStringLiteral("BEAMREP") << QStringList{QStringLiteral("BEAMREP")};
}

void TestClearoneTelnetText::texts()
{
    QFETCH(QString, chunk);
    QFETCH(QStringList, expected);
    QCOMPARE(ClearoneTelnetText::texts(chunk), expected);
    QString joined = chunk;
    joined.remove(QLatin1Char('\n'));
    joined.remove(QStringLiteral("=> "));
    QCOMPARE(ClearoneTelnetText::joined(chunk), joined);
}

QTEST_GUILESS_MAIN(TestClearoneTelnetText)
#include "tst_clearone_telnettext.moc"
