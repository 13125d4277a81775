// The dialog helpers of UtilWidgets: window flags and modality, hover reset and the
// press point.
#include "widgets/UtilWidgets.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

namespace {

// Checks the dialog helpers on real widgets: a test puts a widget in the state the helper has to
// change, calls the helper and reads the widget back. HoverSpy is an event filter that counts
// HoverLeave events and keeps the last one's points for hoverReset(). It returns false, so the
// events still reach the button.
class HoverSpy : public QObject
{
public:
    int leaves = 0;
    QPoint pos;
    QPoint oldPos;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::HoverLeave) {
            ++leaves;
            const auto *hover = static_cast<QHoverEvent *>(event);
            pos = hover->pos();
            oldPos = hover->oldPos();
        }
        return false;
    }
};

} // namespace

class TestUtilWidgets : public QObject
{
    Q_OBJECT

private slots:
    void dialogFlags_data();
    void dialogFlags();
    void flagChangeReshowsOnlyShownDialogs();
    void hoverReset();
    void pressPoint();
    void nullArgumentsAreIgnored();
};

void TestUtilWidgets::dialogFlags_data()
{
    QTest::addColumn<bool>("stayOnTop");
    QTest::newRow("on top") << true;
    QTest::newRow("not on top") << false;
}

void TestUtilWidgets::dialogFlags()
{
    QFETCH(bool, stayOnTop);
    QDialog dialog;
    // Starts from the opposite state: the hints that must go are on, and the stay-on-top hint is
    // set just when it has to be removed. Qt::Widget is 0 and adds nothing.
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowMaximizeButtonHint | (stayOnTop ? Qt::Widget : Qt::WindowStaysOnTopHint));
    UtilWidgets::setDialogAttribute(&dialog, stayOnTop);
    const Qt::WindowFlags f = dialog.windowFlags();
    QVERIFY(!(f & Qt::WindowContextHelpButtonHint));
    QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
    QVERIFY(f & Qt::CustomizeWindowHint);
    QVERIFY(f & Qt::MSWindowsFixedSizeDialogHint);
    QCOMPARE(bool(f & Qt::WindowStaysOnTopHint), stayOnTop);
    QVERIFY(dialog.isModal());
    QVERIFY(dialog.isHidden());
}

// Changing window flags hides a visible widget, so the helper has to show such a dialog again. One
// that was never shown must stay hidden.
void TestUtilWidgets::flagChangeReshowsOnlyShownDialogs()
{
    QDialog hidden;
    UtilWidgets::windowFlagChanged(&hidden, true);
    QVERIFY(hidden.isHidden());
    QVERIFY(hidden.windowFlags() & Qt::WindowStaysOnTopHint);

    QDialog shown;
    UtilWidgets::setDialogAttribute(&shown, false);
    shown.show();
    QVERIFY(!shown.isHidden());
    UtilWidgets::windowFlagChanged(&shown, true);
    QVERIFY(!shown.isHidden());
    QVERIFY(shown.windowFlags() & Qt::WindowStaysOnTopHint);
    shown.hide();
}

void TestUtilWidgets::hoverReset()
{
    QPushButton button;
    HoverSpy spy;
    button.installEventFilter(&spy);
    // Set by hand, so the test needs no real pointer over the button.
    button.setAttribute(Qt::WA_UnderMouse, true);
    UtilWidgets::buttonHoverEvent(&button);
    QVERIFY(!button.testAttribute(Qt::WA_UnderMouse));
    QCOMPARE(spy.leaves, 1);
    QCOMPARE(spy.pos, QPoint(-1, -1));
    QCOMPARE(spy.oldPos, QPoint(0, 0));
}

void TestUtilWidgets::pressPoint()
{
    QApplication::setActiveWindow(nullptr);
    QCOMPARE(UtilWidgets::getPressPoint(30, 40), QPoint(30, 40));

    QWidget window;
    window.setGeometry(100, 200, 300, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    QCOMPARE(QApplication::activeWindow(), &window);
    // The geometry is read back because the platform may place the window elsewhere. With the
    // window at (100, 200), the point (130, 240) becomes (30, 40); with no active window it stays
    // as given.
    const QRect g = window.geometry();
    QCOMPARE(UtilWidgets::getPressPoint(130, 240), QPoint(130 - g.left(), 240 - g.top()));
}

// There is nothing to compare: the test passes when the calls return.
void TestUtilWidgets::nullArgumentsAreIgnored()
{
    UtilWidgets::setDialogAttribute(nullptr, true);
    UtilWidgets::windowFlagChanged(nullptr, false);
    UtilWidgets::buttonHoverEvent(nullptr);
}

QTEST_MAIN(TestUtilWidgets)
#include "tst_foundation_util_widgets.moc"
