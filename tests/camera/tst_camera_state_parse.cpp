// Reading the cameras' state answers: reply text, numbers, the tracking
// maximum mode, pan/tilt/zoom, smart shot, the moving answer, the person
// count and the detection zones of the centre-on-person chain.
#include "camera/CameraStateReplyParser.h"

#include <QTest>

using Parser = CameraStateReplyParser;

Q_DECLARE_METATYPE(QList<QRect>)

class CameraStateParseTest : public QObject
{
    Q_OBJECT

private slots:
    void replyText_data();
    void replyText();
    void maxMode_data();
    void maxMode();
    void ptz_data();
    void ptz();
    void smartShot_data();
    void smartShot();
    void moving_data();
    void moving();
    void detectNum_data();
    void detectNum();
    void zones_data();
    void zones();
};

void CameraStateParseTest::replyText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QByteArray("ptz_moving=1") << QStringLiteral("ptz_moving=1");
    // The length 25 is 12 + 1 + 12 bytes; without it the byte array would end at the zero and the
    // row would no longer test the cut.
    QTest::newRow("cut at zero") << QByteArray("ptz_moving=0\0ptz_moving=1", 25) << QStringLiteral("ptz_moving=0");
    QTest::newRow("zero first") << QByteArray("\0abc", 4) << QString();
    // The single byte e9 must become one character; read as UTF-8 it would be an incomplete
    // sequence and the row would fail.
    QTest::newRow("latin-1") << QByteArray("a\xe9") << QString::fromLatin1("a\xe9");
    QTest::newRow("empty") << QByteArray() << QString();
}

void CameraStateParseTest::replyText()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QCOMPARE(Parser::replyText(body), text);
}

void CameraStateParseTest::maxMode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("value");
    QTest::newRow("five") << "trk_mode,0=5" << true << 5;
    QTest::newRow("three") << "trk_mode,0=3" << true << 3;
    QTest::newRow("blanks and line end") << "trk_mode,0= 6\r\n" << true << 6;
    QTest::newRow("text before key") << "x&trk_mode,0=4" << true << 4;
    QTest::newRow("key at the very end") << "trk_mode,0=" << false << 0;
    // Everything after the key has to be one number: "5&x=1" is refused as a whole rather than
    // read as 5. Blanks and a line end around the number are still tolerated, as the 6 above
    // shows.
    QTest::newRow("more after the number") << "trk_mode,0=5&x=1" << false << 0;
    QTest::newRow("word") << "trk_mode,0=five" << false << 0;
    QTest::newRow("key in capitals") << "TRK_MODE,0=5" << false << 0;
    QTest::newRow("other key") << "trk_mode,3=5" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
}

void CameraStateParseTest::maxMode()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(int, value);
    // No row expects -99, so finding it again after a refused reply proves that the parser left
    // the caller's variable untouched.
    int read = -99;
    QCOMPARE(Parser::maxMode(text, &read), found);
    if (found)
        QCOMPARE(read, value);
    else
        QCOMPARE(read, -99);
}

void CameraStateParseTest::ptz_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("tilt");
    QTest::addColumn<int>("zoom");
    QTest::newRow("three values") << "ptz_p,3=1200&ptz_t,3=-300&ptz_z,3=4000" << 1200 << -300 << 4000;
    QTest::newRow("other order") << "ptz_z,3=7&ptz_p,3=8&ptz_t,3=9" << 8 << 9 << 7;
    // Pan, tilt and zoom are 0 unless the text sets them, and there is no found flag, so a missing
    // value and a real 0 look alike to the caller.
    QTest::newRow("empty body") << "" << 0 << 0 << 0;
    // A part without "=" loses just its own value; the parts behind it are still read.
    QTest::newRow("part without =") << "ptz_p,3&ptz_t,3=5&ptz_z,3=6" << 0 << 5 << 6;
    QTest::newRow("later part overwrites") << "ptz_p,3=1&ptz_p,3=2" << 2 << 0 << 0;
    QTest::newRow("not a number") << "ptz_p,3=abc&ptz_t,3=4" << 0 << 4 << 0;
    QTest::newRow("empty parts kept apart") << "&&ptz_t,3=11&&" << 0 << 11 << 0;
    QTest::newRow("blanks and line end") << "ptz_p,3= 12 &ptz_z,3=13\r\n" << 12 << 0 << 13;
    QTest::newRow("capitals ignored") << "PTZ_P,3=5" << 0 << 0 << 0;
    QTest::newRow("unknown parts") << "ptz_moving=1&x=2" << 0 << 0 << 0;
    // The part is split at "=", giving "ptz_p,3", "5" and "6", and the second piece is the value.
    QTest::newRow("second piece only") << "ptz_p,3=5=6" << 5 << 0 << 0;
}

void CameraStateParseTest::ptz()
{
    QFETCH(QString, text);
    QFETCH(int, pan);
    QFETCH(int, tilt);
    QFETCH(int, zoom);
    const Parser::Ptz read = Parser::ptz(text);
    QCOMPARE(read.pan, pan);
    QCOMPARE(read.tilt, tilt);
    QCOMPARE(read.zoom, zoom);
}

void CameraStateParseTest::smartShot_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("value");
    QTest::newRow("two") << "trk_smart_shot=2" << true << 2;
    QTest::newRow("blanks around") << "trk_smart_shot=  2 \r\n" << true << 2;
    // The key alone decides about success here: "on" is reported as found with the value 0,
    // whereas maxMode() refuses a word.
    QTest::newRow("not a number gives 0") << "trk_smart_shot=on" << true << 0;
    QTest::newRow("empty value") << "trk_smart_shot=" << true << 0;
    QTest::newRow("no key") << "trk_mode,0=5" << false << 0;
    QTest::newRow("capitals") << "TRK_SMART_SHOT=2" << false << 0;
    QTest::newRow("empty body") << "" << false << 0;
}

