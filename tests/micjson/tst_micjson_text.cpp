/*
 * Checks that JSON text with a repeated name in one object is refused at three levels. Data tables
 * feed raw text to hasRepeatedName(), including malformed text and nesting at its depth limit.
 * parse() must then turn a repeated name into a null document, and NurevaHandler must make no
 * report from such a message.
 */
#include "mic/handlers/MicJsonText.h"
#include "mic/handlers/NurevaHandler.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

class TestMicJsonText : public QObject
{
    Q_OBJECT

private slots:
    void repeatedName_data();
    void repeatedName();
    void nesting_data();
    void nesting();
    void parseRefusesRepeatedName();
    void nurevaIgnoresRepeatedName();
};

void TestMicJsonText::repeatedName_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("repeated");
    QTest::newRow("distinct names") << QByteArray(R"({"a":1,"b":{"c":2}})") << false;
    QTest::newRow("number twice") << QByteArray(R"({"a":1,"a":2})") << true;
    QTest::newRow("object twice") << QByteArray(R"({"a":{"b":1},"a":{"c":2}})") << true;
    QTest::newRow("array twice, blanks before colon") << QByteArray("{\"a\" :[1], \"a\"\t:[]}") << true;
    QTest::newRow("escaped name equals plain one") << QByteArray(R"({"a":[],"\u0061":[]})") << true;
    QTest::newRow("unknown escape is the character") << QByteArray(R"({"\q":[],"q":[]})") << true;
    QTest::newRow("escaped quote inside a name") << QByteArray(R"({"a\"":1,"a":2})") << false;
    QTest::newRow("same name in sibling objects") << QByteArray(R"([{"a":{}},{"a":{}}])") << false;
    QTest::newRow("same name one level down") << QByteArray(R"({"a":{"a":{}}})") << false;
    QTest::newRow("value equal to a name") << QByteArray(R"({"a":"a","b":"a"})") << false;
    // If the quoted brace counted as the end of the object, the second x would lie outside it and
    // the repeat would be missed.
    QTest::newRow("brace inside a string value") << QByteArray(R"({"x":"}","x":1})") << true;
    // A string followed by a colon is a name only directly inside an object, not inside an array.
    QTest::newRow("strings in an array") << QByteArray(R"(["a":1,"a":2])") << false;
    QTest::newRow("repeat after malformed text") << QByteArray(R"({"a":{} junk "a":[])") << true;
    QTest::newRow("unclosed string") << QByteArray(R"({"a":1,"a)") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not json") << QByteArray("} ] \\ \"") << false;
}

void TestMicJsonText::repeatedName()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, repeated);
    QCOMPARE(MicJsonText::hasRepeatedName(text), repeated);
}

void TestMicJsonText::nesting_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("refused");
    QTest::newRow("1024 levels") << 1024 << false;
    QTest::newRow("1025 levels") << 1025 << true;
}

void TestMicJsonText::nesting()
{
    QFETCH(int, depth);
    QFETCH(bool, refused);
    // Depth 2 gives "[[]]". The text holds no names at all, so true at 1025 levels can only come
    // from the depth limit.
    const QByteArray text = QByteArray(depth, '[') + QByteArray(depth, ']');
    QCOMPARE(MicJsonText::hasRepeatedName(text), refused);
}

void TestMicJsonText::parseRefusesRepeatedName()
{
    const QJsonDocument kept = MicJsonText::parse(QStringLiteral(R"({"a":{"b":1},"c":[2]})"));
    QVERIFY(kept.isObject());
    QCOMPARE(kept.object().value(QStringLiteral("a")).toObject().value(QStringLiteral("b")).toInt(), 1);
    QVERIFY(MicJsonText::parse(QStringLiteral(R"({"a":{"b":1},"a":{"c":2}})")).isNull());
    QVERIFY(MicJsonText::parse(QByteArray("no json")).isNull());
}

// A talking audio location whose body is named twice is malformed text:
// no report, while the same message with one body reports the talker.
void TestMicJsonText::nurevaIgnoresRepeatedName()
{
    const QString body = QStringLiteral(R"("body":{"azimuth":30,"powerLevel":75})");
    NurevaHandler handler;
    handler.setChannelCount(8);
    handler.setChannelPickup(0);
    // The signal is given as text and is matched only at run time. With a wrong signature the zero
    // check would still pass; the later check for a report would fail.
    QSignalSpy reports(&handler, SIGNAL(setChannelStateSignal(int,int,QVariant)));
    // arg() replaces both %1 marks with the same body, which makes the repeated name.
    handler.triggerToParserMicReplyData(QStringLiteral(R"({"request":"v1/devices/audioLocation",%1,%1})").arg(body));
    handler.parserMicReplyData();
    // Must come before the second message, since the spy is never cleared.
    QCOMPARE(reports.count(), 0);
    handler.triggerToParserMicReplyData(QStringLiteral(R"({"request":"v1/devices/audioLocation",%1})").arg(body));
    handler.parserMicReplyData();
    QVERIFY(!reports.isEmpty());
    QCOMPARE(reports.last().at(1).toInt(), 2);
}

QTEST_GUILESS_MAIN(TestMicJsonText)
#include "tst_micjson_text.moc"
