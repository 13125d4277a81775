// Reading the cameras' reply texts: the feature-string cut, the three
// device-information parsers, the webui authentication answer and the
// conference-camera name filter; and the request builder's dialect table.
#include "camera/CameraEndpoint.h"
#include "camera/CgiLinkItem.h"
#include "camera/CgiRequestBuilder.h"
#include "camera/ConferenceCameraNameFilter.h"

#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTest>

class CameraReplyTextTest : public QObject
{
    Q_OBJECT

private slots:
    void featureString_data();
    void featureString();
    void parsers_data();
    void parsers();
    void qvAuthorization_data();
    void qvAuthorization();
    void nameFilter_data();
    void nameFilter();
    void nameInReply_data();
    void nameInReply();
    void builderTable_data();
    void builderTable();
    void builderRefusesBadAddresses_data();
    void builderRefusesBadAddresses();
    void authorizationValue();
};

void CameraReplyTextTest::featureString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("endMark");
    QTest::addColumn<QString>("otherEndMark");
    QTest::addColumn<QString>("expected");

    QTest::newRow("rok650") << "sys_name=ROK650&net_mac=AA" << "sys_name=" << "&" << "" << "ROK650";
    QTest::newRow("no end mark") << "sys_name=ROK650" << "sys_name=" << "&" << "" << "";
    QTest::newRow("no key") << "net_mac=AA&" << "sys_name=" << "&" << "" << "";
    QTest::newRow("other end first") << "a=1;2&" << "a=" << "&" << ";" << "1";
    QTest::newRow("other end later") << "a=1&2;" << "a=" << "&" << ";" << "1";
    QTest::newRow("other end missing") << "a=12&" << "a=" << "&" << ";" << "12";
    QTest::newRow("line feeds removed") << "a=1\n2\n&" << "a=" << "&" << "" << "12";
    QTest::newRow("carriage return kept") << "a=1\r\n&" << "a=" << "&" << "" << "1\r";
    QTest::newRow("case-sensitive key") << "SYS_NAME=X&" << "sys_name=" << "&" << "" << "";
    QTest::newRow("first key wins") << "k=1&k=2&" << "k=" << "&" << "" << "1";
    QTest::newRow("empty key skips one") << "abc&" << "" << "&" << "" << "bc";
    QTest::newRow("empty value") << "k=&" << "k=" << "&" << "" << "";
}

void CameraReplyTextTest::featureString()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, endMark);
    QFETCH(QString, otherEndMark);
    QFETCH(QString, expected);
    QCOMPARE(CgiLinkItem::getFeatureString(text, key, endMark, otherEndMark), expected);
}

void CameraReplyTextTest::parsers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mac");

    QTest::newRow("storks") << "osd_disp=1;model_name=HX200;mac=00:11:22:33:44:55;fw=1;" << true << "HX200"
                            << "00:11:22:33:44:55";
    QTest::newRow("storks upper key picks storks parser") << "OSD_DISP=1;model_name=HX2;mac=AA;" << true << "HX2"
                                                          << "AA";
    QTest::newRow("webui") << "<html><title>QV</title>sys_cam_name=\"QV1200\"\nnet_mac=\"AA:BB\"\n</html>" << true
                           << "QV1200" << "AA:BB";
    QTest::newRow("webui title any case") << "<TITLE>x</TITLE>sys_cam_name=\"Q\"" << true << "Q" << "";
    QTest::newRow("cgi-bin") << "sys_name=JN635&real_ipv4=1.2.3.4&net_mac=AA:BB&sys_fw_version=1" << true << "JN635"
                             << "AA:BB";
    QTest::newRow("cgi-bin quotes removed") << "sys_name=\"JN\"&net_mac=\"AA\"&" << true << "JN" << "AA";
    QTest::newRow("cgi-bin name without end") << "net_mac=AA&sys_name=JN635" << true << "" << "AA";
    QTest::newRow("cgi-bin nothing found") << "sys_name=JN635" << false << "" << "";
    QTest::newRow("no known key") << "hello" << false << "" << "";
    QTest::newRow("empty") << "" << false << "" << "";
}

void CameraReplyTextTest::parsers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, name);
    QFETCH(QString, mac);
    PTZDevice record;
    record.cameraName = QStringLiteral("before");
    record.cameraMAC = QStringLiteral("before");
    QCOMPARE(CgiLinkItem::parseReplyresult(text, record), ok);
    if (ok) {
        QCOMPARE(record.cameraName, name);
        QCOMPARE(record.cameraMAC, mac);
    } else {
        QCOMPARE(record.cameraName, QStringLiteral("before"));
    }
}

void CameraReplyTextTest::qvAuthorization_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("pass") << ">>>Pass Authentication" << true;
    QTest::newRow("fail") << ">>>Fail to Pass Authentication" << false;
    QTest::newRow("fail any case") << ">>> fail TO pass Authentication" << false;
    QTest::newRow("no marks") << "Fail to Pass" << true;
    QTest::newRow("fail before marks") << "Fail to Pass >>> Authentication" << true;
    QTest::newRow("no end mark") << ">>>Fail to Pass" << true;
    QTest::newRow("empty") << "" << true;
}

