// The camera setting tool's text frame and byte framing, its reply matching
// and the camera list, without a link.
#include "camera/SettingToolFrame.h"
#include "camera/SettingToolReply.h"
#include "camera/UsbCameraList.h"

#include <QDataStream>
#include <QtTest>

// Checks the setting tool's text protocol in memory, with strings and bytes fed straight in. It
// composes commands, cuts a byte stream back into texts, finds the verb and argument of a reply,
// and parses the camera list out of such an argument. Qt Test runs a slot once per row of its
// _data twin, so a new case mostly needs a new row.
class TestSettingToolFrame : public QObject
{
    Q_OBJECT

private slots:
    void composeCleansFields_data();
    void composeCleansFields();
    void recordsRoundTrip();
    void readerRefusesOddOrOversizedRecords_data();
    void readerRefusesOddOrOversizedRecords();
    void match_data();
    void match();
    void cameraList_data();
    void cameraList();
    void cameraListIsNewAcrossTwoLists();
};

void TestSettingToolFrame::composeCleansFields_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bare") << "GET_ConnectList" << QStringList() << "/p" << "CMVX_GET_ConnectList";
    QTest::newRow("fields") << "SET_WindowLayout" << QStringList{"400", "150"} << "/p"
                            << "CMVX_SET_WindowLayout/p400/p150";
    // Fields are told apart by position, so an empty one still gets its separator and the text
    // ends in a bare /p.
    QTest::newRow("empty field kept") << "Call_CamPreset" << QStringList{"0", "C1", ""} << "/p"
                                      << "CMVX_Call_CamPreset/p0/pC1/p";
    // Both /p and /ccBrena are cut out of a field, whichever of them joins the fields; left in,
    // they would split the remark into extra fields.
    QTest::newRow("remark with separator") << "Call_CamPreset" << QStringList{"3", "C1", "a/pb/ccBrenac"} << "/p"
                                           << "CMVX_Call_CamPreset/p3/pC1/pabc";
    // Taking the inner /p out of //pp leaves a new /p, so the removal repeats until none is found.
    // Here //pp ends up empty and /p/pp becomes p, which gives /pp and then a bare /p.
    QTest::newRow("separator formed by removal") << "Call_CamPreset" << QStringList{"/p/pp", "//pp"} << "/p"
                                                 << "CMVX_Call_CamPreset/pp/p";
    QTest::newRow("set-up separator") << "Setup_Mic_Pos" << QStringList{"C1", "7", "x/ccBrenay"} << "/ccBrena"
                                      << "CMVX_Setup_Mic_Pos/ccBrenaC1/ccBrena7/ccBrenaxy";
}

void TestSettingToolFrame::composeCleansFields()
{
    QFETCH(QString, verb);
    QFETCH(QStringList, fields);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    const QString composed = SettingToolFrame::compose(verb, fields, separator);
    QCOMPARE(composed, expected);
}

void TestSettingToolFrame::recordsRoundTrip()
{
    // QDataStream writes a QString as a 32-bit byte count and UTF-16 units. The count is ffffffff
    // for a null text and 0 for an empty one, and the emoji takes two units.
    const QStringList texts = {QStringLiteral("CMVX_SET_Lang/pzh_TW"), QString(), QStringLiteral(""),
                               QStringLiteral("會議室 /p Київ 🎥")};
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Fixed before the first write, so that the expected bytes do not follow the default of
        // the Qt in use.
        out.setVersion(16);
        for (const QString &text : texts)
            out << text;
    }
    QCOMPARE(SettingToolFrame::encode(texts.at(3)), [&] {
        QByteArray one;
        QDataStream out(&one, QIODevice::WriteOnly);
        out.setVersion(16);
        out << texts.at(3);
        return one;
    }());
    // Fed one byte at a time, every record comes out whole and in order.
    FrameReader reader;
    QStringList decoded;
    for (char byte : bytes) {
        reader.append(QByteArray(1, byte));
        QString text;
        // next() returns false until a whole record is in; the loop matters to callers whose
        // single append may complete several records.
        while (reader.next(&text))
            decoded.append(text);
    }
    QCOMPARE(decoded, texts);
    // QCOMPARE takes a null and an empty QString as equal, so the list comparison cannot tell them
    // apart.
    QVERIFY(decoded.at(1).isNull());
    QCOMPARE(reader.pendingBytes(), 0);
}

void TestSettingToolFrame::readerRefusesOddOrOversizedRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The count is 3 and three bytes follow, so nothing is missing: the refusal comes from UTF-16
    // needing an even number of bytes.
    QTest::newRow("odd") << QByteArray::fromHex("00000003414243");
    QTest::newRow("oversized") << QByteArray::fromHex("7fffffff");
    QTest::newRow("just above the bound") << [] {
        QByteArray head(4, 0);
        // Adding 2 keeps the parity of the bound, so with an even bound the size is the sole
        // reason for refusal. The bytes go in big-endian, the default order of QDataStream.
        const quint32 n = SettingToolFrame::kMaxMessageBytes + 2;
        head[0] = char(n >> 24);
        head[1] = char(n >> 16);
        head[2] = char(n >> 8);
        head[3] = char(n);
        return head;
    }();
}

void TestSettingToolFrame::readerRefusesOddOrOversizedRecords()
{
    QFETCH(QByteArray, bytes);
    FrameReader reader;
    reader.append(bytes);
    QString text;
    QVERIFY(!reader.next(&text));
    QVERIFY(reader.isCorrupt());
    // After a bad count the start of the next record is unknown, so the reader stays corrupt and
    // refuses even a well-formed record.
    QVERIFY(!reader.append(SettingToolFrame::encode(QStringLiteral("SYSTEM_CLOSE"))));
    QVERIFY(!reader.next(&text));
}

