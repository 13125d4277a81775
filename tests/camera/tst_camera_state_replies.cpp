// The state replies of a camera link against the fake camera: the signals of
// the maximum-mode, pan/tilt/zoom, smart-shot and moving answers, two-step
// human tracking, and the centre-on-person chain from the moving query to
// the click position.
#include "CameraTestSupport.h"
#include "FakeCamera.h"
#include "foundation/Util.h"
#include "camera/CameraEndpoint.h"
#include "camera/CgiLinkItem.h"

#include <QSignalSpy>
#include <QTest>

using namespace CameraTestSupport;

Q_DECLARE_METATYPE(QList<QRect>)

namespace {

constexpr quint32 kDid = 11;
const QString kAccount = QStringLiteral("admin");
const QString kPassword = QStringLiteral("secret");

// Compares the start of the query, since the link's queries can end with a further "&_=" part. The
// order of arrival is kept, which the pause check in the centre chain test relies on.
QList<FakeCameraRequest> requestsWith(const QList<FakeCameraRequest> &all, const QByteArray &query)
{
    QList<FakeCameraRequest> found;
    for (const FakeCameraRequest &request : all) {
        if (request.query.startsWith(query))
            found.append(request);
    }
    return found;
}

} // namespace

// Every test row gets a fresh camera from init() and a link of its own, so request counts start at
// 0 and rows do not affect one another.
class CameraStateRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void maxModeSignal_data();
    void maxModeSignal();
    void maxModeOnlyForCgiBin();
    void ptzSignal_data();
    void ptzSignal();
    void smartShotSignal_data();
    void smartShotSignal();
    void movingSignal_data();
    void movingSignal();
    void trackingModeWaitsForAnswer();
    void centreChainMovesOntoNearestPerson_data();
    void centreChainMovesOntoNearestPerson();
    void centreChainStaysUntilPresetRecall();
    void centreChainStops_data();
    void centreChainStops();

private:
    CgiLinkItem *makeLink();
    // Waits until the link is idle and no chain request can still follow.
    void settle(CgiLinkItem &link);

    FakeCamera *fake = nullptr;
};

// The port is known once the camera listens, so the override comes last; a link built afterwards
// talks to this local camera.
void CameraStateRepliesTest::init()
{
    fake = new FakeCamera(FakeCamera::CgiBin, this);
    fake->setCredentials(kAccount, kPassword);
    QVERIFY(fake->listenHttp());
    CameraEndpoint::setPortOverride(fake->httpPort(), 0);
}

// The override goes first, so nothing is directed at the port of a camera that is gone. Deleting
// by hand matters because the test object, its parent, would keep it until the end of the run.
void CameraStateRepliesTest::cleanup()
{
    CameraEndpoint::clearPortOverride();
    delete fake;
    fake = nullptr;
}

CgiLinkItem *CameraStateRepliesTest::makeLink()
{
    auto *link = new CgiLinkItem(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kPassword), this);
    link->setModelType(JN_MODEL, false);
    return link;
}

void CameraStateRepliesTest::settle(CgiLinkItem &link)
{
    // A moving camera is asked again after 100 ms: wait past that pause.
    QVERIFY(waitUntilIdle(link));
    // The first wait may end inside the pause, when no request is open. 150 ms outlasts the 100
    // ms, and the second wait covers a request sent meanwhile. A failed QVERIFY here leaves just
    // this helper, not the calling test.
    QTest::qWait(150);
    QVERIFY(waitUntilIdle(link));
}

void CameraStateRepliesTest::maxModeSignal_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("emitted");
    QTest::newRow("four") << QByteArray("4") << true;
    QTest::newRow("seven") << QByteArray("7") << true;
    // The parser accepts 3, so it is the link that holds the signal back: 3 gives none, 4 gives
    // one.
    QTest::newRow("three") << QByteArray("3") << false;
    QTest::newRow("zero") << QByteArray("0") << false;
    QTest::newRow("word") << QByteArray("many") << false;
}

void CameraStateRepliesTest::maxModeSignal()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, emitted);
    fake->setValue("trk_mode", value);
    QScopedPointer<CgiLinkItem> link(makeLink());
    QSignalSpy spy(link.data(), &CgiLinkItem::emitHumanTrackingMaxModeInfo);
    link->getHumanTrackingMaxMode();
    // The request reaches the camera before the answer reaches the link, so the idle wait has to
    // follow; otherwise a count of 0 would prove nothing.
    QTRY_COMPARE(fake->requestCount(), 1);
    QVERIFY(waitUntilIdle(*link));
    QCOMPARE(spy.count(), emitted ? 1 : 0);
    if (emitted) {
        QCOMPARE(spy.first().at(0).toInt(), int(kDid));
        QCOMPARE(spy.first().at(1).toInt(), value.toInt());
    }
}

