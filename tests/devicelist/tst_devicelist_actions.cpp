// The device list's row actions on the real encrypted database: the
// Edit/Delete/Priority pop-up, the priority group with its explanation, the
// on/off switch (also thrown by remote control), deletion through a small
// stand-in of the window, edits turned into saveRecord, the microphone
// log-in prompt, "Set Preset", help and the "Link more devices" looks.
#include "DeviceListFixture.h"
#include "MicLogCapture.h"
#include "SecretScan.h"
#include "TestEnvironment.h"
#include "devicelist/ActionWidget.h"
#include "devicelist/ComboboxItem.h"
#include "devicelist/ComplexListWidget.h"
#include "devicelist/DeleteConfirmDialog.h"
#include "devicelist/DeviceEditDialogIp.h"
#include "devicelist/DeviceEditDialogUsb.h"
#include "devicelist/DeviceListWidget.h"
#include "devicelist/MicAccountDialog.h"
#include "devicelist/PriorityInfoDialog.h"
#include "platform/PlatformPaths.h"
#include "widgets/BrenaRadioButton.h"
#include "widgets/ClickableLabel.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

namespace {

using Reporter = UsageEventRecorder::Reporter;

// Stands in for the main window's handling of emitDeleteGroup (connected
// directly): deletes the group from the database, or fails to.
class DeletingWindow : public QObject
{
public:
    // Keeps a reference to the database, not a copy, so the manager has to outlive this object.
    // The flag is fixed here and decides for the object's whole life whether a request removes the
    // group.
    DeletingWindow(DBManager &db, bool succeeds)
        : db(db)
        , succeeds(succeeds)
    {
    }
    void deleteGroup(int deviceId)
    {
        // Recorded before the outcome is decided, so a test can tell a request that failed from
        // one that was never made.
        deleted.append(deviceId);
        if (succeeds)
            db.deleteDevice(unsigned(deviceId));
    }
    DBManager &db;
    bool succeeds;
    // Ids in order of arrival, duplicates included. Tests compare the whole list, so a second
    // request for the same group fails them too.
    QList<int> deleted;
};

// A click on an entry of the pop-up, on its text.
void clickEntry(QWidget *entry)
{
    // An x of 30 lies to the right of the 26 pixel columns in which popupEntriesDrawNoRadioButtons
    // looks for a mark, so the press lands on the text rather than on the mark's place.
    QTest::mouseClick(entry, Qt::LeftButton, Qt::NoModifier, QPoint(30, entry->height() / 2));
}

// Searches all descendants by object name and type and returns null when none has both. Callers
// use the result at once, so the names passed here must match the object names set in the panel
// and its dialogs.
template <typename T>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

} // namespace

// All test functions share one fixture: it is opened once, then reset before each function and
// each data row. A test first writes its groups and settings, then builds a panel from them, acts
// through clicks or direct calls, and compares signals, stored settings, usage events and log
// lines. The panel belongs to the test and is gone before the next reset.
class TestDeviceListActions : public QObject
{
    Q_OBJECT

    DeviceListFixture fixture;

    // A shown panel with its rows built.
    std::unique_ptr<DeviceListWidget> shownPanel()
    {
        auto panel = std::make_unique<DeviceListWidget>(&fixture.manager());
        panel->resize(310, 660);
        // Builds the rows from what the database holds at this moment, so groups and priority
        // settings have to be written before shownPanel() is called.
        panel->updateList();
        panel->show();
        // QVERIFY cannot be used here because it expands to a plain return, which a function
        // returning a pointer does not allow. The failure is recorded, but the panel is still
        // handed back and the caller carries on.
        if (!QTest::qWaitForWindowExposed(panel.get()))
            QTest::qFail("the panel was not exposed", __FILE__, __LINE__);
        fixture.watch(panel.get());
        return panel;
    }

