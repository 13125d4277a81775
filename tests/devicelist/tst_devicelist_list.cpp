// The list of device rows (ComplexListWidget): minimum heights, 63-pixel
// rows, hover reports from the pointer and scroll-bar reports.
#include "TestEnvironment.h"
#include "devicelist/ComboboxItem.h"
#include "devicelist/ComplexListWidget.h"
#include "widgets/NoFocusFrameDelegate.h"

#include <QCursor>
#include <QHoverEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Drives a ComplexListWidget filled with ComboboxItem rows and checks its geometry, its row
// lookup, the signals it emits and what it paints. The cases share no state: each builds its own
// list, in most of them through addRows, which names the rows from Group 0 upwards. Cases that
// need a layout, events or pixels fix the size, show the list and wait until it is exposed before
// they measure or attach spies.
void addRows(ComplexListWidget &list, int count)
{
    for (int i = 0; i < count; ++i) {
        auto *row = new ComboboxItem(&list);
        row->setLinkName(QStringLiteral("Group %1").arg(i));
        list.addItem(row);
    }
}

// Moves the real cursor to the same point before sending the event, so the pointer and the event
// position agree. The event goes to the list itself, not its viewport, and sendEvent delivers it
// at once, so spies can be read as soon as this returns.
void hover(ComplexListWidget &list, QEvent::Type type, const QPoint &inViewport)
{
    QCursor::setPos(list.viewport()->mapToGlobal(inViewport));
    QHoverEvent event(type, inViewport, inViewport);
    QCoreApplication::sendEvent(&list, &event);
}

} // namespace

class TestDeviceList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(TestEnvironment::isIsolated()); }

    void minimumHeight_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("height");
        // From two rows on the figures follow 60 * rows + 3, as in 60 * 2 + 3 = 123, up to 303 at
        // five rows; a single row is 62, not 63.
        QTest::newRow("1") << 1 << 62;
        QTest::newRow("2") << 2 << 123;
        QTest::newRow("3") << 3 << 183;
        QTest::newRow("4") << 4 << 243;
        QTest::newRow("5") << 5 << 303;
        QTest::newRow("6 keeps 303") << 6 << 303;
        QTest::newRow("9 keeps 303") << 9 << 303;
    }

    void minimumHeight()
    {
        QFETCH(int, rows);
        QFETCH(int, height);
        ComplexListWidget list;
        addRows(list, rows);
        QCOMPARE(list.minimumHeight(), height);
        // The height must outlive the rows: after three rows, 183 is still expected from the
        // emptied list.
        list.clear();
        list.resetComboboxHeight();
        QCOMPARE(list.minimumHeight(), height);
    }

    void everyRowIs63PixelsHigh()
    {
        ComplexListWidget list;
        list.resize(296, 410);
        addRows(list, 4);
        auto *tall = new ComboboxItem(&list);
        // A row that asks for 120 pixels must still be laid out at 63.
        tall->setMinimumHeight(120);
        list.addItem(tall);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.itemDelegateWithoutFocus()->getItemHeight(), 63);
        for (int i = 0; i < list.count(); ++i)
            QCOMPARE(list.visualItemRect(list.item(i)).height(), 63);
        // The tall row is the fifth, so its top at 252 shows that no gaps add up between rows. All
        // five need 315 of the 410 pixels, so nothing is scrolled.
        QCOMPARE(list.visualItemRect(list.item(4)).top(), 4 * 63);
        QCOMPARE(list.frameShape(), QFrame::NoFrame);
        QVERIFY(list.hasMouseTracking());
        QCOMPARE(list.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    }

    void rowsAndItemsFindEachOther()
    {
        ComplexListWidget list;
        addRows(list, 3);
        ComboboxItem *second = list.getItemByRow(1);
        QVERIFY(second);
        QCOMPARE(second->getLinkName(), QStringLiteral("Group 1"));
        QCOMPARE(list.getRowByItem(second), 1);
        QCOMPARE(second->getListWidgetItem(), list.item(1));
        // Valid rows are 0 to 2; the nearest misses on either side must give null.
        QCOMPARE(list.getItemByRow(3), nullptr);
        QCOMPARE(list.getItemByRow(-1), nullptr);
    }

    void hoverReportsTheRowUnderThePointer_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("row");
        QTest::newRow("first row") << 10 << 0;
        QTest::newRow("second row") << 63 + 30 << 1;
        // Three rows end at 189, so y = 209 hits empty viewport, and -1 is reported by a signal
        // rather than by silence.
        QTest::newRow("below the last row") << 3 * 63 + 20 << -1;
    }

    void hoverReportsTheRowUnderThePointer()
    {
        QFETCH(int, y);
        QFETCH(int, row);
        ComplexListWidget list;
        list.resize(296, 410);
        addRows(list, 3);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy moved(&list, &ComplexListWidget::emitHoverMove);
        QSignalSpy left(&list, &ComplexListWidget::emitHoverLeave);
        hover(list, QEvent::HoverMove, QPoint(20, y));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(0).toInt(), row);
        hover(list, QEvent::HoverLeave, QPoint(20, y));
        QCOMPARE(left.count(), 1);
        QCOMPARE(left.at(0).at(0).toInt(), row);
        QCOMPARE(moved.count(), 1);
        // Entering must emit neither signal, so the total stays at one move plus one leave.
        hover(list, QEvent::HoverEnter, QPoint(20, y));
        QCOMPARE(moved.count() + left.count(), 2);
    }

    void scrollBarMovesAreReported()
    {
        ComplexListWidget list;
        list.resize(296, 200);
        addRows(list, 8);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy scrolled(&list, &ComplexListWidget::emitScrollbarValueChanged);
        // Eight rows take 504 pixels, and the 303 minimum overrides the 200 asked for, which
        // leaves about 200 to scroll. setValue clamps to the maximum, so 40 must lie within it.
        QVERIFY(list.verticalScrollBar()->maximum() > 40);
        list.verticalScrollBar()->setValue(40);
        QCOMPARE(scrolled.count(), 1);
        QCOMPARE(scrolled.at(0).at(0).toInt(), 40);
    }

    void listPaintsNoSelectionMark()
    {
        ComplexListWidget list;
        list.resize(296, 200);
        list.setStyleSheet(QStringLiteral("QListWidget { background: rgb(40, 40, 40); }"));
        auto *item = new QListWidgetItem(QStringLiteral("plain item"), &list);
        list.setCurrentItem(item);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage shot = list.viewport()->grab().toImage();
        // Taken well below the only item, where just the style sheet's background shows. The grid
        // over the first 63 pixels must match it, so a selection fill behind the current item
        // would fail.
        const QRgb background = shot.pixel(150, 180);
        for (int x = 0; x < shot.width(); x += 7) {
            for (int y = 0; y < 63; y += 3)
                QCOMPARE(shot.pixel(x, y), background);
        }
    }
};

QTEST_MAIN(TestDeviceList)
#include "tst_devicelist_list.moc"