void CameraStateRepliesTest::maxModeOnlyForCgiBin()
{
    // The answer is judged by the model type the link holds when it arrives.
    fake->setValue("trk_mode", "6");
    QScopedPointer<CgiLinkItem> link(makeLink());
    QSignalSpy spy(link.data(), &CgiLinkItem::emitHumanTrackingMaxModeInfo);
    link->getHumanTrackingMaxMode();
    // Both calls run before the test returns to the event loop, so the new type is in place when
    // the answer is handled. Under JN_MODEL the values 4 and 7 are signalled, so it is the model
    // type that stops the 6.
    link->setModelType(HX_MODEL, false);
    QTRY_COMPARE(fake->requestCount(), 1);
    QVERIFY(waitUntilIdle(*link));
    QCOMPARE(spy.count(), 0);
}

void CameraStateRepliesTest::ptzSignal_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("tilt");
    QTest::addColumn<int>("zoom");
    QTest::newRow("values") << false << 1200 << -300 << 4000;
    QTest::newRow("empty body") << true << 0 << 0 << 0;
}

void CameraStateRepliesTest::ptzSignal()
{
    QFETCH(bool, empty);
    QFETCH(int, pan);
    QFETCH(int, tilt);
    QFETCH(int, zoom);
    fake->setValue("ptz_p", QByteArray::number(pan));
    fake->setValue("ptz_t", QByteArray::number(tilt));
    fake->setValue("ptz_z", QByteArray::number(zoom));
    if (empty)
        fake->setFailure(FakeCamera::EmptyBody);
    QScopedPointer<CgiLinkItem> link(makeLink());
    QSignalSpy spy(link.data(), &CgiLinkItem::emitPtzInfo);
    link->handleCgiCmd(kDid, CGI_GET_PTZ);
    QTRY_COMPARE(spy.count(), 1);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(spy.first(), (QList<QVariant>{pan, tilt, zoom}));
}

void CameraStateRepliesTest::smartShotSignal_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("emitted"); // -1: none
    QTest::newRow("two") << false << QByteArray("2") << 2;
    QTest::newRow("not a number") << false << QByteArray("on") << 0;
    // Without the key there is nothing to report, while "on" above still has the key and is
    // signalled as 0.
    QTest::newRow("empty body") << true << QByteArray("2") << -1;
}

void CameraStateRepliesTest::smartShotSignal()
{
    QFETCH(bool, empty);
    QFETCH(QByteArray, value);
    QFETCH(int, emitted);
    fake->setValue("trk_smart_shot", value);
    if (empty)
        fake->setFailure(FakeCamera::EmptyBody);
    QScopedPointer<CgiLinkItem> link(makeLink());
    QSignalSpy spy(link.data(), &CgiLinkItem::emitSmartShot);
    link->handleCgiCmd(kDid, CGI_GET_SMART_SHOT);
    QTRY_COMPARE(fake->requestCount(), 1);
    QVERIFY(waitUntilIdle(*link));
    if (emitted < 0) {
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first(), (QList<QVariant>{int(kDid), emitted}));
    }
}

void CameraStateRepliesTest::movingSignal_data()
{
    QTest::addColumn<int>("movingPolls");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("moving");
    QTest::newRow("moving") << 1 << false << true;
    QTest::newRow("at rest") << 0 << false << false;
    // One moving answer is prepared, yet the empty body hides it, and an unknown state is
    // signalled as not moving.
    QTest::newRow("empty body") << 1 << true << false;
}

void CameraStateRepliesTest::movingSignal()
{
    QFETCH(int, movingPolls);
    QFETCH(bool, empty);
    QFETCH(bool, moving);
    fake->setMovingPolls(movingPolls);
    if (empty)
        fake->setFailure(FakeCamera::EmptyBody);
    QScopedPointer<CgiLinkItem> link(makeLink());
    QSignalSpy spy(link.data(), &CgiLinkItem::emitPtzMoving);
    link->queryPtzMoving();
    QTRY_COMPARE(spy.count(), 1);
    settle(*link);
    // Without the chain a moving camera is not asked again.
    QCOMPARE(spy.count(), 1);
    // A single request, even in the "moving" row, shows that the link does not poll on its own.
    QCOMPARE(fake->requestCount(), 1);
    QCOMPARE(spy.first().at(0).toBool(), moving);
}

