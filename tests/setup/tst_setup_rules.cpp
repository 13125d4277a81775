// The set-up screens' rules without a window: channel values and paging of
// the pairing page, the talker marker, the trigger-time checks and the
// coverage map geometry.
#include "pairing/ChannelValue.h"
#include "pairing/CoverageGeometry.h"
#include "pairing/TalkerMarker.h"
#include "pairing/TriggerTimeRules.h"

#include <QTest>

#include <limits>

// Checks plain rule functions with tables: a _data function lists inputs and expected results, and
// the test of the same name feeds each row to ChannelValue, TalkerMarker, TriggerTimeRules or
// CoverageGeometry. The fixture has no fields, so the tests are independent and may run in any
// order. They run without an application object, so the rules must not come to need one. The
// declaration here lets pullBack_data() use Box as a column type, since Qt Test stores cells
// through the meta-type system.
Q_DECLARE_METATYPE(CoverageGeometry::Box)

class SetupRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void channelValue_data();
    void channelValue();
    void pages_data();
    void pages();
    void channelCountAndLabel();
    void marker_data();
    void marker();
    void markerColour();
    void threeTimes_data();
    void threeTimes();
    void goBack_data();
    void goBack();
    void loadedLists();
    void moveClamps_data();
    void moveClamps();
    void resize_data();
    void resize();
    void pullBack_data();
    void pullBack();
    void iconAndDefaults();
};

// A value has the form preset#mode. Missing or unreadable numbers become 0, and anything after a
// second # is dropped, so "3#4#9" gives 3 and 4. modePart keeps the raw text, which is the only
// way to tell "1#0" from "1": both have mode 0, but the part is "0" in one and empty in the other.
void SetupRulesTest::channelValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("modePart");
    QTest::newRow("5#3") << "5#3" << 5 << 3 << "3";
    QTest::newRow("5") << "5" << 5 << 0 << "";
    QTest::newRow("empty") << "" << 0 << 0 << "";
    QTest::newRow("#") << "#" << 0 << 0 << "";
    QTest::newRow("7") << "7" << 7 << 0 << "";
    QTest::newRow("1#0") << "1#0" << 1 << 0 << "0";
    QTest::newRow("256#0") << "256#0" << 256 << 0 << "0";
    // Parsing does no range check: 257 and -1 come through unchanged, so limits are up to the
    // caller.
    QTest::newRow("257#0") << "257#0" << 257 << 0 << "0";
    QTest::newRow("-1#0") << "-1#0" << -1 << 0 << "0";
    QTest::newRow("0#2") << "0#2" << 0 << 2 << "2";
    QTest::newRow("3#4#9") << "3#4#9" << 3 << 4 << "4";
    QTest::newRow("x#y") << "x#y" << 0 << 0 << "y";
}

void SetupRulesTest::channelValue()
{
    QFETCH(QString, value);
    const ChannelValue::Parsed p = ChannelValue::parse(value);
    // QTEST looks up the named column of the current row itself, which is why the expected values
    // are not fetched above.
    QTEST(p.preset, "preset");
    QTEST(p.mode, "mode");
    QTEST(p.modePart, "modePart");
}

// Eight channels fill a page and a started page counts, so 9 needs 2 and 128 needs 16. Counts
// above 128 are held there and negative ones count as none; both ends keep the page number within
// 0 to 16.
void SetupRulesTest::pages_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pages");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("4") << 4 << 1;
    QTest::newRow("9") << 9 << 2;
    QTest::newRow("12") << 12 << 2;
    QTest::newRow("128") << 128 << 16;
    QTest::newRow("1000 held to 128") << 1000 << 16;
    QTest::newRow("negative") << -5 << 0;
}

void SetupRulesTest::pages()
{
    QFETCH(int, count);
    QTEST(ChannelValue::pageCount(count), "pages");
}