void TestSettingToolFrame::match_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("argument");
    // The argument starts after the verb's own separator; later separators stay in for the code
    // that splits the fields.
    QTest::newRow("camera list") << "CMVX_Update_ConnectList/p1/pM/pC/pU" << int(SettingToolReply::UpdateConnectList)
                                 << "1/pM/pC/pU";
    // PTZ_Value stands first in the text, yet Tracking_Mode is found: the order in which the verbs
    // are tried decides, not their position.
    QTest::newRow("two verbs: the first of the order wins")
        << "CMVX_REP_PTZ_Value/pC1/p3/p1/p2/p3 CMVX_REP_Tracking_Mode/pC1/p3/p1/p1/p4/p0"
        << int(SettingToolReply::TrackingMode) << "C1/p3/p1/p1/p4/p0";
    // The cut falls right before the second verb, so the separator in front of it stays at the end
    // of the argument.
    QTest::newRow("argument ends at the next occurrence") << "CMVX_ERROR_CODE/pA/pCMVX_ERROR_CODE/pB"
                                                          << int(SettingToolReply::ErrorCode) << "A/p";
    // The first /p belongs to the verb. The second follows an empty first field and must stay, or
    // the later fields would shift.
    QTest::newRow("empty fields kept") << "CMVX_REP_PTZ_Value/p/p/p1/p/p" << int(SettingToolReply::PtzValue)
                                       << "/p/p1/p/p";
    QTest::newRow("range") << "CMVX_REP_PT_Range/pC/p1/p2/p3/p4" << int(SettingToolReply::PtRange)
                           << "C/p1/p2/p3/p4";
    QTest::newRow("set-up reply") << "CMVX_REP_Setup_Mic_Pos/ccBrenaC/ccBrena5/p6"
                                  << int(SettingToolReply::SetupMicPos) << "C/ccBrena5/p6";
    QTest::newRow("close set-up") << "CMVX_REP_Close_Setup_Mic_Pos/pC/p1" << int(SettingToolReply::CloseSetupMicPos)
                                  << "C/p1";
    QTest::newRow("close") << "SYSTEM_CLOSE" << int(SettingToolReply::SystemClose) << "";
    QTest::newRow("ack") << "CMVX_REP_Ack Message : " << int(SettingToolReply::Ack) << "";
    QTest::newRow("verb without separator") << "CMVX_Help_Mask_State" << int(SettingToolReply::HelpMaskState) << "";
    QTest::newRow("unknown") << "CMVX_SOMETHING/p1" << int(SettingToolReply::None) << "";
    QTest::newRow("case-sensitive") << "cmvx_error_code/p1" << int(SettingToolReply::None) << "";
}

void TestSettingToolFrame::match()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, argument);
    const SettingToolReply::Match found = SettingToolReply::match(text);
    QCOMPARE(int(found.kind), kind);
    QCOMPARE(found.argument, argument);
}

void TestSettingToolFrame::cameraList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("selector");
    QTest::addColumn<QStringList>("uniqueIds");
    QTest::newRow("none") << "0" << QStringList() << QStringList();
    QTest::newRow("two") << "2/pM1/pC1/pU1/pM2/pC2/pU2" << QStringList{"M1", "M2"} << QStringList{"U1", "U2"};
    // The GW17 triple uses up one of the two counted entries but appears in neither list.
    QTest::newRow("model rated 0") << "2/pGW17 cam/pC1/pU1/pM2/pC2/pU2" << QStringList{"M2"} << QStringList{"U2"};
    QTest::newRow("empty camera id: selector only") << "2/pM1/p/pU1/pM2/pC2/pU2" << QStringList{"M1", "M2"}
                                                    << QStringList{"U2"};
    // The second triple lacks its unique id, so parsing stops after one whole triple whatever the
    // count says.
    QTest::newRow("count larger than the triples") << "5/pM1/pC1/pU1/pM2/pC2" << QStringList{"M1"}
                                                   << QStringList{"U1"};
    QTest::newRow("count not a number") << "x/pM1/pC1/pU1" << QStringList() << QStringList();
    // The fields present have to end the loop here, and three times this count would not fit in an
    // int.
    QTest::newRow("huge count") << "2147483647/pM1/pC1/pU1" << QStringList{"M1"} << QStringList{"U1"};
    QTest::newRow("negative count") << "-3/pM1/pC1/pU1" << QStringList() << QStringList();
}

void TestSettingToolFrame::cameraList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, selector);
    QFETCH(QStringList, uniqueIds);
    const UsbCameraListReply reply = UsbCameraListReply::parse(text, {});
    QCOMPARE(reply.selectorModels, selector);
    QStringList ids;
    for (const UsbCameraItem &item : reply.cameras) {
        ids.append(item.uniqueId);
        QVERIFY(item.isNew);
    }
    QCOMPARE(ids, uniqueIds);
}

void TestSettingToolFrame::cameraListIsNewAcrossTwoLists()
{
    const UsbCameraListReply first = UsbCameraListReply::parse(QStringLiteral("1/pM1/pC1/pU1"), {});
    // U1 comes back with camera id C9 instead of C1. It still counts as known, so a changed camera
    // id does not make a camera new, and the new id is the one reported.
    const UsbCameraListReply second =
        UsbCameraListReply::parse(QStringLiteral("2/pM1/pC9/pU1/pM2/pC2/pU2"), first.cameras);
    QCOMPARE(second.cameras.size(), 2);
    QCOMPARE(second.cameras.at(0).isNew, false);
    QCOMPARE(second.cameras.at(0).cameraId, QStringLiteral("C9"));
    QCOMPARE(second.cameras.at(1).isNew, true);
}

QTEST_GUILESS_MAIN(TestSettingToolFrame)
#include "tst_camera_settingtool_frame.moc"
