// The shared widget kit, offscreen: the edge cases of each widget's clicks,
// hovering, painting and pop-up rows.
#include "TestEnvironment.h"
#include "widgets/BrenaRadioButton.h"
#include "widgets/ClickableLabel.h"
#include "widgets/ClickableWidget.h"
#include "widgets/ComplexPushButton.h"
#include "widgets/ConnectTypeComboBox.h"
#include "widgets/ConnectTypeItem.h"
#include "widgets/CustomMoveFrame.h"
#include "widgets/NoFocusFrameDelegate.h"
#include "widgets/SearchLineEdit.h"

#include <QHoverEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

namespace {

// Builds a hover event by hand, so no real cursor is needed offscreen. sendEvent() delivers it at
// once: when the call returns, the widget has handled it and its signals and style sheet can be
// checked.
void sendHover(QWidget *widget, QEvent::Type type)
{
    QHoverEvent event(type, QPointF(2, 2), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &event);
}

// Here button is the one that caused the event and held is the set still down, as
// QMouseEvent::button() and buttons() report them. Passing both lets a case press the right button
// while the left is already down.
void sendMouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
               const QPoint &at = QPoint(5, 5))
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// Checks widgets through what a user of them sees: signals counted with QSignalSpy, style sheet
// texts, geometry and grabbed pixels. Each test builds its own widget, so no state passes from one
// to the next. A function ending in _data fills the table for its namesake, which Qt Test then
// runs once per row; the column names there must match the QFETCH names. Events are sent
// synchronously, so a check can follow directly; tests that depend on layout or painting on screen
// wait for the window to be exposed first.
class TestWidgetKit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first, and if it fails none of the other tests run, so nothing touches an
    // environment that is not isolated.
    void initTestCase() { QVERIFY(TestEnvironment::isIsolated()); }

    // The widget is 40 by 40, so (10, 10) is inside it and (-5, 60) is outside on both axes.
    void clickableWidgetPressAndRelease_data()
    {
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<int>("clicks");
        QTest::newRow("released inside") << QPoint(10, 10) << 1;
        QTest::newRow("moved out and released outside") << QPoint(-5, 60) << 0;
    }

    // The "pressed" property goes false, true, false. It must fall back on release even when the
    // pointer has left the widget, or the widget would stay in its pressed look with no click to
    // end it.
    void clickableWidgetPressAndRelease()
    {
        QFETCH(QPoint, releaseAt);
        QFETCH(int, clicks);
        ClickableWidget widget;
        widget.resize(40, 40);
        QCOMPARE(widget.property("pressed").toBool(), false);
        QSignalSpy pressed(&widget, &ClickableWidget::pressed);
        QSignalSpy clicked(&widget, &ClickableWidget::clicked);
        QSignalSpy left(&widget, &ClickableWidget::mouseLeaveWidget);
        QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(widget.property("pressed").toBool(), true);
        QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, releaseAt);
        // The press is the same in both rows and only the release point differs, so the click has
        // to be decided on release: 1 inside, 0 outside.
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(widget.property("pressed").toBool(), false);
        // The leave event is sent by hand because the cursor does not really move. A count of 1
        // also shows that releasing outside did not report a leave by itself.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&widget, &leave);
        QCOMPARE(left.count(), 1);
    }

    // A plain QWidget subclass does not draw a style sheet background unless its painting asks the
    // style for it. This fails if that drawing is lost, as the middle pixel would no longer be
    // rgb(1, 2, 3).
    void clickableWidgetPaintsItsStyleSheet()
    {
        ClickableWidget widget;
        widget.resize(20, 20);
        widget.setStyleSheet(QStringLiteral("ClickableWidget { background-color: rgb(1, 2, 3); }"));
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QCOMPARE(widget.grab().toImage().pixel(10, 10), qRgb(1, 2, 3));
    }

    void clickableLabelClicksOnEveryPress_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }

    // Unlike ClickableWidget, the label clicks on the press, with whichever button. The second
    // count after the release must still be 1, so a listener does not act twice for one click.
    void clickableLabelClicksOnEveryPress()
    {
        QFETCH(int, button);
        ClickableLabel label;
        label.resize(30, 20);
        QSignalSpy clicked(&label, &ClickableLabel::clicked);
        QSignalSpy entered(&label, &ClickableLabel::mouseEnterLabel);
        QTest::mousePress(&label, Qt::MouseButton(button));
        QCOMPARE(clicked.count(), 1);
        QTest::mouseRelease(&label, Qt::MouseButton(button));
        QCOMPARE(clicked.count(), 1);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&label, &enter);
        QCOMPARE(entered.count(), 1);
    }

    // -1 is the type of a new button, so that row never calls setType().
    void radioButtonHover_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("type -1 keeps its style") << -1;
        QTest::newRow("type 0 highlights") << 0;
        QTest::newRow("type 2 highlights") << 2;
    }

    // Entering reports the button's type for every row, but only a type other than -1 gets the
    // highlight. The sheet of type -1 stays empty, so that row ends early.
    void radioButtonHover()
    {
        QFETCH(int, type);
        BrenaRadioButton button;
        QCOMPARE(button.getType(), -1);
        if (type != -1)
            button.setType(type);
        QSignalSpy hovered(&button, &BrenaRadioButton::emitHover);
        QSignalSpy left(&button, &BrenaRadioButton::emitHoverLeave);
        sendHover(&button, QEvent::HoverEnter);
        QCOMPARE(hovered.count(), 1);
        QCOMPARE(hovered.at(0).at(0).toInt(), type);
        if (type == -1) {
            QCOMPARE(button.styleSheet(), QString());
            return;
        }
        // The text after the colour ties the match to the one rule where padding-top follows it;
        // the colour elsewhere in the sheet would not count.
        QVERIFY(button.styleSheet().contains(QStringLiteral("background-color: #0599ff; padding-top")));
        sendHover(&button, QEvent::HoverLeave);
        QCOMPARE(left.count(), 1);
        QCOMPARE(left.at(0).at(0).toInt(), type);
        // Leaving only reports. The highlight stays until setHoverStyle(false) turns the colour to
        // #000000, so whoever uses these buttons has to clear it.
        QVERIFY(button.styleSheet().contains(QStringLiteral("background-color: #0599ff; padding-top")));
        button.setHoverStyle(false);
        QVERIFY(button.styleSheet().contains(QStringLiteral("background-color: #000000; padding-top")));
    }

    // Only type 2 shows select.png when checked; type 1 and the default -1 share unselect.png.
    void radioButtonCheckedIndicator_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("image");
        QTest::newRow("type 1") << 1 << ":/resource/unselect.png";
        QTest::newRow("type 2") << 2 << ":/resource/select.png";
        QTest::newRow("type -1") << -1 << ":/resource/unselect.png";
    }

    void radioButtonCheckedIndicator()
    {
        QFETCH(int, type);
        QFETCH(QString, image);
        BrenaRadioButton button;
        button.setType(type);
        button.setHoverStyle(false);
        // The rule is matched letter for letter, spaces included, so reformatting the style sheet
        // in the widget means changing this text too.
        QVERIFY(button.styleSheet().contains(
            QStringLiteral("QRadioButton::indicator::checked{ image:url(%1); }").arg(image)));
    }

    // In the middle row the right button goes down while the left is held. It expects 0 presses,
    // which rules out a check that only looks for the left button among those held.
    void moveFrameReportsOnlyTheLeftButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("releases");
        QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::LeftButton) << 1 << 1;
        QTest::newRow("left and right held") << int(Qt::RightButton) << int(Qt::LeftButton | Qt::RightButton) << 0 << 0;
        QTest::newRow("right") << int(Qt::RightButton) << int(Qt::RightButton) << 0 << 0;
    }

    void moveFrameReportsOnlyTheLeftButton()
    {
        QFETCH(int, button);
        QFETCH(int, held);
        QFETCH(int, presses);
        QFETCH(int, releases);
        CustomMoveFrame frame;
        frame.resize(50, 50);
        QSignalSpy pressed(&frame, &CustomMoveFrame::framePress);
        QSignalSpy moved(&frame, &CustomMoveFrame::frameMove);
        QSignalSpy released(&frame, &CustomMoveFrame::frameRelease);
        sendMouse(&frame, QEvent::MouseButtonPress, Qt::MouseButton(button), Qt::MouseButtons(held));
        // A move is caused by no button, hence Qt::NoButton; only the held set tells what is down.
        sendMouse(&frame, QEvent::MouseMove, Qt::NoButton, Qt::MouseButtons(held), QPoint(9, 9));
        sendMouse(&frame, QEvent::MouseButtonRelease, Qt::MouseButton(button), Qt::NoButton);
        QCOMPARE(pressed.count(), presses);
        // Moves are reported in every row, even with the right button alone. A listener that drags
        // a window must therefore remember framePress and cannot rely on frameMove alone.
        QCOMPARE(moved.count(), 1);
        QCOMPARE(released.count(), releases);
    }

    // Runs the clear button through typing, deleting by key and clicking: it is shown exactly
    // while there is text.
    void searchFieldClearCycle()
    {
        SearchLineEdit field;
        field.resize(200, 30);
        QSignalSpy cleared(&field, &SearchLineEdit::emitClearButtonClicked);
        // The field is never shown in this test, so isVisible() would be false for all its
        // children. isHidden() tells whether a button was itself hidden.
        QVERIFY(field.clearButton()->isHidden());
        QVERIFY(!field.searchButton()->isHidden());
        QTest::keyClicks(&field, QStringLiteral("a"));
        QVERIFY(!field.clearButton()->isHidden());
        QTest::keyClick(&field, Qt::Key_Backspace);
        QVERIFY(field.clearButton()->isHidden());
        QTest::keyClicks(&field, QStringLiteral("ab"));
        QVERIFY(!field.clearButton()->isHidden());
        field.clearButton()->click();
        QCOMPARE(field.text(), QString());
        QVERIFY(field.clearButton()->isHidden());
        // The text was emptied twice, once by Backspace and once by the button, but only the
        // button's click is signalled. The signal carries the text left after clearing, which is
        // empty.
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(cleared.at(0).at(0).toString(), QString());
        // The right padding keeps typed text from running under the clear button.
        QVERIFY(field.styleSheet().startsWith(QStringLiteral("QLineEdit { padding-right: ")));
    }

    void searchFieldPlacesItsButtons()
    {
        SearchLineEdit field;
        field.resize(200, 30);
        // A hidden widget gets its pending resize event only when it is shown, so the button
        // positions are read after that.
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const int frameWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const QSize hint = field.clearButton()->sizeHint();
        // QRect::right() is left + width - 1, so it is 199 for a width of 200. With a frame width
        // of 2 and a button 16 wide, for example, x would be 199 - 2 - 16 - 7 = 174.
        QCOMPARE(field.clearButton()->x(), field.rect().right() - frameWidth - hint.width() - 7);
        QCOMPARE(field.searchButton()->x(), 7);
        QCOMPARE(field.searchButton()->y(), field.clearButton()->y());
    }

    // Rows 0 and 1 are made by createItem() and carry a ConnectTypeItem; row 2 is a bare item. The
    // name of a row comes from its row widget, so most checks here are about what happens when
    // there is none.
    void comboBoxRows()
    {
        ConnectTypeComboBox box;
        auto *list = new QListWidget(&box);
        list->setItemDelegate(new NoFocusFrameDelegate(list));
        // QListWidget keeps its own model, so the combo box must take that model before it takes
        // the list as its view.
        box.setModel(list->model());
        box.setView(list);
        connect(list, &QListWidget::currentItemChanged, &box, &ConnectTypeComboBox::currentItemChanged_slot);
        box.createItem(list, QStringLiteral("VC-A71P"), QStringLiteral("#ffffff"));
        box.createItem(list, QStringLiteral("VC-<b>B30U</b>"), QStringLiteral("#ffffff"));
        new QListWidgetItem(QStringLiteral("without a row widget"), list);
        // The spy starts after the rows are filled in, so it counts only the changes made below.
        QSignalSpy changed(&box, &ConnectTypeComboBox::emitCurrentIndexChanged);

        QCOMPARE(box.getCameraModelName(list, 1), QStringLiteral("VC-<b>B30U</b>"));
        // Row 3 is past the end (valid rows are 0 to 2), row 2 has no row widget and the last call
        // has no list. All three give an empty name instead of failing.
        QCOMPARE(box.getCameraModelName(list, 3), QString());
        QCOMPARE(box.getCameraModelName(list, 2), QString());
        QCOMPARE(box.getCameraModelName(nullptr, 0), QString());

        list->setCurrentRow(1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
        QCOMPARE(box.getCurrentTypeString(), QStringLiteral("VC-<b>B30U</b>"));
        // Going to a row without a row widget sends no signal and keeps the last good name, so the
        // chosen type is not lost.
        list->setCurrentRow(2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(box.getCurrentTypeString(), QStringLiteral("VC-<b>B30U</b>"));
        // QListWidget passes a null current item when nothing is current any more, for example
        // after it is cleared, so the slot has to accept it.
        box.currentItemChanged_slot(nullptr, nullptr);
        QCOMPARE(changed.count(), 1);

        auto *row = qobject_cast<ConnectTypeItem *>(list->itemWidget(list->item(1)));
        QVERIFY(row);
        // A QLabel left on automatic format would read the <b> in the name as markup. Plain text
        // shows the name as it was given.
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("label"))->textFormat(), Qt::PlainText);
        box.clearAll(list);
        QCOMPARE(list->count(), 0);
    }

    // The row restores its own colour on leaving, where BrenaRadioButton waits for
    // setHoverStyle(false).
    void connectTypeItemHover()
    {
        ConnectTypeItem item;
        QCOMPARE(item.size(), QSize(270, 40));
        item.setLabel(QStringLiteral("VC-A71P"), QStringLiteral("#ffffff"));
        QCOMPARE(item.getLabel(), QStringLiteral("VC-A71P"));
        sendHover(&item, QEvent::HoverEnter);
        QCOMPARE(item.styleSheet(), QStringLiteral("background-color: #0599ff;"));
        sendHover(&item, QEvent::HoverLeave);
        QCOMPARE(item.styleSheet(), QStringLiteral("background-color: #000000;"));
    }

    // A plain QPushButton with the same text and size is the yardstick, so this holds under any
    // style. The size hint and each pixel have to agree.
    void pushButtonWithoutPixmapIsPlain()
    {
        ComplexPushButton complex;
        QPushButton plain;
        complex.setText(QStringLiteral("Set Preset"));
        plain.setText(QStringLiteral("Set Preset"));
        QCOMPARE(complex.sizeHint(), plain.sizeHint());
        complex.resize(120, 30);
        plain.resize(120, 30);
        complex.show();
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&complex));
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QCOMPARE(complex.grab().toImage(), plain.grab().toImage());
    }

    void pushButtonWithPixmap()
    {
        ComplexPushButton complex;
        QPushButton plain;
        complex.setText(QStringLiteral("OK"));
        plain.setText(QStringLiteral("OK"));
        // At 60 high the pixmap is meant to be taller than the text, so both halves of the size
        // hint are exercised: the width grows by 16 and the height is the larger of the two.
        QPixmap pixmap(16, 60);
        pixmap.fill(Qt::red);
        complex.setPixmap(pixmap);
        QCOMPARE(complex.sizeHint(), QSize(plain.sizeHint().width() + 16, qMax(plain.sizeHint().height(), 60)));
        complex.resize(100, 70);
        complex.show();
        QVERIFY(QTest::qWaitForWindowExposed(&complex));
        const QImage shot = complex.grab().toImage();
        // The 16 wide pixmap covers x 10 to 25, and 26 is the first column past it. Centred in the
        // 70 high button it would begin at y 5, so red at y 3 shows that it is drawn higher than
        // that.
        QCOMPARE(shot.pixel(10, 3), QColor(Qt::red).rgb());
        QCOMPARE(shot.pixel(25, 20), QColor(Qt::red).rgb());
        QVERIFY(shot.pixel(26, 20) != QColor(Qt::red).rgb());
    }

    // The five-line text would need more room than one line, yet the hint must stay at the set
    // height, first the default 58 and then 63.
    void delegateRowHeight()
    {
        NoFocusFrameDelegate delegate;
        QCOMPARE(delegate.getItemHeight(), 58);
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("one\ntwo\nthree\nfour\nfive")));
        QStyleOptionViewItem option;
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)).height(), 58);
        delegate.setItemHeight(63);
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)).height(), 63);
    }
};

// Widgets need the QApplication that this macro creates. The .moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestWidgetKit)
#include "tst_widgets_kit.moc"
