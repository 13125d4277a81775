// The channel pick-up rules without a window: which groups are offered the
// pick-up button and the beta mark, the usage label of a pick-up mode, and
// the Nureva talker position turned into the map's marker and area hits.
#include "foundation/CoverageData.h"
#include "groups/ChannelPickupRules.h"
#include "groups/NurevaCoverageGeometry.h"
#include "groups/PickupDialogRules.h"
#include "mic/handlers/BiampTokens.h"

#include <QLocale>
#include <QTest>

// areaHits_data() puts whole lists of rows in a table column, which needs the list type known to
// the meta type system.
Q_DECLARE_METATYPE(QList<CoverageData>)

namespace {

// Takes the edges in the order left, right, top, bottom, not as a corner and a size. Index -1
// stands for the device icon, and areas count from 0.
CoverageData row(int idx, int left, int right, int top, int bottom)
{
    CoverageData d;
    d.coverageIdx = idx;
    d.left = left;
    d.right = right;
    d.top = top;
    d.bottom = bottom;
    return d;
}

} // namespace

class GroupsPickupTest : public QObject
{
    Q_OBJECT

private slots:
    void pickupButton_data();
    void pickupButton();
    void pickupLabel_data();
    void pickupLabel();
    void placement_data();
    void placement();
    void areaHits_data();
    void areaHits();
    void dialogThreshold_data();
    void dialogThreshold();
    void dialogThresholdText_data();
    void dialogThresholdText();
    void hintTagsAreTheHandlers();
};

// The button depends on the page and the port, the other two answers on the port alone: changing
// the page of the MXA920 or the Biamp changes only the first. An empty page or one that is no
// number counts as page 0.
void GroupsPickupTest::pickupButton_data()
{
    QTest::addColumn<QString>("modePage");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("beta");
    QTest::addColumn<bool>("activePosition");
    QTest::newRow("MXA920, page 0") << "0" << "Shure MXA920" << true << false << true;
    QTest::newRow("MXA920, page 1") << "1" << "Shure MXA920" << false << false << true;
    QTest::newRow("MXA920, empty page") << "" << "Shure MXA920" << true << false << true;
    QTest::newRow("page not a number") << "x" << "Nureva hdl410" << true << false << false;
    QTest::newRow("Biamp, page 0") << "0" << "Biamp Tesira" << true << true << false;
    QTest::newRow("Biamp, page 1") << "1" << "Biamp Tesira" << false << true << false;
    // The active position does not bring the button with it: this model has the first and is never
    // offered the second.
    QTest::newRow("MXA901") << "0" << "Shure MXA901" << false << false << true;
    // Three known names in the wrong case in one text; none of them may be found.
    QTest::newRow("case matters") << "0" << "Shure mxa920 biamp HDL410" << false << false << false;
    QTest::newRow("empty") << "0" << "" << false << false << false;
}

void GroupsPickupTest::pickupButton()
{
    QFETCH(QString, modePage);
    QFETCH(QString, port);
    QFETCH(bool, offered);
    QFETCH(bool, beta);
    QFETCH(bool, activePosition);
    QCOMPARE(ChannelPickupRules::offersPickupButton(modePage, port), offered);
    QCOMPARE(ChannelPickupRules::showsBetaMark(port), beta);
    QCOMPARE(ChannelPickupRules::supportsActivePosition(port), activePosition);
}

void GroupsPickupTest::pickupLabel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("label");
    QTest::newRow("hdl410 mode 1") << "Nureva hdl410" << 1 << "Coverage";
    QTest::newRow("hdl410 mode 0") << "Nureva hdl410" << 0 << "Direction";
    QTest::newRow("Biamp mode 0") << "Biamp Tesira" << 0 << "Parle Azimuth";
    QTest::newRow("Biamp mode 1") << "Biamp Tesira" << 1 << "Tesira Logic";
    // For Biamp only mode 0 gives the azimuth label, so a mode of -1 falls in with mode 1.
    QTest::newRow("Biamp mode -1 is mode 1") << "Biamp Tesira" << -1 << "Tesira Logic";
    // The text holds both names and hdl410 wins: mode 0 gives Direction, where Biamp alone would
    // give Parle Azimuth. Swapping the two tests in the rules would break this row.
    QTest::newRow("hdl410 before Biamp") << "Biamp hdl410" << 0 << "Direction";
    QTest::newRow("other mode 0") << "Shure MXA920" << 0 << "Lobe";
    QTest::newRow("other mode 1") << "Shure MXA920" << 1 << "Coverage";
    QTest::newRow("empty mode 0") << "" << 0 << "Lobe";
}