void CameraStateRepliesTest::trackingModeWaitsForAnswer()
{
    // The mode follows only the answer to the switch: a switch left
    // unanswered sends no mode, an answered one sends it.
    bool answerSwitch = false;
    // The flag is captured by reference, so setting it to true below changes the camera's
    // behaviour for the second call. Returning false leaves the request to the camera's usual
    // answer.
    fake->setResponder([&answerSwitch](const FakeCameraRequest &request, FakeCameraReply *reply) {
        if (!request.query.startsWith("Set=trk_tracking_on") || answerSwitch)
            return false;
        reply->action = FakeCameraReply::Hang;
        return true;
    });
    QScopedPointer<CgiLinkItem> link(makeLink());
    link->setHumanTracking(3);
    QTRY_COMPARE(fake->requestCount(), 1);
    // Time for a mode request that must not come; without this wait, the unchanged count could
    // simply be early.
    QTest::qWait(200);
    QCOMPARE(fake->requestCount(), 1);

    answerSwitch = true;
    link->setHumanTracking(2);
    // Three in all: the hanging switch, the new switch and one mode, which is the 2 of the second
    // call and not the 3 of the first. The "&_=" in the prefixes below marks the end of the value.
    QTRY_COMPARE(fake->requestCount(), 3);
    QVERIFY(fake->requests().at(1).query.startsWith("Set=trk_tracking_on,3,1&_="));
    QVERIFY(fake->requests().at(2).query.startsWith("Set=trk_mode,3,2&_="));
}

void CameraStateRepliesTest::centreChainMovesOntoNearestPerson_data()
{
    QTest::addColumn<int>("movingPolls");
    QTest::addColumn<QList<QRect>>("zones");
    QTest::addColumn<QPoint>("point");
    // The point lies at half the width and two fifths of the height: 800 + 200 / 2 = 900 and 300 +
    // 500 * 2 / 5 = 500.
    QTest::newRow("at rest, one person") << 0 << QList<QRect>{QRect(800, 300, 200, 500)} << QPoint(900, 500);
    // The centre of the second zone, (975, 550), is close to the picture centre near (960, 540),
    // while (100, 200) is far away. The click height is 400 + 300 * 2 / 5 = 520.
    QTest::newRow("moving three times, two persons")
        << 3 << QList<QRect>{QRect(0, 0, 200, 400), QRect(900, 400, 150, 300)} << QPoint(975, 520);
    // Centres (910, 490) and (1010, 590), both 70 from the picture centre.
    QTest::newRow("tie: first wins") << 1 << QList<QRect>{QRect(900, 480, 21, 21), QRect(1000, 580, 21, 21)}
                                     << QPoint(910, 488);
}

void CameraStateRepliesTest::centreChainMovesOntoNearestPerson()
{
    QFETCH(int, movingPolls);
    QFETCH(QList<QRect>, zones);
    QFETCH(QPoint, point);
    QCOMPARE(Util::getCenterCharacterPoint(zones), point);
    fake->setMovingPolls(movingPolls);
    fake->setDetectZones(zones);
    QScopedPointer<CgiLinkItem> link(makeLink());
    QSignalSpy moving(link.data(), &CgiLinkItem::emitPtzMoving);

    link->centerCharacter();
    QVERIFY(link->isCenterCharacterSet());
    QTRY_COMPARE(requestsWith(fake->requests(), "SetString=MoveToClickPosition").size(), 1);
    settle(*link);

    const QList<FakeCameraRequest> all = fake->requests();
    QList<QByteArray> steps;
    for (const FakeCameraRequest &request : all)
        steps.append(request.query.left(request.query.indexOf("&_=")));
    QList<QByteArray> expected;
    // One query more than there are moving answers: 3 of them make 4 queries, the last one
    // answered "at rest".
    for (int i = 0; i <= movingPolls; ++i)
        expected.append("Get=ptz_moving");
    expected << "Set=trk_update_detect,3,1" << "Get=trk_detect_num,3"
             << "GetTrackingDetectZone=" + QByteArray::number(zones.size())
             << QStringLiteral("SetString=MoveToClickPosition,[%1,%2]").arg(point.x()).arg(point.y()).toLatin1();
    QCOMPARE(steps, expected);

    // A moving camera is asked again only after a pause of 100 ms.
    const QList<FakeCameraRequest> queries = requestsWith(all, "Get=ptz_moving");
    // One millisecond less than the pause leaves room for rounding in the arrival times. With no
    // moving answer there is one query and the loop does nothing.
    for (int i = 1; i < queries.size(); ++i)
        QVERIFY2(queries.at(i).arrivalMs - queries.at(i - 1).arrivalMs >= 99,
                 QByteArray::number(queries.at(i).arrivalMs - queries.at(i - 1).arrivalMs).constData());
    QCOMPARE(moving.count(), 0);
    QVERIFY(link->isCenterCharacterSet());
}