void SetupRulesTest::channelCountAndLabel()
{
    QCOMPARE(ChannelValue::channelCount(QStringLiteral("12")), 12);
    // Channel counts are held to 0..128, and text that is no number counts as 0.
    QCOMPARE(ChannelValue::channelCount(QStringLiteral("1000")), 128);
    QCOMPARE(ChannelValue::channelCount(QStringLiteral("-3")), 0);
    QCOMPARE(ChannelValue::channelCount(QStringLiteral("x")), 0);
    QCOMPARE(ChannelValue::channelOfLabel(QStringLiteral("Channel 12")), 11);
    // The channel comes from the number in the label, not from the word, so translated labels
    // work. The result is zero-based: "Kanal 3" gives 2, and a label without a number gives -1.
    QCOMPARE(ChannelValue::channelOfLabel(QStringLiteral("Kanal 3")), 2);
    QCOMPARE(ChannelValue::channelOfLabel(QStringLiteral("Channel")), -1);
    QCOMPARE(ChannelValue::modeOfKey(QStringLiteral("Segment")), 4);
    QCOMPARE(ChannelValue::modeOfKey(QStringLiteral("Hybrid")), 3);
    // Unknown keys and unknown mode numbers fall back to mode 0 and "Off" instead of failing.
    QCOMPARE(ChannelValue::modeOfKey(QStringLiteral("zone")), 0);
    QCOMPARE(QString::fromLatin1(ChannelValue::modeKey(9)), QStringLiteral("Off"));
}

// Coordinates centre on (322, 250). The x axis runs right, but positive y goes up the screen, so y
// 1000 ends at 41 and y -1000 at 446. Values past the edge are held to it: 571 and 5000 both give
// 655, while 570 still gives 654. The limits are not symmetric: the left one is -10, which is 332
// from the centre against 333 on the right.
void SetupRulesTest::marker_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("origin") << "0" << "0" << QPoint(322, 250);
    QTest::newRow("x 570") << "570" << "0" << QPoint(654, 250);
    QTest::newRow("x 571") << "571" << "0" << QPoint(655, 250);
    QTest::newRow("x 5000") << "5000" << "0" << QPoint(655, 250);
    QTest::newRow("y -1000") << "0" << "-1000" << QPoint(322, 446);
    QTest::newRow("y 1000") << "0" << "1000" << QPoint(322, 41);
    QTest::newRow("x -600") << "-600" << "0" << QPoint(-10, 250);
    // NaN and unreadable text count as 0 and land on the centre, whereas infinities are held to
    // the edges like any oversized value.
    QTest::newRow("nan") << "nan" << "nan" << QPoint(322, 250);
    QTest::newRow("not a number") << "abc" << "" << QPoint(322, 250);
    QTest::newRow("inf") << "inf" << "-inf" << QPoint(655, 446);
}

void SetupRulesTest::marker()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QTEST(TalkerMarker::markerTopLeft(TalkerMarker::readCoordinate(x), TalkerMarker::readCoordinate(y)), "topLeft");
}

// The first call also passes -1 as second argument, yet gets its own colour and not the red of the
// second call. The last two differ only in the third argument, which decides between grey and
// green.
void SetupRulesTest::markerColour()
{
    QCOMPARE(TalkerMarker::colour(true, -1, 1), QStringLiteral("#196f3d"));
    QCOMPARE(TalkerMarker::colour(false, -1, 0), QStringLiteral("#ff0000"));
    QCOMPARE(TalkerMarker::colour(false, 0, 2), QStringLiteral("#b8b8b8"));
    QCOMPARE(TalkerMarker::colour(false, 0, 0), QStringLiteral("#00ff66"));
}