void GroupsPickupTest::pickupLabel()
{
    QFETCH(QString, model);
    QFETCH(int, mode);
    QFETCH(QString, label);
    QCOMPARE(ChannelPickupRules::pickupLabel(model, mode), label);
}

void GroupsPickupTest::placement_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    // The columns are float, and QTest insists on the exact type, so the values in the rows need
    // their f.
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<QPoint>("marker");
    QTest::addColumn<QPoint>("hit");
    // fy lands just below 246 in single precision.
    QTest::newRow("icon 100,200, talker 0,0") << 100 << 200 << 0.0f << 0.0f << QPoint(146, 245) << QPoint(156, 255);
    // Moving the icon from 100,200 to 0,0 moves the marker by the same amount, from 146,245 to
    // 46,45. The hit point lies 10 to the right of the marker and 10 below it in each row.
    QTest::newRow("icon 0,0, talker 0,0") << 0 << 0 << 0.0f << 0.0f << QPoint(46, 45) << QPoint(56, 55);
    // The talker's y axis points up and the map's points down: compared with 0,0 the marker goes
    // 31 to the right, 146 to 177, and 31 up, 245 to 214.
    QTest::newRow("talker 100,100") << 100 << 200 << 100.0f << 100.0f << QPoint(177, 214) << QPoint(187, 224);
}

void GroupsPickupTest::placement()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(QPoint, marker);
    QFETCH(QPoint, hit);
    const NurevaCoverageGeometry::Placement p = NurevaCoverageGeometry::place(left, top, x, y);
    QCOMPARE(p.marker, marker);
    QCOMPARE(p.hit, hit);
}

void GroupsPickupTest::areaHits_data()
{
    QTest::addColumn<QList<CoverageData>>("rows");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QList<int>>("areas");
    // Each list starts with the icon's row, which must never be reported as an area.
    const CoverageData icon = row(-1, 100, 130, 200, 230);
    // Area 0 runs from (135, 235) to (154, 254) inside.
    const CoverageData a0 = row(0, 100, 120, 200, 220);
    // The edges are moved by 35 before the test, so this area covers 145 to 234 across and 245 to
    // 334 down. The point 150,250 lies in it and in area 0.
    const CoverageData a1 = row(1, 110, 200, 210, 300);
    const CoverageData unused = row(2, 0, 0, 0, 0);
    QTest::newRow("top-left corner") << QList<CoverageData>{icon, a0} << QPoint(135, 235) << QList<int>{0};
    QTest::newRow("bottom-right corner") << QList<CoverageData>{icon, a0} << QPoint(154, 254) << QList<int>{0};
    // Area 0 ends at 120 + 35 = 155, and the right edge itself is already outside; the top edge,
    // 200 + 35 = 235, is still inside.
    QTest::newRow("one past the right") << QList<CoverageData>{icon, a0} << QPoint(155, 240) << QList<int>{};
    QTest::newRow("one before the top") << QList<CoverageData>{icon, a0} << QPoint(140, 234) << QList<int>{};
    QTest::newRow("two overlapping") << QList<CoverageData>{icon, a0, a1} << QPoint(150, 250) << QList<int>{0, 1};
    // Edges of 0 move to 35 on all sides. Since the far edge is outside, the area is empty and
    // does not even hold its own corner.
    QTest::newRow("an unused area holds nothing") << QList<CoverageData>{icon, unused} << QPoint(35, 35) << QList<int>{};
    // The point would lie within the icon's moved edges, 135 to 164 and 235 to 264, yet no area is
    // reported.
    QTest::newRow("only the icon") << QList<CoverageData>{icon} << QPoint(140, 240) << QList<int>{};
}

void GroupsPickupTest::areaHits()
{
    QFETCH(QList<CoverageData>, rows);
    QFETCH(QPoint, point);
    QFETCH(QList<int>, areas);
    QCOMPARE(NurevaCoverageGeometry::areasHolding(rows, point), areas);
}