void CameraReplyTextTest::qvAuthorization()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(CgiLinkItem::parseQVAuthorization(text), accepted);
}

void CameraReplyTextTest::nameFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("ROK620 Pro2") << "ROK620 Pro2" << true;
    QTest::newRow("ROK620 Pro3") << "ROK620 Pro3" << true;
    QTest::newRow("ROK650") << "ROK650" << true;
    QTest::newRow("ROK670") << "ROK670" << true;
    QTest::newRow("WEL650") << "WEL650" << true;
    QTest::newRow("WEL670") << "WEL670" << true;
    QTest::newRow("WEL620 Pro3") << "WEL620 Pro3" << true;
    QTest::newRow("ROK620") << "ROK620" << false;
    QTest::newRow("WEL620") << "WEL620" << false;
    QTest::newRow("WEL620 Pro2") << "WEL620 Pro2" << false;
    QTest::newRow("ROK650 with blank") << "ROK650 " << false;
    QTest::newRow("WEL650 in ROK list") << "ROK WEL650" << false;
    QTest::newRow("ROK before WEL rule") << "WEL650ROK" << false;
    QTest::newRow("lower case rok650") << "rok650" << true;
    QTest::newRow("JN635") << "JN635" << true;
    QTest::newRow("empty") << "" << true;
}

void CameraReplyTextTest::nameFilter()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(ConferenceCameraNameFilter::accepts(name), accepted);
}

void CameraReplyTextTest::nameInReply_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("ampersand") << "sys_name=ROK650&net_mac=A" << "ROK650";
    QTest::newRow("to the end") << "x&sys_name=WEL670" << "WEL670";
    QTest::newRow("next key first") << "sys_name=ROKsys_name=B&" << "ROK";
    QTest::newRow("none") << "model_name=HX" << "";
}

void CameraReplyTextTest::nameInReply()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(ConferenceCameraNameFilter::nameInReply(text), name);
}

void CameraReplyTextTest::builderTable_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("expected"); // "" = nothing built
    QTest::addColumn<bool>("authorization");

    const QString n = QStringLiteral("4294967295");
    QTest::newRow("storks 0") << 1 << 0 << 0 << 0 << "/storks/?cmd=get_sys_stat" << true;
    QTest::newRow("storks 4") << 1 << 4 << 0 << 0 << "/" << true;
    QTest::newRow("storks 7") << 1 << 7 << 5 << 0 << "/storks/?cmd=load_preset:5&_=" << true;
    QTest::newRow("webui 0") << 2 << 0 << 0 << 0
                             << "/webui?GetString=sys_cam_name,3,1&sys_serial,3,1&sys_fw_version,3,1&net_mac,3,1&_=" + n
                             << false;
    QTest::newRow("webui 4") << 2 << 4 << 0 << 0 << "/webui?Authenticate=p%26w%23d&_=" + n << true;
    QTest::newRow("webui 7") << 2 << 7 << 5 << 0 << "/webui?ActPreset=0,5&_=" + n << false;
    QTest::newRow("cgi-bin 0") << 3 << 0 << 0 << 0
                               << "/cgi-bin?GetString=sys_name&real_ipv4&net_mac&sys_fw_version&ndi_camera_id&_=" + n
                               << true;
    QTest::newRow("cgi-bin 4") << 3 << 4 << 0 << 0
                               << "/cgi-bin?GetString=sys_name&real_ipv4&net_mac&sys_fw_version&ndi_camera_id&_="
                               << true;
    QTest::newRow("cgi-bin 7") << 3 << 7 << 5 << 0 << "/cgi-bin?ActPreset=0,5&_=" + n << true;
    QTest::newRow("cgi-bin 8 positive") << 3 << 8 << 3 << 0 << "/cgi-bin?Set=trk_tracking_on,3,1&_=" + n << true;
    QTest::newRow("cgi-bin 8 zero") << 3 << 8 << 0 << 0 << "/cgi-bin?Set=trk_tracking_on,3,0&_=" + n << true;
    QTest::newRow("cgi-bin 8 negative") << 3 << 8 << -2 << 0 << "/cgi-bin?Set=trk_tracking_on,3,-2&_=" + n << true;
    QTest::newRow("cgi-bin 9") << 3 << 9 << 3 << 0 << "/cgi-bin?Set=trk_mode,3,3&_=" + n << true;
    QTest::newRow("cgi-bin 11") << 3 << 11 << 0 << 0 << "/cgi-bin?Get=trk_mode,0&_=" + n << true;
    QTest::newRow("cgi-bin 16") << 3 << 16 << 0 << 0 << "/cgi-bin?Get=ptz_p,3&ptz_t,3&ptz_z,3&_=" + n << true;
    QTest::newRow("cgi-bin 35") << 3 << 35 << 0 << 0 << "/cgi-bin?Get=trk_smart_shot&_=" + n << true;
    QTest::newRow("storks 35") << 1 << 35 << 0 << 0 << "/cgi-bin?Get=trk_smart_shot&_=" + n << true;
    QTest::newRow("webui 35") << 2 << 35 << 0 << 0 << "/cgi-bin?Get=trk_smart_shot&_=" + n << true;
    QTest::newRow("cgi-bin 36") << 3 << 36 << 0 << 0 << "/cgi-bin?Set=trk_update_detect,3,1&_=" + n << true;
    QTest::newRow("cgi-bin 37") << 3 << 37 << 0 << 0 << "/cgi-bin?Get=trk_detect_num,3&_=" + n << true;
    QTest::newRow("cgi-bin 38") << 3 << 38 << 2 << 0 << "/cgi-bin?GetTrackingDetectZone=2&_=" + n << true;
    QTest::newRow("cgi-bin 39") << 3 << 39 << 960 << 216
                                << "/cgi-bin?SetString=MoveToClickPosition,[960,216]&_=" + n << true;
    QTest::newRow("cgi-bin 40") << 3 << 40 << 0 << 0 << "/cgi-bin?Get=ptz_moving&_=" + n << true;
    for (int kind : {8, 9, 11, 16, 36, 37, 38, 39, 40}) {
        QTest::addRow("storks %d not built", kind) << 1 << kind << 1 << 1 << "" << false;
        QTest::addRow("webui %d not built", kind) << 2 << kind << 1 << 1 << "" << false;
    }
    for (int kind : {1, 2, 3, 5, 6, 10, 12, 14, 19, 29, 34, 41}) {
        QTest::addRow("cgi-bin %d not built", kind) << 3 << kind << 1 << 1 << "" << false;
    }
    for (int kind : {0, 4, 7}) {
        QTest::addRow("dialect 0 kind %d not built", kind) << 0 << kind << 1 << 1 << "" << false;
        QTest::addRow("dialect 4 kind %d not built", kind) << 4 << kind << 1 << 1 << "" << false;
    }
}