// The windows must be longer than three times the trigger, and exactly three times is not enough:
// 5000 with 15000 is refused, 5000 with 20000 passes. Likewise 4000 needs more than 12000, so
// 10000 fails and 15000 holds.
void SetupRulesTest::threeTimes_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("w1");
    QTest::addColumn<int>("w2");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("modePage");
    QTest::addColumn<bool>("refused");
    QTest::newRow("5 s, 15/20, 0x11") << 5000 << 15000 << 20000 << 0x11 << "0" << true;
    QTest::newRow("5 s, 20/20, 0x11") << 5000 << 20000 << 20000 << 0x11 << "0" << false;
    // The same times as the first row, but mode 0x21 on page "0" is exempt. On page "1" that mode
    // is checked again, as the Active Position row shows.
    QTest::newRow("5 s, 15/20, audio box") << 5000 << 15000 << 20000 << 0x21 << "0" << false;
    QTest::newRow("5 s, 15/20, both boxes") << 5000 << 15000 << 20000 << 0x81 << "0" << false;
    QTest::newRow("5 s, 15/20, preset box") << 5000 << 15000 << 20000 << 0x41 << "0" << true;
    QTest::newRow("5 s, 15/20, Active Position") << 5000 << 15000 << 20000 << 0x21 << "1" << true;
    QTest::newRow("5 s, off") << 5000 << 5000 << 5000 << 0 << "1" << false;
    QTest::newRow("2 s, 5 s") << 2000 << 5000 << 10000 << 0x11 << "" << true;
    QTest::newRow("2 s, 10 s") << 2000 << 10000 << 10000 << 0x11 << "x" << false;
    QTest::newRow("4 s, 10 s") << 4000 << 10000 << 15000 << 0x11 << "0" << true;
    QTest::newRow("4 s, 15 s") << 4000 << 15000 << 15000 << 0x11 << "0" << false;
    QTest::newRow("1 s, 5 s") << 1000 << 5000 << 5000 << 0x11 << "0" << false;
    // Windows as short as the trigger would break the rule, so this row passes only because page
    // "2" is exempt.
    QTest::newRow("modePage 2") << 5000 << 5000 << 5000 << 0x11 << "2" << false;
}

void SetupRulesTest::threeTimes()
{
    QFETCH(int, trigger);
    QFETCH(int, w1);
    QFETCH(int, w2);
    QFETCH(int, mode);
    QFETCH(QString, modePage);
    // A refusal needs both halves: the rule applies to this mode and page, and the times break it.
    // Either half alone lets the values through.
    const bool refused =
        TriggerTimeRules::threeTimesApplies(mode, modePage) && !TriggerTimeRules::threeTimesHolds(trigger, w1, w2);
    QTEST(refused, "refused");
}

// The total time must be longer than the trigger, so 1 s fails against 1000 ms and passes against
// 500 ms. Minutes count towards the total: 5 min 0 s is fine. Seconds must lie in 0 to 59, and 99
// min 59 s gives (99 * 60 + 59) * 1000 = 5999000.
void SetupRulesTest::goBack_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("result"); // 0 ok, 1 both empty, 2 bad seconds
    QTest::addColumn<int>("ms");
    QTest::newRow("both empty") << "" << "" << 1000 << 1 << 0;
    QTest::newRow("0 min 1 s, trigger 1 s") << "0" << "1" << 1000 << 2 << 0;
    QTest::newRow("0 min 1 s, trigger 0.5 s") << "0" << "1" << 500 << 0 << 1000;
    QTest::newRow("5 min 0 s") << "5" << "0" << 1000 << 0 << 300000;
    QTest::newRow("0 min 0 s") << "0" << "0" << 500 << 2 << 0;
    QTest::newRow("60 s") << "1" << "60" << 500 << 2 << 0;
    QTest::newRow("negative seconds") << "0" << "-5" << 500 << 2 << 0;
    QTest::newRow("99 min 59 s") << "99" << "59" << 5000 << 0 << 5999000;
}

void SetupRulesTest::goBack()
{
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(int, trigger);
    // Starts at 0 because that is what the refused rows expect to find afterwards.
    int ms = 0;
    const TriggerTimeRules::GoBack r = TriggerTimeRules::checkGoBack(minutes, seconds, trigger, &ms);
    QTEST(int(r), "result");
    QTEST(ms, "ms");
}

// Turns stored milliseconds back into list positions and text fields. A value that is not in its
// list yields -1, so a caller can see that nothing matches; it is not rounded to a neighbour.
void SetupRulesTest::loadedLists()
{
    QCOMPARE(TriggerTimeRules::triggerIndex(1500), -1);
    QCOMPARE(TriggerTimeRules::triggerIndex(500), 0);
    QCOMPARE(TriggerTimeRules::windowIndex(7000), -1);
    QCOMPARE(TriggerTimeRules::windowIndex(20000), 3);
    QCOMPARE(TriggerTimeRules::windowIndex(25000), -1);
    QCOMPARE(TriggerTimeRules::farEndIndex(1234), -1);
    QCOMPARE(TriggerTimeRules::farEndIndex(0), 0);
    QString m;
    QString s;
    TriggerTimeRules::goBackFields(900000, &m, &s);
    QCOMPARE(m + QLatin1Char('/') + s, QStringLiteral("15/0"));
    TriggerTimeRules::goBackFields(30000, &m, &s);
    QCOMPARE(m + QLatin1Char('/') + s, QStringLiteral("0/30"));
    // Only whole seconds survive: 90500 ms becomes 1 min 30 s and the remaining 500 ms are
    // dropped.
    TriggerTimeRules::goBackFields(90500, &m, &s);
    QCOMPARE(m + QLatin1Char('/') + s, QStringLiteral("1/30"));
    QCOMPARE(TriggerTimeRules::modeValue(true, true, true), 0x81);
    QCOMPARE(TriggerTimeRules::modeValue(true, false, false), 0x11);
    // With the first flag off the result is 0 whatever the two others say.
    QCOMPARE(TriggerTimeRules::modeValue(false, true, true), 0);
}