// Valid are 1 to 100 hundredths. Text that is no number gives 0, which is outside that range, so
// it needs no error value of its own.
void GroupsPickupTest::dialogThreshold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<bool>("valid");
    QTest::newRow("1") << "1" << 100 << true;
    QTest::newRow("1.00") << "1.00" << 100 << true;
    QTest::newRow("0.01") << "0.01" << 1 << true;
    // 0.29 times 100 comes out just below 29 in floating point, and 0.57 times 100 just below 57.
    // Cutting off the decimals would give 28 and 56, so the value has to be rounded.
    QTest::newRow("0.29") << "0.29" << 29 << true;
    QTest::newRow("0.57") << "0.57" << 57 << true;
    QTest::newRow("half up") << "0.285" << 29 << true;
    QTest::newRow("0") << "0" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("1.5") << "1.5" << 150 << false;
    QTest::newRow("comma is not a number") << "0,8" << 0 << false;
    QTest::newRow("negative") << "-0.5" << -50 << false;
    // Far too large for an int, so the result is held at 1001, which is still refused as out of
    // range.
    QTest::newRow("huge") << "1e30" << 1001 << false;
}

void GroupsPickupTest::dialogThreshold()
{
    QFETCH(QString, text);
    QFETCH(int, hundredths);
    QFETCH(bool, valid);
    // German writes a decimal comma. Under this default, text read by the user's locale would
    // accept "0,8" and the row for it would fail, so the rule has to read the point in any locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(PickupDialogRules::thresholdHundredths(text), hundredths);
    QCOMPARE(PickupDialogRules::isValidThreshold(hundredths), valid);
    // The default locale belongs to the whole process and is put back for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

// Zeros at the end are dropped, so 80 gives 0.8 and 100 gives 1, but 5 keeps the zero after the
// point: 0.05.
void GroupsPickupTest::dialogThresholdText_data()
{
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<QString>("text");
    QTest::newRow("80") << 80 << "0.8";
    QTest::newRow("100") << 100 << "1";
    QTest::newRow("5") << 5 << "0.05";
    QTest::newRow("29") << 29 << "0.29";
    QTest::newRow("0") << 0 << "0";
}

void GroupsPickupTest::dialogThresholdText()
{
    QFETCH(int, hundredths);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A point is expected under the German default too: with a comma the text would read back as 0
    // hundredths, as dialogThreshold() shows.
    QCOMPARE(PickupDialogRules::thresholdText(hundredths), text);
    QLocale::setDefault(QLocale::c());
}

// Every instance tag the Biamp hints name is one the Biamp handler seeks.
void GroupsPickupTest::hintTagsAreTheHandlers()
{
    // Collected from the handler's own functions and limits, so a tag renamed there fails here
    // until the hints follow.
    QStringList sought;
    for (int n = 1; n <= BiampTokens::kMaxParleMics; ++n)
        sought.append(BiampTokens::parleMicTag(n));
    for (int n = 1; n <= BiampTokens::kMaxMeters; ++n)
        sought.append(BiampTokens::meterTag(n));
    sought.append(BiampTokens::activeMicTag());
    const QString hints = PickupDialogRules::hint(PickupDialogRules::Brand::Biamp, 0)
                          + PickupDialogRules::hint(PickupDialogRules::Brand::Biamp, 1);
    const QStringList named = PickupDialogRules::hintTags();
    // Six microphones, one active microphone tag and four meters make 11. The count also keeps the
    // loop below from passing on an empty list.
    QCOMPARE(named.size(), 11);
    for (const QString &tag : named)
        QVERIFY2(sought.contains(tag), qPrintable(tag));
    // The hints name them as BrenaParleMicX (X=1-6), BrenaActiveMic and
    // BrenaMeterX (X=1-4).
    QVERIFY(hints.contains(QStringLiteral("BrenaParleMicX (X=1-6)")));
    QVERIFY(hints.contains(QStringLiteral("BrenaMeterX (X=1-4)")));
    // The full stop right after the tag shows that the name ends there and is not the start of a
    // longer one.
    QVERIFY(hints.contains(BiampTokens::activeMicTag() + QLatin1Char('.')));
    // The hints write X for the number; these two lines tie the highest numbers they name, 6 and
    // 4, to the tags the handler really builds.
    QCOMPARE(BiampTokens::parleMicTag(6), QStringLiteral("BrenaParleMic6"));
    QCOMPARE(BiampTokens::meterTag(4), QStringLiteral("BrenaMeter4"));
}

// The rules need no window, so an application object without a GUI is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(GroupsPickupTest)
#include "tst_groups_pickup.moc"