void CameraReplyTextTest::builderTable()
{
    QFETCH(int, dialect);
    QFETCH(int, kind);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, expected);
    QFETCH(bool, authorization);

    const CgiRequestBuilder builder(QStringLiteral("admin"), QStringLiteral("p&w#d"), QStringLiteral("10.1.2.3"));
    bool withAuthorization = !authorization;
    const QString text = builder.pathAndQuery(dialect, CGI_FUNCTION_TYPE(kind), 4294967295u, first, second,
                                              &withAuthorization);
    QCOMPARE(text, expected);

    QNetworkRequest request;
    const bool built = builder.build(dialect, CGI_FUNCTION_TYPE(kind), false, 4294967295u, &request, first, second);
    QCOMPARE(built, !expected.isEmpty());
    if (!built) {
        QVERIFY(request.url().isEmpty());
        return;
    }
    QCOMPARE(withAuthorization, authorization);
    QCOMPARE(request.hasRawHeader("Authorization"), authorization);
    const QString url = request.url().toString(QUrl::FullyEncoded);
    QCOMPARE(url, expected == QLatin1String("/") ? QStringLiteral("http://10.1.2.3")
                                                 : QStringLiteral("http://10.1.2.3") + expected);
    QVERIFY(builder.build(dialect, CGI_FUNCTION_TYPE(kind), true, 4294967295u, &request, first, second));
    QVERIFY(request.url().toString().startsWith(QLatin1String("https://10.1.2.3")));
}

void CameraReplyTextTest::builderRefusesBadAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << "";
    QTest::newRow("path") << "1.2.3.4/admin";
    QTest::newRow("query") << "1.2.3.4?x=1";
    QTest::newRow("fragment") << "1.2.3.4#";
    QTest::newRow("user info") << "evil@1.2.3.4";
    QTest::newRow("port") << "1.2.3.4:8080";
    QTest::newRow("out of range") << "256.1.1.1";
    QTest::newRow("three parts") << "1.2.3";
    QTest::newRow("leading zero") << "01.2.3.4";
    QTest::newRow("name") << "camera.local";
    QTest::newRow("blank") << " 1.2.3.4";
}

void CameraReplyTextTest::builderRefusesBadAddresses()
{
    QFETCH(QString, address);
    QVERIFY(!CameraEndpoint::isValidAddress(address));
    QVERIFY(CameraEndpoint::baseUrl(address, false).isEmpty());
    const CgiRequestBuilder builder(QStringLiteral("admin"), QStringLiteral("pw"), address);
    QNetworkRequest request;
    for (int kind : {0, 4, 7})
        QVERIFY(!builder.build(3, CGI_FUNCTION_TYPE(kind), false, 1, &request));
    QVERIFY(request.url().isEmpty());
}

void CameraReplyTextTest::authorizationValue()
{
    const CgiRequestBuilder builder(QStringLiteral("admin"), QStringLiteral("p&w#d:x"), QStringLiteral("1.2.3.4"));
    QCOMPARE(builder.authorization(), QByteArray("Basic " + QByteArray("admin:p&w#d:x").toBase64()));
}

QTEST_GUILESS_MAIN(CameraReplyTextTest)
#include "tst_camera_reply_text.moc"