// Moving keeps the size and stops at the limits: left 3, top 0, right 535, bottom 531. For example
// 220 - 300 = -80 is held to 3, while 220 - 216 = 4 is allowed as it is. When the icon moves
// along, no limit is applied, so the last row simply adds the offset and ends at -80 and 618.
void SetupRulesTest::moveClamps_data()
{
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QPoint>("d");
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<QRect>("result");
    // QRect built from two points includes both corners, so this area spans 220 to 320 and its
    // width() is 101. The limits in the rows are corner positions, not widths.
    const QRect area(QPoint(220, 218), QPoint(320, 318));
    QTest::newRow("left") << area << QPoint(-300, 0) << false << QRect(QPoint(3, 218), QPoint(103, 318));
    QTest::newRow("left 4 stays") << area << QPoint(-216, 0) << false << QRect(QPoint(4, 218), QPoint(104, 318));
    QTest::newRow("top") << area << QPoint(0, -300) << false << QRect(QPoint(220, 0), QPoint(320, 100));
    QTest::newRow("right") << area << QPoint(400, 0) << false << QRect(QPoint(435, 218), QPoint(535, 318));
    QTest::newRow("bottom") << area << QPoint(0, 400) << false << QRect(QPoint(220, 431), QPoint(320, 531));
    QTest::newRow("with the icon") << area << QPoint(-300, 400) << true << QRect(QPoint(-80, 618), QPoint(20, 718));
}

void SetupRulesTest::moveClamps()
{
    QFETCH(QRect, start);
    QFETCH(QPoint, d);
    QFETCH(bool, withIcon);
    QTEST(CoverageGeometry::moveArea(start, d, withIcon), "result");
}

// Edges stop at 0 and at 540 by 536, and opposite edges must stay at least 20 apart. Dragging the
// left edge by 80 leaves 320 - 300 = 20 and is accepted; 81 would leave 19 and is refused.
void SetupRulesTest::resize_data()
{
    QTest::addColumn<int>("corner"); // 1 top left .. 4 bottom right
    QTest::addColumn<QPoint>("d");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QRect>("result");
    QTest::newRow("top left past the corner") << 1 << QPoint(-500, -500) << true << QRect(QPoint(0, 0), QPoint(320, 318));
    QTest::newRow("bottom right past the edge") << 4 << QPoint(500, 500) << true
                                                << QRect(QPoint(220, 218), QPoint(540, 536));
    QTest::newRow("top left to size 20") << 1 << QPoint(80, 80) << true << QRect(QPoint(300, 298), QPoint(320, 318));
    QTest::newRow("top left below 20") << 1 << QPoint(81, 0) << false << QRect(QPoint(220, 218), QPoint(320, 318));
    // Edges are judged one by one. The left moves to 230, then the top at 308 would leave only 10,
    // so it is refused and the call returns false. The left edge keeps its new place, so false
    // does not mean that nothing changed.
    QTest::newRow("left kept, top refused") << 1 << QPoint(10, 90) << false
                                            << QRect(QPoint(230, 218), QPoint(320, 318));
    QTest::newRow("bottom right to size 20") << 4 << QPoint(-80, -80) << true
                                             << QRect(QPoint(220, 218), QPoint(240, 238));
}

