// The coverage map dialog offscreen, shown and active: Add and Remove with
// their usage events and button abilities, selection by press, the move
// clamps and corner resize through mouse events, the drop of the icon,
// loading stored rows, hover, the talker marker and the model name.
#include "TestEnvironment.h"
#include "EventLoopWait.h"
#include "UsageEventRecorder.h"
#include "analytics/BigDataGA4.h"
#include "setup/ChannelMapDialog.h"
#include "setup/CoverageWidget.h"
#include "setup/PictureWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QFontMetrics>
#include <QHoverEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using Reporter = UsageEventRecorder::Reporter;
using Box = CoverageGeometry::Box;
Q_DECLARE_METATYPE(CoverageGeometry::Box)

namespace QTest {
template <>
inline char *toString(const CoverageGeometry::Box &b)
{
    return qstrdup(QStringLiteral("(%1, %2, %3, %4)").arg(b.left).arg(b.right).arg(b.top).arg(b.bottom).toLatin1());
}
} // namespace QTest

namespace {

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

class ChannelMapTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        recorder.attach(BigDataGA4::RequireBigData());
    }
    void init() { recorder.clear(); }
    void addAndRemove();
    void pressSelectsAndEmptySpace();
    void moveClamps_data();
    void moveClamps();
    void cornerResize();
    void iconDrop_data();
    void iconDrop();
    void loading();
    void hoverMarkerAndName();
    void idleMapPaintsNothing();

private:
    std::unique_ptr<ChannelMapDialog> shown();
    // Mouse events as the dialog receives them, at a map point.
    void press(ChannelMapDialog *d, QPoint map)
    {
        send(d, QEvent::MouseButtonPress, map, Qt::LeftButton, Qt::LeftButton);
    }
    void move(ChannelMapDialog *d, QPoint map) { send(d, QEvent::MouseMove, map, Qt::NoButton, Qt::LeftButton); }
    void release(ChannelMapDialog *d, QPoint map)
    {
        send(d, QEvent::MouseButtonRelease, map, Qt::LeftButton, Qt::NoButton);
    }
    void send(ChannelMapDialog *d, QEvent::Type type, QPoint map, Qt::MouseButton b, Qt::MouseButtons bs)
    {
        const QPoint local = map + QPoint(30, 84);
        QMouseEvent e(type, local, d->mapToGlobal(local), b, bs, Qt::NoModifier);
        QApplication::sendEvent(d, &e);
    }
    // The last report of one area.
    Box lastReport(const QSignalSpy &spy, int idx) const
    {
        Box b{-1, -1, -1, -1};
        for (const QList<QVariant> &r : spy) {
            if (r.at(1).toInt() == idx)
                b = {r.at(2).toInt(), r.at(3).toInt(), r.at(4).toInt(), r.at(5).toInt()};
        }
        return b;
    }
    void settle(ChannelMapDialog *d)
    {
        // Let the widgets paint what changed (they report while painting):
        // until the icon has reported and no report came for 100 ms.
        QSignalSpy spy(d, &ChannelMapDialog::emitUpdateCoverageData);
        QElapsedTimer quiet;
        quiet.start();
        int seen = 0;
        EventLoopWait::until(
            [&] {
                if (spy.count() != seen) {
                    seen = spy.count();
                    quiet.restart();
                }
                return seen > 0 && quiet.elapsed() >= 100;
            },
            5000);
    }

    UsageEventRecorder recorder;
};

std::unique_ptr<ChannelMapDialog> ChannelMapTest::shown()
{
    auto d = std::make_unique<ChannelMapDialog>();
    d->setDeviceId(7);
    d->show();
    QApplication::setActiveWindow(d.get());
    if (!QTest::qWaitForWindowActive(d.get()))
        return nullptr;
    return d;
}

