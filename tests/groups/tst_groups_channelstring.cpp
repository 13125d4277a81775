// The channel field reader and writer and the focus console line, without a
// window.
#include "groups/ChannelFocusLine.h"
#include "groups/ChannelString.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Checks the "preset#mode" text in both directions, and the console line composed from a group, a
// time and an optional microphone report. The tables supply the inputs, and no state passes from
// one row to the next.
class GroupsChannelStringTest : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void write();
    void focusLine_data();
    void focusLine();
};

// hasMode tells whether a # is there, not whether a number follows: "3#" gives mode 0 with true,
// "7" gives mode 0 with false. Text that is no number reads as 0 and raises no error.
void GroupsChannelStringTest::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("hasMode");
    QTest::newRow("preset and mode") << "5#2" << 5 << 2 << true;
    QTest::newRow("new group") << "0#0" << 0 << 0 << true;
    QTest::newRow("no hash") << "7" << 7 << 0 << false;
    QTest::newRow("no number") << "x#y" << 0 << 0 << true;
    QTest::newRow("empty") << "" << 0 << 0 << false;
    QTest::newRow("empty mode") << "3#" << 3 << 0 << true;
}

void GroupsChannelStringTest::read()
{
    QFETCH(QString, text);
    QFETCH(int, preset);
    QFETCH(int, mode);
    QFETCH(bool, hasMode);
    const ChannelString::Value value = ChannelString::read(text);
    QCOMPARE(value.preset, preset);
    QCOMPARE(value.mode, mode);
    QCOMPARE(value.hasMode, hasMode);
}

void GroupsChannelStringTest::write()
{
    QCOMPARE(ChannelString::write(12, 0), QStringLiteral("12#0"));
    QCOMPARE(ChannelString::write(0, 4), QStringLiteral("0#4"));
}

void GroupsChannelStringTest::focusLine_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QVariant>("micData");
    QTest::addColumn<QString>("tail");
    QJsonObject report{{QStringLiteral("azimuth"), 120}, {QStringLiteral("ch"), 1}};
    QTest::newRow("focused with a report")
        << true << QVariant::fromValue(QJsonDocument(report))
        << QStringLiteral("Channel 1 is focused. By {\"azimuth\":120,\"ch\":1}");
    // A report may come as a QJsonDocument or as a bare QJsonObject; both have to print as the
    // same compact JSON. Other content, such as plain text, is left out of the line.
    QTest::newRow("object report") << true << QVariant::fromValue(report)
                                   << QStringLiteral("Channel 1 is focused. By {\"azimuth\":120,\"ch\":1}");
    QTest::newRow("focused without a report") << true << QVariant() << QStringLiteral("Channel 1 is focused.");
    QTest::newRow("plain text is no report") << true << QVariant(QStringLiteral("abc"))
                                             << QStringLiteral("Channel 1 is focused.");
    QTest::newRow("unfocused") << false << QVariant() << QStringLiteral("Channel 1 is unfocused.");
}

void GroupsChannelStringTest::focusLine()
{
    QFETCH(bool, focused);
    QFETCH(QVariant, micData);
    QFETCH(QString, tail);
    PTZDevice group;
    group.deviceName = QStringLiteral("Hall");
    group.cameraName = QStringLiteral("JN635");
    group.channelPickupMicModel = QStringLiteral("Shure");
    // The 89 ms have to come out as .089, padded to three digits.
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    // The channel argument counts from 0 and the text from 1, so 0 gives "Channel 1". The head
    // with time, group, camera and microphone model is the same for each row; only the tail
    // differs.
    QCOMPARE(ChannelFocusLine::compose(at, group, 0, focused, micData),
             QStringLiteral("[2026.03.04 05:06:07.089] [Group Hall JN635+Shure] ") + tail);
}

QTEST_GUILESS_MAIN(GroupsChannelStringTest)
#include "tst_groups_channelstring.moc"