void SetupRulesTest::resize()
{
    QFETCH(int, corner);
    QFETCH(QPoint, d);
    const QRect start(QPoint(220, 218), QPoint(320, 318));
    // Begins as a copy of the start because a refused edge leaves the rectangle as it was.
    QRect current = start;
    // One line per corner, looked up with corner - 1 because the table counts from 1. The first
    // line frees the left and top edges, the last the right and bottom ones.
    const bool edges[4][4] = {{true, true, false, false}, {false, true, true, false},
                              {true, false, false, true}, {false, false, true, true}};
    const bool *e = edges[corner - 1];
    QTEST(CoverageGeometry::resizeArea(start, d.x(), d.y(), e[0], e[1], e[2], e[3], &current), "reported");
    QTEST(current, "result");
}

void SetupRulesTest::pullBack_data()
{
    QTest::addColumn<CoverageGeometry::Box>("icon");
    QTest::addColumn<QPoint>("iconPlace");
    QTest::addColumn<QPoint>("areaShift");
    // Box lists left, right, top, bottom, unlike QRect with its two corner points.
    const CoverageGeometry::Box left{-10, 33, 243, 286};
    const CoverageGeometry::Box top{249, 292, -10, 33};
    const CoverageGeometry::Box right{507, 550, 243, 286};
    // The icon and the area do not move by the same amount: the icon goes from -10 to -2, which is
    // 8, while the area shifts by 14. Hence the separate columns; neither can be derived from the
    // other.
    QTest::newRow("left -10") << left << QPoint(-2, 243) << QPoint(14, 0);
    QTest::newRow("top -10") << top << QPoint(249, -6) << QPoint(0, 10);
    QTest::newRow("left 507") << right << QPoint(497, 243) << QPoint(-16, 0);
}

void SetupRulesTest::pullBack()
{
    QFETCH(CoverageGeometry::Box, icon);
    QFETCH(QPoint, areaShift);
    const CoverageGeometry::Box area{220, 320, 218, 318};
    // Two areas go in, but only the first is flagged. The second is an empty box and has to come
    // back unchanged.
    const CoverageGeometry::Layout l =
        CoverageGeometry::pullBack(icon, {area, CoverageGeometry::Box()}, {true, false});
    QVERIFY(l.moved);
    QTEST(l.iconPlace, "iconPlace");
    const CoverageGeometry::Box moved = l.areas.at(0);
    QCOMPARE(QPoint(moved.left - area.left, moved.top - area.top), areaShift);
    // The area is shifted as a whole, never squeezed against the edge.
    QCOMPARE(moved.right - moved.left, 100);
    QVERIFY(l.areas.at(1) == CoverageGeometry::Box());
    // Inside the map nothing moves.
    QVERIFY(!CoverageGeometry::pullBack({249, 292, 243, 286}, {area}, {true}).moved);
}

void SetupRulesTest::iconAndDefaults()
{
    QCOMPARE(CoverageGeometry::defaultIcon(), QRect(QPoint(249, 243), QPoint(291, 285)));
    // All zeros stand for no stored place and give the default icon position.
    QCOMPARE(CoverageGeometry::placeIcon(0, 0, 0, 0), QRect(QPoint(249, 243), QPoint(291, 285)));
    // Only the left and top values count. The icon keeps its fixed size, so 10 gives 10 to 52 and
    // the 99s are ignored.
    QCOMPARE(CoverageGeometry::placeIcon(10, 99, 20, 99), QRect(QPoint(10, 20), QPoint(52, 62)));
    QCOMPARE(CoverageGeometry::defaultArea(0), QRect(QPoint(220, 218), QPoint(320, 318)));
    // Each further area starts 20 to the right of the one before: 220 + 2 * 20 = 260.
    QCOMPARE(CoverageGeometry::defaultArea(2), QRect(QPoint(260, 218), QPoint(360, 318)));
    const QList<QRect> h = CoverageGeometry::handles(QRect(QPoint(220, 218), QPoint(320, 318)));
    // A handle is 10 pixels wide and sits around its corner: from 220 - 5 = 215 to 224. The first
    // is the top left corner, the fourth the bottom right.
    QCOMPARE(h.at(0), QRect(QPoint(215, 213), QPoint(224, 222)));
    QCOMPARE(h.at(3), QRect(QPoint(315, 313), QPoint(324, 322)));
}

QTEST_APPLESS_MAIN(SetupRulesTest)
#include "tst_setup_rules.moc"