void ChannelMapTest::addAndRemove()
{
    auto d = shown();
    QVERIFY(d);
    auto *add = qobject_cast<QToolButton *>(d->form("AddButton"));
    auto *remove = qobject_cast<QToolButton *>(d->form("RemoveButton"));
    QVERIFY(add->isEnabled());
    QVERIFY(!remove->isEnabled());
    QSignalSpy usage(d.get(), &ChannelMapDialog::emitSendUsageData);
    QSignalSpy reports(d.get(), &ChannelMapDialog::emitUpdateCoverageData);
    for (int n = 0; n < 3; ++n)
        add->click();
    settle(d.get());
    for (int n = 0; n < 3; ++n) {
        QVERIFY(lastReport(reports, n) == (Box{220 + 20 * n, 320 + 20 * n, 218, 318}));
        QCOMPARE(usage.at(n), (QList<QVariant>{0x11000061, n + 1, -1, -1, -1, -1, -1}));
    }
    QCOMPARE(recorder.keys(Reporter::Ga4).count(QStringLiteral("Event_AddCoverage")), 3);
    QVERIFY(!remove->isEnabled());
    // Select area 2 (index 1) by a click, then remove it.
    press(d.get(), QPoint(250, 300)); // areas 1 and 2: the higher index wins
    release(d.get(), QPoint(250, 300));
    QCOMPARE(d->getSelectedIndex(), 1);
    QVERIFY(remove->isEnabled());
    reports.clear();
    usage.clear();
    remove->click();
    QCOMPARE(reports.at(0), (QList<QVariant>{7, 1, 0, 0, 0, 0}));
    QCOMPARE(usage.at(0), (QList<QVariant>{0x11000062, 2, -1, -1, -1, -1, -1}));
    QVERIFY(!remove->isEnabled());
    QVERIFY(d->areaWidget(1)->isHidden());
    // The lowest free index comes back at the place for two visible areas.
    reports.clear();
    add->click();
    QVERIFY(!d->areaWidget(1)->isHidden());
    settle(d.get());
    QVERIFY(lastReport(reports, 1) == (Box{260, 360, 218, 318}));
    for (int n = 0; n < 5; ++n)
        add->click();
    QVERIFY(!add->isEnabled());
}

void ChannelMapTest::pressSelectsAndEmptySpace()
{
    auto d = shown();
    QVERIFY(d);
    qobject_cast<QToolButton *>(d->form("AddButton"))->click();
    settle(d.get()); // the record follows the area's first report
    QSignalSpy reports(d.get(), &ChannelMapDialog::emitUpdateCoverageData);
    // A press on an area not selected moves nothing, even when dragged.
    press(d.get(), QPoint(300, 300)); // beside the icon, which lies over the area's centre
    move(d.get(), QPoint(310, 310));
    release(d.get(), QPoint(310, 310));
    settle(d.get());
    QCOMPARE(lastReport(reports, 0), (Box{220, 320, 218, 318}));
    QCOMPARE(d->getSelectedIndex(), 0);
    // The release on it selected it; a press on empty space draws it
    // unselected, yet Remove removes it.
    QVERIFY(d->areaWidget(0)->isEditable());
    press(d.get(), QPoint(20, 20));
    release(d.get(), QPoint(20, 20));
    QVERIFY(!d->areaWidget(0)->isEditable());
    QCOMPARE(d->getSelectedIndex(), 0);
    auto *remove = qobject_cast<QToolButton *>(d->form("RemoveButton"));
    QVERIFY(remove->isEnabled());
    remove->click();
    QVERIFY(d->areaWidget(0)->isHidden());
}

void ChannelMapTest::moveClamps_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<Box>("result");
    QTest::newRow("left") << QPoint(-100, 300) << Box{3, 103, 218, 318};
    QTest::newRow("left 4 stays") << QPoint(84, 300) << Box{4, 104, 218, 318};
    QTest::newRow("top") << QPoint(300, -100) << Box{220, 320, 0, 100};
    QTest::newRow("right") << QPoint(700, 300) << Box{435, 535, 218, 318};
    QTest::newRow("bottom") << QPoint(300, 700) << Box{220, 320, 431, 531};
}

void ChannelMapTest::moveClamps()
{
    QFETCH(QPoint, to);
    auto d = shown();
    QVERIFY(d);
    qobject_cast<QToolButton *>(d->form("AddButton"))->click();
    settle(d.get()); // the record follows the area's first report
    press(d.get(), QPoint(300, 300));
    release(d.get(), QPoint(300, 300));
    settle(d.get()); // drawn selected: handles known
    QSignalSpy reports(d.get(), &ChannelMapDialog::emitUpdateCoverageData);
    press(d.get(), QPoint(300, 300));
    move(d.get(), to);
    release(d.get(), to);
    QTEST(lastReport(reports, 0), "result");
}