void CameraStateParseTest::smartShot()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(int, value);
    int read = -99;
    QCOMPARE(Parser::smartShot(text, &read), found);
    QCOMPARE(read, found ? value : -99);
}

void CameraStateParseTest::moving_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("moving");
    // The enum values travel as int, which Qt Test can store without registering the enum type.
    QTest::newRow("moving") << "ptz_moving=1" << int(Parser::MovingYes);
    // Case does not matter for this reply, unlike the keys read by maxMode(), ptz() and
    // smartShot().
    QTest::newRow("moving in capitals") << "PTZ_MOVING=1" << int(Parser::MovingYes);
    QTest::newRow("at rest") << "ptz_moving=0" << int(Parser::MovingNo);
    QTest::newRow("at rest, mixed case") << "Ptz_Moving=0\r\n" << int(Parser::MovingNo);
    QTest::newRow("empty body") << "" << int(Parser::MovingUnknown);
    QTest::newRow("other text") << "OK" << int(Parser::MovingUnknown);
    // The text for "moving" is decisive even when the text for "at rest" comes first.
    QTest::newRow("both: moving wins") << "ptz_moving=0&ptz_moving=1" << int(Parser::MovingYes);
}

void CameraStateParseTest::moving()
{
    QFETCH(QString, text);
    QFETCH(int, moving);
    QCOMPARE(int(Parser::moving(text)), moving);
}

void CameraStateParseTest::detectNum_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("count");
    QTest::newRow("two") << "trk_detect_num,3=2" << true << 2;
    QTest::newRow("first line") << "trk_detect_num,3=3\r\nsomething=1\r\n" << true << 3;
    // After the key follows "\r\n4\r\n"; with the empty lines dropped, 4 is the first line left.
    // Nothing at all is left in the row "only line ends", so that one is refused.
    QTest::newRow("empty lines dropped") << "trk_detect_num,3=\r\n4\r\n" << true << 4;
    QTest::newRow("zero") << "trk_detect_num,3=0" << true << 0;
    // A negative count passes as a valid number, so callers must check the sign themselves.
    QTest::newRow("negative") << "trk_detect_num,3=-1" << true << -1;
    QTest::newRow("word") << "trk_detect_num,3=two" << false << 0;
    QTest::newRow("key at the end") << "trk_detect_num,3=" << false << 0;
    QTest::newRow("only line ends") << "trk_detect_num,3=\r\n" << false << 0;
    QTest::newRow("no key") << "trk_detect_num=2" << false << 0;
}

void CameraStateParseTest::detectNum()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(int, count);
    int read = -99;
    QCOMPARE(Parser::detectNum(text, &read), found);
    QCOMPARE(read, found ? count : -99);
}

void CameraStateParseTest::zones_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<QRect>>("zones");
    QTest::newRow("two zones") << "zone0:100,200,300,400\r\nzone1:900,500,100,100\r\n" << true
                               << QList<QRect>{QRect(100, 200, 300, 400), QRect(900, 500, 100, 100)};
    QTest::newRow("capitals and blanks") << "ZONE_A: 1, 2 ,3,4 \n" << true << QList<QRect>{QRect(1, 2, 3, 4)};
    QTest::newRow("lines without zone ignored") << "count=2\nzone0:1,2,3,4\nfoo:5,6,7,8\n" << true
                                                << QList<QRect>{QRect(1, 2, 3, 4)};
    QTest::newRow("three numbers skipped") << "zone0:1,2,3\nzone1:5,6,7,8\n" << true
                                           << QList<QRect>{QRect(5, 6, 7, 8)};
    // The word "zone" occurs in this line too, but without a colon it carries no rectangle and is
    // passed over.
    QTest::newRow("no colon skipped") << "GetTrackingDetectZone=2\nzone1:5,6,7,8" << true
                                      << QList<QRect>{QRect(5, 6, 7, 8)};
    // Dropping the empty fields leaves 1, 2, 3 and 4.
    QTest::newRow("empty fields dropped") << "zone0::1,,2,3,4,\n" << true << QList<QRect>{QRect(1, 2, 3, 4)};
    // Four numbers make a zone; the x behind them is ignored and cannot cause a refusal.
    QTest::newRow("extra fields ignored") << "zone0:1,2,3,4,x\n" << true << QList<QRect>{QRect(1, 2, 3, 4)};
    // One bad number among the first four refuses the whole reply, including the good zone0 line
    // before it.
    QTest::newRow("word gives up") << "zone0:1,2,3,4\nzone1:5,six,7,8\n" << false << QList<QRect>();
    // Accepted does not mean that a zone was found: callers have to expect an empty list.
    QTest::newRow("only short lines") << "zone0:1,2,3\n" << true << QList<QRect>();
    QTest::newRow("empty body") << "" << true << QList<QRect>();
}

void CameraStateParseTest::zones()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QList<QRect>, zones);
    // The list starts filled to show both rules: an accepted reply replaces the old content, even
    // with an empty list, and a refused one leaves it as it was.
    QList<QRect> read{QRect(9, 9, 9, 9)};
    QCOMPARE(Parser::zones(text, &read), accepted);
    if (accepted)
        QCOMPARE(read, zones);
    else
        QCOMPARE(read, QList<QRect>{QRect(9, 9, 9, 9)});
}

QTEST_GUILESS_MAIN(CameraStateParseTest)
#include "tst_camera_state_parse.moc"