void CameraStateRepliesTest::centreChainStaysUntilPresetRecall()
{
    fake->setDetectZones({QRect(100, 100, 50, 50)});
    QScopedPointer<CgiLinkItem> link(makeLink());
    QSignalSpy moving(link.data(), &CgiLinkItem::emitPtzMoving);
    link->centerCharacter();
    QTRY_COMPARE(requestsWith(fake->requests(), "SetString=MoveToClickPosition").size(), 1);
    settle(*link);

    // Still set: a plain moving query runs the chain again, no signal.
    fake->clearRequests();
    // One moving answer and the one at rest make the two queries counted below.
    fake->setMovingPolls(1);
    link->queryPtzMoving();
    QTRY_COMPARE(requestsWith(fake->requests(), "SetString=MoveToClickPosition").size(), 1);
    settle(*link);
    QCOMPARE(requestsWith(fake->requests(), "Get=ptz_moving").size(), 2);
    QCOMPARE(moving.count(), 0);

    // A preset recall ends it: the next moving query is reported.
    link->setPreset(4);
    QVERIFY(!link->isCenterCharacterSet());
    fake->clearRequests();
    fake->setMovingPolls(1);
    link->queryPtzMoving();
    QTRY_COMPARE(moving.count(), 1);
    settle(*link);
    QCOMPARE(moving.first().at(0).toBool(), true);
    QCOMPARE(requestsWith(fake->requests(), "Get=ptz_moving").size(), 1);
    QCOMPARE(requestsWith(fake->requests(), "Set=trk_update_detect").size(), 0);
}

void CameraStateRepliesTest::centreChainStops_data()
{
    QTest::addColumn<QByteArray>("detectNum"); // empty: from the zones
    QTest::addColumn<QByteArray>("zoneBody");  // empty: from the zones
    QTest::addColumn<QByteArray>("lastStep");
    QTest::newRow("nobody detected") << QByteArray("0") << QByteArray() << QByteArray("Get=trk_detect_num,3");
    QTest::newRow("negative count") << QByteArray("-2") << QByteArray() << QByteArray("Get=trk_detect_num,3");
    QTest::newRow("count is a word") << QByteArray("two") << QByteArray() << QByteArray("Get=trk_detect_num,3");
    QTest::newRow("a zone value is a word") << QByteArray("2")
                                            << QByteArray("zone0:1,2,3,4\r\nzone1:5,six,7,8\r\n")
                                            << QByteArray("GetTrackingDetectZone=2");
    // The answer is accepted with an empty list of zones, so there is nobody to move onto.
    QTest::newRow("only short zone lines") << QByteArray("1") << QByteArray("zone0:1,2,3\r\n")
                                           << QByteArray("GetTrackingDetectZone=1");
    // By the calculation above, half of 1 and two fifths of 1 round down to 0; the point (0, 0)
    // ends the chain without a click.
    QTest::newRow("zone gives the point 0,0") << QByteArray("1") << QByteArray("zone0:0,0,1,1\r\n")
                                              << QByteArray("GetTrackingDetectZone=1");
}

void CameraStateRepliesTest::centreChainStops()
{
    QFETCH(QByteArray, detectNum);
    QFETCH(QByteArray, zoneBody);
    QFETCH(QByteArray, lastStep);
    fake->setValue("trk_detect_num", detectNum);
    // Just the zone query is answered here; the other steps get the camera's usual answers. In the
    // first three rows the chain ends before this query, so their empty body is never sent.
    fake->setResponder([zoneBody](const FakeCameraRequest &request, FakeCameraReply *reply) {
        if (!request.query.startsWith("GetTrackingDetectZone="))
            return false;
        *reply = FakeCameraReply::text(zoneBody);
        return true;
    });
    QScopedPointer<CgiLinkItem> link(makeLink());
    link->centerCharacter();
    QTRY_VERIFY(!requestsWith(fake->requests(), lastStep).isEmpty());
    settle(*link);
    const QList<FakeCameraRequest> all = fake->requests();
    // Being last after settle() proves that the chain ended at this step, where merely finding the
    // step would not.
    QVERIFY(all.last().query.startsWith(lastStep));
    QVERIFY(requestsWith(all, "SetString=MoveToClickPosition").isEmpty());
    // A chain that stops early keeps the setting, unlike a preset recall, which clears it.
    QVERIFY(link->isCenterCharacterSet());
}

QTEST_GUILESS_MAIN(CameraStateRepliesTest)
#include "tst_camera_state_replies.moc"