void ChannelMapTest::cornerResize()
{
    auto d = shown();
    QVERIFY(d);
    qobject_cast<QToolButton *>(d->form("AddButton"))->click();
    settle(d.get()); // the record follows the area's first report
    press(d.get(), QPoint(300, 300));
    release(d.get(), QPoint(300, 300));
    settle(d.get());
    QSignalSpy reports(d.get(), &ChannelMapDialog::emitUpdateCoverageData);
    // Top-left handle past the map's corner: held at 0, 0.
    press(d.get(), QPoint(220, 218));
    move(d.get(), QPoint(219, 217)); // inside the handle: the corner drag starts
    move(d.get(), QPoint(-300, -300));
    release(d.get(), QPoint(-300, -300));
    QCOMPARE(lastReport(reports, 0), (Box{0, 320, 0, 318}));
    settle(d.get());
    // Bottom-right handle towards the opposite corner: stops at a size of 20,
    // and once the pointer left the handle nothing more changes.
    reports.clear();
    press(d.get(), QPoint(320, 318));
    move(d.get(), QPoint(321, 319));
    move(d.get(), QPoint(10, 10)); // refused: below 20
    move(d.get(), QPoint(40, 40));
    release(d.get(), QPoint(40, 40));
    settle(d.get());
    QVERIFY(lastReport(reports, 0) == (Box{0, 321, 0, 319}));
}

void ChannelMapTest::iconDrop_data()
{
    QTest::addColumn<QPoint>("drag"); // from the icon's press point
    QTest::addColumn<Box>("area"); // inside the map after the drag
    QTest::addColumn<int>("iconLeft");
    QTest::addColumn<int>("iconTop");
    QTest::addColumn<QPoint>("areaShift");
    QTest::newRow("left -10") << QPoint(-259, 0) << Box{400, 500, 218, 318} << -2 << 243 << QPoint(14, 0);
    QTest::newRow("top -10") << QPoint(0, -253) << Box{220, 320, 300, 400} << 249 << -6 << QPoint(0, 10);
    QTest::newRow("left 507") << QPoint(258, 0) << Box{100, 200, 218, 318} << 497 << 243 << QPoint(-16, 0);
}

void ChannelMapTest::iconDrop()
{
    QFETCH(QPoint, drag);
    QFETCH(Box, area);
    QFETCH(QPoint, areaShift);
    auto d = shown();
    QVERIFY(d);
    d->loadCoverageData({row(-1, 0, 0, 0, 0), row(0, area.left, area.right, area.top, area.bottom)});
    settle(d.get());
    QVERIFY(d->iconRecord() == (Box{249, 292, 243, 286}));
    const QPoint at(260, 260);
    press(d.get(), at);
    move(d.get(), at + drag);
    settle(d.get()); // the icon and the area report where the drag put them
    release(d.get(), at + drag);
    QTEST(d->iconWidget()->iconRect().left(), "iconLeft");
    QTEST(d->iconWidget()->iconRect().top(), "iconTop");
    const Box a = d->areaRecord(0);
    QCOMPARE(QPoint(a.left, a.top), QPoint(area.left, area.top) + drag + areaShift);
    QCOMPARE(a.right - a.left, 100);
}

void ChannelMapTest::loading()
{
    auto d = std::make_unique<ChannelMapDialog>();
    d->setDeviceId(3);
    // No active window, an empty list, twelve rows: nothing breaks.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(100, 100), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(d.get(), &e);
    d->loadCoverageData({});
    QList<CoverageData> rows = {row(-1, 0, 0, 0, 0), row(0, 10, 110, 20, 120), row(1, 0, 0, 0, 0),
                                row(2, 50, 40, 10, 90)};
    for (int i = 3; i < 11; ++i)
        rows.append(row(i, 300, 340, 300, 340));
    d->loadCoverageData(rows);
    QVERIFY(!d->areaWidget(0)->isHidden());
    QVERIFY(d->areaWidget(1)->isHidden());
    QVERIFY(d->areaWidget(2)->isHidden()); // degenerate
    QVERIFY(d->areaRecord(2) == (Box{50, 40, 10, 90}));
    QVERIFY(!d->areaWidget(7)->isHidden());
    d->show();
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    QSignalSpy reports(d.get(), &ChannelMapDialog::emitUpdateCoverageData);
    settle(d.get());
    QCOMPARE(d->iconWidget()->iconRect(), QRect(QPoint(249, 243), QPoint(291, 285)));
    QVERIFY(lastReport(reports, -1) == (Box{249, 292, 243, 286}));
    QVERIFY(lastReport(reports, 0) == (Box{10, 110, 20, 120}));
}