    // The one colour a widget's opaque pixels are painted in: "grey"
    // (#8c8c8c), "white" or "blue" (#44b3ff), "none" when nothing is drawn
    // and "mixed" when more than one of them shows.
    static QString paintedColour(QWidget *widget)
    {
        // A grab leaves what a non-opaque widget does not paint transparent. The fixed ARGB format
        // keeps that alpha and makes the channels readable in the same way whatever format the
        // platform's pixmap has.
        const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Each channel may differ by up to 23, so grey 0x8c (140) accepts 117 to 163. The three
        // colours stay apart: red is 68 in blue, 140 in grey and 255 in white, gaps of 72 and 115,
        // so one pixel cannot match two of them.
        auto near = [](QRgb p, int r, int g, int b) {
            return qAbs(qRed(p) - r) < 24 && qAbs(qGreen(p) - g) < 24 && qAbs(qBlue(p) - b) < 24;
        };
        int grey = 0, white = 0, blue = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Smoothed edges of text and icons are partly transparent. Pixels with an alpha
                // under 230 of 255 are left out, so the answer rests on the solid parts.
                if (qAlpha(p) < 230)
                    continue;
                grey += near(p, 0x8c, 0x8c, 0x8c) ? 1 : 0;
                white += near(p, 0xff, 0xff, 0xff) ? 1 : 0;
                blue += near(p, 0x44, 0xb3, 0xff) ? 1 : 0;
            }
        }
        // Counts colours, not pixels: 200 grey pixels and a single white one give 2, hence
        // "mixed". Opaque pixels near none of the three are ignored, so a widget painted entirely
        // in red would give "none".
        const int shown = (grey > 0) + (white > 0) + (blue > 0);
        if (shown == 0)
            return QStringLiteral("none");
        if (shown > 1)
            return QStringLiteral("mixed");
        return grey > 0 ? QStringLiteral("grey") : white > 0 ? QStringLiteral("white") : QStringLiteral("blue");
    }

    static void clickActionButton(DeviceListWidget &panel, int row)
    {
        // The click below is sent straight to the label, so the hover that a real pointer brings
        // on its way there is supplied by hand first.
        panel.listWidgetHoverMove(row);
        QTest::mouseClick(panel.rowAt(row)->actionButtonLabel(), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // Comes before the database is opened. A failure in initTestCase makes Qt Test skip the
        // test functions, so none of them works on a user's real settings or data.
        QVERIFY(TestEnvironment::isIsolated());
        MicLogCapture::instance();
        QString error;
        QVERIFY2(fixture.open(&error), qPrintable(error));
    }

    // Qt Test calls this before each test function and each data row. Exact counts, such as the
    // single Event_DeleteLink expected in every row of deletion(), depend on starting without
    // earlier groups, events or log lines.
    void init()
    {
        QVERIFY(fixture.reset());
        MicLogCapture::instance().clear();
    }

    // The pop-up's entries read as a menu, not as radio buttons: left of each
    // text nothing is painted but the entry's background, except the mark
    // beside "Priority" on the priority group's row.
    void popupEntriesDrawNoRadioButtons()
    {
        const QList<int> ids = fixture.addNumbered(2);
        // Makes the second group the priority one before the panel exists, so row 0 shows the
        // pop-up without a mark and row 1 shows it with one.
        fixture.writeSetting(QStringLiteral("Priority/PriorityDeviceId"), QString::number(ids.at(1)));
        auto panel = shownPanel();
        ActionWidget *popup = panel->actionWidget();
        // Counts the pixels of the left 26 columns that differ from a reference pixel near the
        // left edge at half height. The reference comes from the entry itself, so no background
        // colour is assumed. The comparison is exact, which means that strip has to be evenly
        // coloured: one deviating pixel already counts as a mark.
        auto markPixels = [](QWidget *entry) {
            const QImage image = entry->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRgb background = image.pixel(1, image.height() / 2);
            int marked = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < 26; ++x)
                    marked += image.pixel(x, y) != background ? 1 : 0;
            }
            return marked;
        };

        clickActionButton(*panel, 0);
        QVERIFY(popup->isVisible());
        QCOMPARE(markPixels(popup->editButton()), 0);
        QCOMPARE(markPixels(popup->deleteButton()), 0);
        QCOMPARE(markPixels(popup->priorityButton()), 0);

        clickActionButton(*panel, 1);
        // The pop-up is still open from row 0, so this click moves it. The row is confirmed before
        // grabbing, as the entries would otherwise be judged for the wrong group.
        QCOMPARE(popup->getRow(), 1);
        QCOMPARE(markPixels(popup->editButton()), 0);
        QCOMPARE(markPixels(popup->deleteButton()), 0);
        // A lower bound rather than an exact count, because the number of pixels the mark covers
        // depends on how it is rendered.
        QVERIFY(markPixels(popup->priorityButton()) > 5);
    }

    void popupOpensClosesMovesAndMarksPriority()
    {
        const QList<int> ids = fixture.addNumbered(3);
        fixture.writeSetting(QStringLiteral("Priority/PriorityDeviceId"), QString::number(ids.at(1)));
        auto panel = shownPanel();
        ActionWidget *popup = panel->actionWidget();
        QCOMPARE(popup->size(), QSize(102, 92));
        QVERIFY(popup->parentWidget() == panel.get());
        QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
        // Being a child of the panel and not a window, the pop-up has its position in panel
        // coordinates. The position checks below build on that.
        QVERIFY(!popup->isWindow());

        clickActionButton(*panel, 0);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->getRow(), 0);
        QVERIFY(!popup->priorityButton()->isChecked());
        ComboboxItem *row0 = panel->rowAt(0);
        // The expected place is the list's origin in the panel plus the row's origin in the list
        // plus a fixed offset. With the list at (5, 100) and the row at (0, 60) the pop-up would
        // stand at (147, 190).
        QCOMPARE(popup->pos(), QPoint(panel->listWidget()->x() + row0->x() + 142,
                                      panel->listWidget()->y() + row0->y() + 30));
        clickActionButton(*panel, 0); // the same button again closes it
        QVERIFY(popup->isHidden());
        QCOMPARE(popup->getRow(), -1);

        clickActionButton(*panel, 1);
        QCOMPARE(popup->getRow(), 1);
        QVERIFY(popup->priorityButton()->isChecked());
        clickActionButton(*panel, 2); // another row's button moves it
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->getRow(), 2);
        QVERIFY(!popup->priorityButton()->isChecked());
        QCOMPARE(popup->y(), panel->listWidget()->y() + panel->rowAt(2)->y() + 30);

        // Without permission the request leaves the pop-up hidden, yet getRow() gives 0 and not
        // the -1 seen after closing it by its own button. Whether the pop-up is open therefore has
        // to be read from its visibility, not from its row.
        panel->permissionChange(false);
        panel->actionButtonClicked(panel->rowAt(0));
        QVERIFY(popup->isHidden());
        QCOMPARE(popup->getRow(), 0);
    }

    void priority_data()
    {
        QTest::addColumn<QString>("infoChecked");
        QTest::addColumn<bool>("explained");
        // A null string stands for a key that is not written at all. priority() tests isNull() for
        // this, so the case stays distinct from a key stored with an empty value.
        QTest::newRow("InfoChecked absent") << QString() << true;
        QTest::newRow("InfoChecked 0") << QStringLiteral("0") << true;
        QTest::newRow("InfoChecked 1") << QStringLiteral("1") << false;
    }

    void priority()
    {
        QFETCH(QString, infoChecked);
        QFETCH(bool, explained);
        const QList<int> ids = fixture.addNumbered(3);
        fixture.writeSetting(QStringLiteral("Priority/PriorityDeviceId"), QString::number(ids.at(0)));
        if (!infoChecked.isNull())
            fixture.writeSetting(QStringLiteral("Priority/InfoChecked"), infoChecked);
        auto panel = shownPanel();
        // Created once the panel is built, so the counts cover the two priority changes made below
        // and nothing from the set-up.
        QSignalSpy changed(panel.get(), &DeviceListWidget::emitPriorityIndexChange);
        QVERIFY(panel->rowAt(0)->getPriorityIndicatorVisibility());

        clickActionButton(*panel, 2);
        clickEntry(panel->actionWidget()->priorityButton());
        QVERIFY(panel->actionWidget()->isHidden());
        QCOMPARE(fixture.setting(QStringLiteral("Priority/PriorityDeviceId")).toString(), QString::number(ids.at(2)));
        QCOMPARE(changed.count(), 1);
        // A single id is stored, so marking row 2 has to unmark row 0 at the same time, without
        // the rows being rebuilt by the test.
        QVERIFY(!panel->rowAt(0)->getPriorityIndicatorVisibility());
        QVERIFY(panel->rowAt(2)->getPriorityIndicatorVisibility());
        // One user action is reported through both reporters, once each, with equal values but
        // different command numbers.
        const auto screen = fixture.usage().withKey(Reporter::MeasurementProtocol, QStringLiteral("Event_Priority"));
        const auto ga4 = fixture.usage().withKey(Reporter::Ga4, QStringLiteral("Event_Priority"));
        QCOMPARE(screen.size(), 1);
        QCOMPARE(ga4.size(), 1);
        QCOMPARE(screen.at(0).command, 0x11000030);
        QCOMPARE(ga4.at(0).command, 0x11000031);
        // The switch, delete and preset events carry the row in their first value. This one has -1
        // in all six places, so the chosen row cannot be read from it.
        QCOMPARE(ga4.at(0).values, (QVariantList{-1, -1, -1, -1, -1, -1}));
        QCOMPARE(screen.at(0).values, ga4.at(0).values);
        // The explanation is shown only by its timer, which runs only while
        // the rows' hover is held.
        QVERIFY(panel->priorityInfoDialog()->isHidden());
        // Hover is held from the moment of the click, before the dialog appears. With InfoChecked
        // at 1 it is still allowed, which shows at once that no explanation is pending; a hidden
        // dialog alone would not prove that, as its timer could still be running.
        QCOMPARE(panel->getIsHoverChangeAllow(), !explained);
        if (explained) {
            QTRY_VERIFY_WITH_TIMEOUT(panel->priorityInfoDialog()->isVisible(), 5000);
            // Escape, as a user dismisses it: the rows react to the mouse again.
            QTest::keyClick(panel->priorityInfoDialog(), Qt::Key_Escape);
            QVERIFY(panel->priorityInfoDialog()->isHidden());
            QVERIFY(panel->getIsHoverChangeAllow());
        }

        // The priority row again clears the key: no event, no explanation.
        fixture.usage().clear();
        // Row 2 is the priority row by now, so choosing it once more switches the priority off.
        // The key is removed rather than emptied, and the change signal is still sent, which
        // brings the count to 2.
        panel->actionWidgetPriorityButtonClick(2);
        QVERIFY(!fixture.hasSetting(QStringLiteral("Priority/PriorityDeviceId")));
        QCOMPARE(changed.count(), 2);
        QVERIFY(fixture.usage().events.isEmpty());
        QVERIFY(panel->getIsHoverChangeAllow());
        QVERIFY(panel->priorityInfoDialog()->isHidden());
        QVERIFY(!panel->rowAt(2)->getPriorityIndicatorVisibility());
    }

    void switchClickReportsInOrder()
    {
        const QList<int> ids = fixture.addNumbered(2);
        auto panel = shownPanel();
        // Four different signals write into one list, so their order relative to each other can be
        // compared. Separate spies would give the counts but not the sequence. The bool arguments
        // appear as 0 and 1.
        QStringList order;
        connect(panel.get(), &DeviceListWidget::emitUpdateRemoteControl, this,
                [&](bool on) { order << QStringLiteral("remote %1").arg(on); });
        connect(panel.get(), &DeviceListWidget::updateOtherLinkData, this,
                [&](int did) { order << QStringLiteral("other %1").arg(did); });
        connect(panel.get(), &DeviceListWidget::updateLinkConnect, this, [&](int did, bool on, bool toggle) {
            order << QStringLiteral("connect %1 %2 %3").arg(did).arg(on).arg(toggle);
        });
        connect(panel.get(), &DeviceListWidget::updateLinkData, this,
                [&](int did, bool on) { order << QStringLiteral("data %1 %2").arg(did).arg(on); });

        QTest::mouseClick(panel->rowAt(1)->switchLabel(), Qt::LeftButton);
        // The group starts switched on, so the first click turns it off. For a group with id 7 the
        // list reads "remote 0", "other 7", "connect 7 0 0", "data 7 0".
        QCOMPARE(order, (QStringList{QStringLiteral("remote 0"), QStringLiteral("other %1").arg(ids.at(1)),
                                     QStringLiteral("connect %1 0 0").arg(ids.at(1)),
                                     QStringLiteral("data %1 0").arg(ids.at(1))}));
        QVERIFY(MicLogCapture::instance().contains(
            QStringLiteral("toggleRecordClicked .. idx=1, deviceId=%1, enable=0").arg(ids.at(1))));
        const auto ga4 = fixture.usage().withKey(Reporter::Ga4, QStringLiteral("Event_DisableLink"));
        QCOMPARE(ga4.size(), 1);
        QCOMPARE(ga4.at(0).command, 0x11000011);
        QCOMPARE(ga4.at(0).values.at(0).toInt(), 1);
        QCOMPARE(fixture.usage().withKey(Reporter::MeasurementProtocol, QStringLiteral("Event_DisableLink")).size(), 1);

        order.clear();
        QTest::mouseClick(panel->rowAt(1)->switchLabel(), Qt::LeftButton);
        // The second click turns the link on again. The connect entry now ends in 1 1 where
        // switching off gave 0 0, so the last argument differs as well as the state.
        QCOMPARE(order.at(2), QStringLiteral("connect %1 1 1").arg(ids.at(1)));
        QCOMPARE(fixture.usage().withKey(Reporter::Ga4, QStringLiteral("Event_EnableLink")).at(0).command, 0x11000010);
    }

    void remoteControlThrowsOnlyTheOthers()
    {
        // Groups A and C start switched off and B on. Two switches are therefore left to throw,
        // which is where the counts of 2 below come from.
        fixture.add({DeviceListFixture::group(QStringLiteral("A"), QStringLiteral("VC-A71P"), QStringLiteral("false")),
                     DeviceListFixture::group(QStringLiteral("B")),
                     DeviceListFixture::group(QStringLiteral("C"), QStringLiteral("VC-A71P"), QStringLiteral("false"))});
        auto panel = shownPanel();
        QSignalSpy connects(panel.get(), &DeviceListWidget::updateLinkConnect);
        QSignalSpy remote(panel.get(), &DeviceListWidget::emitUpdateRemoteControl);
        // Row -2 addresses all rows. B already has the wanted state and is passed over, so it
        // causes no connection and no usage event.
        panel->triggerToggleRecordClicked(true, -2);
        QCOMPARE(connects.count(), 2);
        QCOMPARE(remote.count(), 2);
        QCOMPARE(fixture.usage().withKey(Reporter::MeasurementProtocol, QStringLiteral("Event_EnableLink")).size(), 2);
        QCOMPARE(fixture.usage().withKey(Reporter::Ga4, QStringLiteral("Event_EnableLink")).size(), 2);
        for (int i = 0; i < 3; ++i)
            QVERIFY(panel->rowAt(i)->getLinkEnabled());
        // Other row numbers outside the list are ignored: -1, then 3 as the first number past the
        // three rows, and 7. Just -2 has the special meaning, so the connect count stays at 2.
        for (int row : {-1, 3, 7})
            panel->triggerToggleRecordClicked(false, row);
        QCOMPARE(connects.count(), 2);
        panel->triggerToggleRecordClicked(false, 1);
        QCOMPARE(connects.count(), 3);
        QVERIFY(!panel->rowAt(1)->getLinkEnabled());
    }

    void deletion_data()
    {
        // Columns: number of groups, current row before, row deleted, current row afterwards, and
        // the flag that updatePresetSignToRoot carries next to the new row.
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("newCurrent");
        QTest::addColumn<bool>("changed");
        QTest::newRow("the current row") << 3 << 1 << 1 << 0 << true;
        // The rows behind the deleted one move up. The current group stays the same but goes from
        // row 2 to row 1, and the flag is set although no other group was chosen.
        QTest::newRow("a row before it") << 3 << 2 << 0 << 1 << true;
        // Nothing at or before the current row moves, so the selection keeps its number and this
        // is the one case with the flag unset.
        QTest::newRow("a row after it") << 3 << 1 << 2 << 1 << false;
        // The number stays 0, but another group now stands there. The flag therefore has to be set
        // even though old and new row are equal.
        QTest::newRow("the first row, current") << 3 << 0 << 0 << 0 << true;
        // With no row left the current index is still reported and stored as 0, not -1.
        QTest::newRow("the only group") << 1 << 0 << 0 << 0 << true;
    }

    void deletion()
    {
        QFETCH(int, groups);
        QFETCH(int, current);
        QFETCH(int, row);
        QFETCH(int, newCurrent);
        QFETCH(bool, changed);
        const QList<int> ids = fixture.addNumbered(groups);
        auto panel = shownPanel();
        DeletingWindow window(fixture.manager(), true);
        connect(panel.get(), &DeviceListWidget::emitDeleteGroup, &window, &DeletingWindow::deleteGroup);
        panel->changeFocus(current);
        // This spy and the next are created after changeFocus, so a signal caused by choosing the
        // current row is not counted as one from the deletion.
        QSignalSpy preset(panel.get(), &DeviceListWidget::updatePresetSignToRoot);
        QSignalSpy changeUI(panel.get(), &DeviceListWidget::changeUI);
        QStringList order;
        DeleteConfirmDialog *question = panel->deleteConfirmDialog();
        connect(question, &DeleteConfirmDialog::delComboItem, this, [&]() { order << QStringLiteral("delete"); });
        connect(question, &DeleteConfirmDialog::emitHoverChangeAllow, this,
                [&](bool allow) { order << QStringLiteral("allow %1").arg(allow); });

        clickActionButton(*panel, row);
        clickEntry(panel->actionWidget()->deleteButton());
        // Hover is held as soon as the entry is clicked, while the question appears later. This
        // keeps the rows from reacting to the mouse in between.
        QVERIFY(!panel->getIsHoverChangeAllow());
        QTRY_VERIFY_WITH_TIMEOUT(question->isVisible(), 5000);
        QTest::mouseClick(question->deleteButton(), Qt::LeftButton);

        // The dialog asks for the deletion before it allows hover again. With direct connections
        // the group is already dealt with when the rows begin to follow the mouse.
        QCOMPARE(order, (QStringList{QStringLiteral("delete"), QStringLiteral("allow 1")}));
        QVERIFY(question->isHidden());
        QVERIFY(panel->getIsHoverChangeAllow());
        QCOMPARE(window.deleted, QList<int>{ids.at(row)});
        QCOMPARE(panel->rowCount(), groups - 1);
        QCOMPARE(panel->getCurrentDeviceIndex(), newCurrent);
        QCOMPARE(fixture.setting(QStringLiteral("indexSelected")).toInt(), newCurrent);
        QCOMPARE(preset.count(), 1);
        QCOMPARE(preset.at(0), (QList<QVariant>{newCurrent, changed}));
        // Losing the last group additionally asks the window to change its view; any other
        // deletion must not.
        QCOMPARE(changeUI.count(), groups == 1 ? 1 : 0);
        // Compared by device id, because the remaining rows have moved and their numbers no longer
        // identify a group.
        for (int i = 0; i < panel->rowCount(); ++i)
            QVERIFY(panel->rowAt(i)->getCamDeviceID() != ids.at(row));
        const auto ga4 = fixture.usage().withKey(Reporter::Ga4, QStringLiteral("Event_DeleteLink"));
        QCOMPARE(ga4.size(), 1);
        QCOMPARE(ga4.at(0).command, 0x1100000E);
        // The event carries the row as it was when the user chose it, not a position in the
        // shortened list.
        QCOMPARE(ga4.at(0).values.at(0).toInt(), row);
        QCOMPARE(fixture.usage().withKey(Reporter::MeasurementProtocol, QStringLiteral("Event_DeleteLink")).size(), 1);
    }

    void failedDeletionKeepsTheGroup()
    {
        const QList<int> ids = fixture.addNumbered(2);
        auto panel = shownPanel();
        DeletingWindow window(fixture.manager(), false);
        connect(panel.get(), &DeviceListWidget::emitDeleteGroup, &window, &DeletingWindow::deleteGroup);
        // Calls the panel's handler directly, since the way through the pop-up is covered by
        // deletion().
        panel->actionWidgetDeleteButtonClick(1);
        QTRY_VERIFY_WITH_TIMEOUT(panel->deleteConfirmDialog()->isVisible(), 5000);
        QTest::mouseClick(panel->deleteConfirmDialog()->deleteButton(), Qt::LeftButton);
        QCOMPARE(window.deleted, QList<int>{ids.at(1)});
        QCOMPARE(panel->rowCount(), 2);
        QCOMPARE(panel->rowAt(1)->getCamDeviceID(), ids.at(1));
        // A row that survives a failed deletion must stay usable, so a camera state sent to it
        // afterwards has to arrive.
        panel->updateCameraState(1, 1, QString());
        QCOMPARE(panel->rowAt(1)->getCamStatus(), 1);
    }

    void rowRebuiltAwayDeletesNothing()
    {
        fixture.addNumbered(3);
        auto panel = shownPanel();
        DeletingWindow window(fixture.manager(), true);
        connect(panel.get(), &DeviceListWidget::emitDeleteGroup, &window, &DeletingWindow::deleteGroup);
        QSignalSpy allow(panel->deleteConfirmDialog(), &DeleteConfirmDialog::emitHoverChangeAllow);
        panel->actionWidgetDeleteButtonClick(1);
        QTRY_VERIFY_WITH_TIMEOUT(panel->deleteConfirmDialog()->isVisible(), 5000);
        panel->updateList(); // the window reloads the rows meanwhile
        // The question refers to the row object it was opened for, and updateList replaced that
        // object. The reference is polled because the old row may go away only once events are
        // processed.
        QTRY_VERIFY_WITH_TIMEOUT(!panel->deleteConfirmDialog()->comboboxItem(), 5000);
        QTest::mouseClick(panel->deleteConfirmDialog()->deleteButton(), Qt::LeftButton);
        QVERIFY(window.deleted.isEmpty());
        QCOMPARE(fixture.stored().size(), 3);
        QCOMPARE(panel->rowCount(), 3);
        // Confirming without a row deletes nothing, but hover must still be given back, or the
        // list would stay deaf to the mouse.
        QCOMPARE(allow.count(), 1);
        QVERIFY(fixture.usage().withKey(Reporter::Ga4, QStringLiteral("Event_DeleteLink")).isEmpty());
    }

    void cancelAndCloseOnlyAllowHover_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("window button") << 1;
        QTest::newRow("Esc") << 2;
    }

    void cancelAndCloseOnlyAllowHover()
    {
        QFETCH(int, how);
        fixture.addNumbered(2);
        auto panel = shownPanel();
        DeleteConfirmDialog *question = panel->deleteConfirmDialog();
        QSignalSpy deleted(question, &DeleteConfirmDialog::delComboItem);
        QSignalSpy allow(question, &DeleteConfirmDialog::emitHoverChangeAllow);
        QSignalSpy groupDeleted(panel.get(), &DeviceListWidget::emitDeleteGroup);
        panel->actionWidgetDeleteButtonClick(0);
        QTRY_VERIFY_WITH_TIMEOUT(question->isVisible(), 5000);
        QCOMPARE(question->size(), QSize(450, 220));
        QCOMPARE(question->windowTitle(), QStringLiteral("Brena Camvox"));
        if (how == 0)
            QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
        else if (how == 1)
            question->close();
        else
            QTest::keyClick(question, Qt::Key_Escape);
        QVERIFY(question->isHidden());
        QCOMPARE(deleted.count(), 0);
        QCOMPARE(groupDeleted.count(), 0);
        // A button, close() and Esc reach the dialog by different routes. Exactly one signal shows
        // that each route gives hover back and that none reports it twice.
        QCOMPARE(allow.count(), 1);
        QCOMPARE(allow.at(0).at(0).toBool(), true);
        QVERIFY(panel->getIsHoverChangeAllow());
    }

    void editIpGroup()
    {
        PTZDevice g = DeviceListFixture::group(QStringLiteral("Board"));
        const QList<int> ids = fixture.add({g});
        // Read back from the database so that the expected values are the ones the panel itself
        // works with.
        const PTZDevice stored = fixture.stored().at(0);
        auto panel = shownPanel();
        panel->changeFocus(0);
        QSignalSpy saved(panel.get(), &DeviceListWidget::saveRecord);
        QSignalSpy preset(panel.get(), &DeviceListWidget::updatePresetSignToRoot);
        clickActionButton(*panel, 0);
        clickEntry(panel->actionWidget()->editButton());
        DeviceEditDialogIp *dialog = panel->deviceEditDialogIp();
        QVERIFY(dialog->isVisible());
        QCOMPARE(panel->getEditDeviceId(), ids.at(0));
        QCOMPARE(dialog->CameraIpLineEdit->text(), stored.cameraIP);
        QCOMPARE(dialog->MicIpLineEdit->text(), stored.MicIP);
        QCOMPARE(dialog->DeviceNameLineEdit->text(), QStringLiteral("Board"));
        QCOMPARE(dialog->CameraAccountLineEdit->text(), QStringLiteral("admin"));
        // Spaces around the name are cut on saving while the one between the words stays: "  Board
        // West  " is saved as "Board West".
        dialog->DeviceNameLineEdit->setText(QStringLiteral("  Board West  "));
        dialog->CameraIpLineEdit->setText(QStringLiteral("127.0.0.99"));
        QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
        QCOMPARE(saved.count(), 1);
        const QList<QVariant> args = saved.at(0);
        QCOMPARE(args.at(0).toInt(), ids.at(0));
        QCOMPARE(args.at(1).toString(), QStringLiteral("127.0.0.99"));
        QCOMPARE(args.at(2).toString(), stored.MicIP);
        QCOMPARE(args.at(3).toInt(), 8);
        QCOMPARE(args.at(4).toString(), QStringLiteral("Board West"));
        QCOMPARE(args.at(5).toString(), QStringLiteral("admin"));
        QCOMPARE(args.at(6).toString(), stored.cameraPassword);
        // The eighth argument depends on the kind of camera: the MAC address for a network group
        // here, the unique id for a USB group in editUsbGroup.
        QCOMPARE(args.at(7).toString(), stored.cameraMAC);
        QCOMPARE(args.at(8).toString(), QStringLiteral("Shure"));
        QCOMPARE(preset.count(), 1);
        // Saving reports the same row with the flag unset, so an edit does not count as a change
        // of the selected group.
        QCOMPARE(preset.at(0), (QList<QVariant>{0, false}));
    }

    void editUsbGroup()
    {
        const QList<int> ids =
            fixture.add({DeviceListFixture::group(QStringLiteral("Huddle"), QStringLiteral("VC-B30U"),
                                                  QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("1"))});
        const PTZDevice stored = fixture.stored().at(0);
        auto panel = shownPanel();
        DeviceEditDialogUsb *dialog = panel->deviceEditDialogUsb();
        // What the window does: camera rows, then the unique ids.
        dialog->SelectCameraComboBox->clear();
        // Row 0 of the box is a prompt, so the camera at position n of the unique list stands in
        // row n + 1. The stored id is at position 1 below, hence the expected index 2.
        for (const QString &text : {QStringLiteral("Select Camera"), QStringLiteral("VC-A"), QStringLiteral("VC-B30U")})
            dialog->SelectCameraComboBox->addItem(text);
        panel->setCameraUniqueList({QStringLiteral("usb-other"), stored.uniqueID});
        QSignalSpy saved(panel.get(), &DeviceListWidget::saveRecord);
        QList<QAbstractItemDelegate *> delegates;
        // Opened twice to catch anything left over from the first time. The spy is the sole
        // listener to saveRecord here, so the record is not rewritten and both openings start from
        // the same data.
        for (int opening = 0; opening < 2; ++opening) {
            panel->actionWidgetEditButtonClick(0);
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->SelectCameraComboBox->currentIndex(), 2);
            delegates.append(dialog->SelectCameraComboBox->itemDelegate());
            dialog->DeviceNameLineEdit->setText(QStringLiteral(" Huddle 2 "));
            QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
        }
        QCOMPARE(saved.count(), 2);
        // A USB group has no camera address or log-in, so those three arguments are empty strings.
        QCOMPARE(saved.at(0), (QList<QVariant>{ids.at(0), QString(), stored.MicIP, 8, QStringLiteral("Huddle 2"),
                                               QString(), QString(), stored.uniqueID, QStringLiteral("Shure")}));
        // One styled delegate serves both openings.
        QVERIFY(qobject_cast<QStyledItemDelegate *>(delegates.at(0)));
        QCOMPARE(delegates.at(1), delegates.at(0));
    }

    void editOfAGroupGoneBeforeSave()
    {
        const QList<int> ids = fixture.addNumbered(2);
        auto panel = shownPanel();
        QSignalSpy saved(panel.get(), &DeviceListWidget::saveRecord);
        panel->actionWidgetEditButtonClick(1);
        QVERIFY(fixture.manager().deleteDevice(unsigned(ids.at(1))));
        // Refreshes the panel's data while the dialog is still open for row 1. Saving then no
        // longer finds the group, which is the passIdx=-1 in the log line, and has to stop before
        // saveRecord.
        panel->generateDeviceList();
        QTest::mouseClick(panel->deviceEditDialogIp()->SaveButton, Qt::LeftButton);
        QCOMPARE(saved.count(), 0);
        QVERIFY(MicLogCapture::instance().contains(QStringLiteral("saveEdit .. warning .. idx=1, passIdx=-1")));
    }

    void accountPromptOpensOnceAndHidesSecrets()
    {
        const QList<int> ids = fixture.addNumbered(2);
        auto panel = shownPanel();
        QSignalSpy update(panel.get(), &DeviceListWidget::emitUpdateMicAccount);
        panel->micAccountNg(ids.at(1));
        panel->micAccountNg(ids.at(1)); // before the timer fired
        panel->micAccountNg(-5); // unknown
        // Three reports lead to one dialog: the repeat for the same group is absorbed even though
        // nothing is visible yet, and an id without a row creates none.
        QCOMPARE(panel->micAccountDialogs().size(), 1);
        QCOMPARE(panel->rowAt(1)->getMicStatus(), int(ComboboxItem::MIC_NG));
        MicAccountDialog *dialog = panel->micAccountDialogs().at(0);
        QVERIFY(dialog->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 5000);
        QCOMPARE(dialog->parentWidget(), static_cast<QWidget *>(panel.get()));
        // Distinctive texts, so that finding one of them in a log cannot be a coincidence.
        const QString user = QStringLiteral("mic-user-4711");
        const QString password = QStringLiteral("mic-secret-0815");
        QTest::keyClicks(child<QLineEdit>(dialog, "MicUsernameLineEdit"), user);
        QTest::keyClicks(child<QLineEdit>(dialog, "MicPasswordLineEdit"), password);
        QTest::mouseClick(child<QToolButton>(dialog, "UpdateButton"), Qt::LeftButton);
        QCOMPARE(update.count(), 1);
        QCOMPARE(update.at(0), (QList<QVariant>{ids.at(1), user, password}));
        QVERIFY(panel->micAccountDialogs().isEmpty());
        // Covers the messages captured in memory; the log folder is read as well further down,
        // because a text could reach the files by another way.
        for (const MicLogCapture::Line &line : MicLogCapture::instance().lines()) {
            QVERIFY(!line.text.contains(user));
            QVERIFY(!line.text.contains(password));
        }
        const QByteArray logs = SecretScan::readFolder(PlatformPaths::logFolder());
        QVERIFY(!logs.contains(user.toUtf8()));
        QVERIFY(!logs.contains(password.toUtf8()));
    }

    void accountPromptHeldWhileMinimisedAndClosedBySwitchOrState()
    {
        const QList<int> ids = fixture.addNumbered(2);
        auto panel = shownPanel();
        panel->setIsWindowMinimized(true);
        panel->micAccountNg(ids.at(0));
        // While the window is minimised the row still shows the failed log-in, but no dialog is
        // created that could pop up over other programs.
        QCOMPARE(panel->rowAt(0)->getMicStatus(), int(ComboboxItem::MIC_NG));
        QVERIFY(panel->micAccountDialogs().isEmpty());
        panel->setIsWindowMinimized(false);

        panel->micAccountNg(ids.at(0));
        QCOMPARE(panel->micAccountDialogs().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(panel->micAccountDialogs().at(0)->isVisible(), 5000);
        // Switching the group off makes its log-in pointless, so the open prompt has to go with
        // it.
        QTest::mouseClick(panel->rowAt(0)->switchLabel(), Qt::LeftButton); // off
        QVERIFY(panel->micAccountDialogs().isEmpty());

        panel->micAccountNg(ids.at(1));
        QCOMPARE(panel->micAccountDialogs().size(), 1);
        // This prompt may still be waiting for its timer, so a new microphone state has to discard
        // it even before it is shown. Note the arguments: micAccountNg takes a device id,
        // updateMicState a row.
        panel->updateMicState(1, 7);
        QVERIFY(panel->micAccountDialogs().isEmpty());
    }

    void setPreset_data()
    {
        QTest::addColumn<QString>("connectType");
        QTest::newRow("network camera") << QStringLiteral("0");
        QTest::newRow("USB camera") << QStringLiteral("1");
    }

    void setPreset()
    {
        QFETCH(QString, connectType);
        fixture.add({DeviceListFixture::group(QStringLiteral("A")),
                     DeviceListFixture::group(QStringLiteral("B"), QStringLiteral("VC-A71P"), QStringLiteral("true"),
                                              QStringLiteral("false"), connectType)});
        const PTZDevice stored = fixture.stored().at(1);
        auto panel = shownPanel();
        // The second row is chosen so that a handler falling back to row 0 would be noticed in the
        // signal and in the usage event.
        panel->changeFocus(1);
        QSignalSpy web(panel.get(), &DeviceListWidget::openDeviceWebSignal);
        QSignalSpy tool(panel.get(), &DeviceListWidget::showSettingToolSignal);
        QTest::mouseClick(child<QToolButton>(panel.get(), "SetPresetToolButton"), Qt::LeftButton);
        // A network camera is passed on by its row and a USB camera by its camera id. The other
        // signal must stay silent in both cases.
        if (connectType == QLatin1String("0")) {
            QCOMPARE(web.count(), 1);
            QCOMPARE(web.at(0).at(0).toInt(), 1);
            QCOMPARE(tool.count(), 0);
        } else {
            QCOMPARE(tool.count(), 1);
            QCOMPARE(tool.at(0).at(0).toString(), stored.cameraID);
            QCOMPARE(web.count(), 0);
        }
        const auto ga4 = fixture.usage().withKey(Reporter::Ga4, QStringLiteral("Event_SetPreset"));
        QCOMPARE(ga4.size(), 1);
        QCOMPARE(ga4.at(0).values.at(0).toInt(), 1);
    }

    void setPresetWithoutARowOnlyLogs()
    {
        auto panel = shownPanel();
        QSignalSpy web(panel.get(), &DeviceListWidget::openDeviceWebSignal);
        QSignalSpy tool(panel.get(), &DeviceListWidget::showSettingToolSignal);
        // With no groups the current index is -1. The slot is called directly, so the check does
        // not depend on the button being clickable in that state.
        panel->on_SetPresetToolButton_clicked();
        QCOMPARE(web.count() + tool.count(), 0);
        QVERIFY(fixture.usage().events.isEmpty());
        QVERIFY(MicLogCapture::instance().contains(
            QStringLiteral("on_SetPresetToolButton_clicked .. currentIndex = -1 .. return")));
    }

    void helpButtonAsksForTheLegend()
    {
        auto panel = shownPanel();
        QSignalSpy help(panel.get(), &DeviceListWidget::sendHelpInfoClick);
        QTest::mouseClick(panel->helpButton(), Qt::LeftButton);
        QCOMPARE(help.count(), 1);
    }

    // What the pointer does to "Link more devices": the text and the "+"
    // as painted (grabbed), after real moves and presses of the mouse.
    void linkMoreFollowsThePointer()
    {
        auto panel = shownPanel();
        // Events go to the native window and not to a single widget, so Qt itself works out which
        // widget is entered, left or pressed, as it does for a real pointer.
        QWindow *window = panel->windowHandle();
        QVERIFY(window);
        // The button takes the mouse, while the visible text and "+" are two labels. Both are
        // checked at every step because they have to change together.
        QPushButton *more = panel->linkMoreButton();
        QLabel *text = child<QLabel>(panel.get(), "labelLinkMore");
        QLabel *icon = child<QLabel>(panel.get(), "labelLinkMoreIcon");
        // Window events use the panel's coordinates, so the centre of the button is mapped to them
        // first. The centre of the list serves as a place away from the button.
        const QPoint onButton = more->mapTo(panel.get(), more->rect().center());
        const QPoint onList = panel->listWidget()->mapTo(panel.get(), panel->listWidget()->rect().center());

        // Gives the pointer a known place to start from, as it could otherwise already be over the
        // button.
        QTest::mouseMove(window, onList);
        QCOMPARE(paintedColour(icon), QStringLiteral("grey"));
        QCOMPARE(paintedColour(text), QStringLiteral("grey"));

        QTest::mouseMove(window, onButton);
        QCOMPARE(paintedColour(icon), QStringLiteral("white"));
        QCOMPARE(paintedColour(text), QStringLiteral("white"));

        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, onButton);
        QCOMPARE(paintedColour(icon), QStringLiteral("blue"));
        QCOMPARE(paintedColour(text), QStringLiteral("blue"));

        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, onButton);
        // The pointer is still over the button after the release, so the look goes back to the
        // hover colour and not to grey.
        QCOMPARE(paintedColour(icon), QStringLiteral("white"));
        QCOMPARE(paintedColour(text), QStringLiteral("white"));

        QTest::mouseMove(window, onList);
        QCOMPARE(paintedColour(icon), QStringLiteral("grey"));
        QCOMPARE(paintedColour(text), QStringLiteral("grey"));
    }

    void windowFlagChangeReachesTheFourDialogs()
    {
        auto panel = shownPanel();
        panel->handleWindowFlagChanged(true);
        for (QDialog *dialog : std::initializer_list<QDialog *>{panel->deleteConfirmDialog(), panel->deviceEditDialogIp(),
                                                                panel->deviceEditDialogUsb(), panel->priorityInfoDialog()}) {
            QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
            // Changing window flags makes Qt hide a widget and require a new show(). Dialogs that
            // were closed before must not be opened by that.
            QVERIFY(dialog->isHidden());
        }
        panel->handleWindowFlagChanged(false);
        QVERIFY(!(panel->deleteConfirmDialog()->windowFlags() & Qt::WindowStaysOnTopHint));
    }
};

// Supplies a full QApplication, which showing and grabbing widgets requires.
QTEST_MAIN(TestDeviceListActions)
#include "tst_devicelist_actions.moc"