void ChannelMapTest::hoverMarkerAndName()
{
    auto d = shown();
    QVERIFY(d);
    auto *add = qobject_cast<QToolButton *>(d->form("AddButton"));
    add->click();
    add->click(); // overlapping areas 1 and 2
    settle(d.get());
    QHoverEvent hover(QEvent::HoverMove, QPointF(30 + 300, 84 + 230), QPointF(0, 0));
    QApplication::sendEvent(d.get(), &hover);
    QVERIFY(d->areaWidget(0)->isHovered());
    QVERIFY(d->areaWidget(1)->isHovered());
    QVERIFY(!d->iconWidget()->isHovered());
    QHoverEvent onIcon(QEvent::HoverMove, QPointF(30 + 260, 84 + 260), QPointF(0, 0));
    QApplication::sendEvent(d.get(), &onIcon);
    QVERIFY(d->iconWidget()->isHovered());
    d->setMicModelName(QStringLiteral("Nureva HDL410"));
    auto *name = qobject_cast<QLabel *>(d->form("labelMicModelName"));
    QVERIFY(EventLoopWait::until([&] { return name->isVisible(); }, 5000));
    QCOMPARE(name->x(), 249 + 77);
    QCOMPARE(name->y(), 243 + 50);
    QCOMPARE(name->text(), QStringLiteral("Nureva HDL410"));
    // Near the right edge it goes left of the icon.
    QList<CoverageData> rows = {row(-1, 500, 543, 100, 143)};
    d->loadCoverageData(rows);
    QHoverEvent far(QEvent::HoverMove, QPointF(30 + 510, 84 + 110), QPointF(0, 0));
    QApplication::sendEvent(d.get(), &far);
    const int w = QFontMetrics(name->font()).horizontalAdvance(QStringLiteral("Nureva HDL410"));
    QVERIFY(EventLoopWait::until([&] { return name->isVisible() && name->x() == 500 + 25 - w; }, 5000));
    // The marker only in pick-up mode 1.
    QLabel *marker = qobject_cast<QLabel *>(d->form("lbHighLight"));
    d->setChannelPickup(0);
    d->setHighLightPosition(QPoint(100, 120), QPointF(1.5, -2), false);
    QVERIFY(marker->isHidden());
    d->setChannelPickup(1);
    d->setHighLightPosition(QPoint(100, 120), QPointF(1.5, -2), false);
    QVERIFY(!marker->isHidden());
    QCOMPARE(marker->pos(), QPoint(100, 120));
    QCOMPARE(qobject_cast<QLabel *>(d->form("lbPos"))->text(), QStringLiteral("Coordinates (1.5, -2)"));
    d->updateString();
    QCOMPARE(name->text(), QStringLiteral("(None)"));
}

namespace {
// Counts the paint events of the watched widgets.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

// A shown map that nobody touches draws and reports nothing; a hover or a
// drag repaints what changed (the user sees the hover look and the moved
// area) and the drag reports each step.
void ChannelMapTest::idleMapPaintsNothing()
{
    auto d = shown();
    QVERIFY(d);
    QList<CoverageData> rows = {row(-1, 0, 0, 0, 0)};
    for (int i = 0; i < 8; ++i)
        rows.append(row(i, 10 + 60 * i, 60 + 60 * i, 20 + 50 * i, 60 + 50 * i));
    d->loadCoverageData(rows);
    settle(d.get());
    PaintCounter counter;
    d->iconWidget()->installEventFilter(&counter);
    for (int i = 0; i < 8; ++i)
        d->areaWidget(i)->installEventFilter(&counter);
    QSignalSpy reports(d.get(), &ChannelMapDialog::emitUpdateCoverageData);
    QTest::qWait(300);
    QCOMPARE(counter.paints, 0);
    QCOMPARE(reports.count(), 0);

    // Hover over area 1: it takes its hover look.
    const QImage before = d->grab().toImage();
    QHoverEvent hover(QEvent::HoverMove, QPointF(30 + 30, 84 + 40), QPointF(0, 0));
    QApplication::sendEvent(d.get(), &hover);
    QVERIFY(EventLoopWait::until([&] { return counter.paints > 0; }, 5000));
    QVERIFY(d->grab().toImage().pixel(30 + 20, 84 + 30) != before.pixel(30 + 20, 84 + 30));

    // Select area 8 and drag it by 3 steps: each step is reported once with
    // the new place, then the map rests again.
    press(d.get(), QPoint(440, 380));
    release(d.get(), QPoint(440, 380));
    settle(d.get());
    reports.clear();
    press(d.get(), QPoint(440, 380));
    for (int step = 1; step <= 3; ++step)
        move(d.get(), QPoint(440 - 10 * step, 380));
    release(d.get(), QPoint(410, 380));
    QVERIFY(lastReport(reports, 7) == (Box{400, 450, 370, 410}));
    settle(d.get());
    counter.paints = 0;
    reports.clear();
    QTest::qWait(300);
    QCOMPARE(counter.paints, 0);
    QCOMPARE(reports.count(), 0);
}

QTEST_MAIN(ChannelMapTest)
#include "tst_setup_channelmap.moc"
