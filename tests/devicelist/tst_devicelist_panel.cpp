// The device list panel on the real encrypted database: rows in name order,
// switches, camera labels, camera and microphone states with the online
// lists, the current row and its settings key, the verbose log block, the
// texts under a translator, hover and permission, refreshes after the
// database changed.
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "database/DBManager.h"
#include "devicelist/ActionWidget.h"
#include "devicelist/ComboboxItem.h"
#include "devicelist/ComplexListWidget.h"
#include "devicelist/DeviceListWidget.h"
#include "platform/PlatformPaths.h"
#include "widgets/ClickableLabel.h"
#include "DeviceListFixture.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHoverEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

namespace {

// All five values are strings, so two arguments in the wrong order still compile. The defaults
// give a named camera, a switched-on link, no remote control and connection type "0", the type
// whose connect event is reported with the prefix "IP:". Passing "1" as the last argument gives
// the "USB:" prefix instead.
PTZDevice group(const QString &name, const QString &cameraName = QStringLiteral("VC-A71P"),
                const QString &linkState = QStringLiteral("true"), const QString &remote = QStringLiteral("false"),
                const QString &connectType = QStringLiteral("0"))
{
    return DeviceListFixture::group(name, cameraName, linkState, remote, connectType);
}

// Keeps the order of the list, so one comparison checks both which devices are online and where
// each entry stands.
QList<int> onlineIds(const QList<OnlineItem> &list)
{
    QList<int> ids;
    for (const OnlineItem &item : list)
        ids.append(item.deviceId);
    return ids;
}

void writeSetting(const QString &key, const QVariant &value)
{
    DeviceListFixture::writeSetting(key, value);
}

// The default of -100 stands for a key that is not in the file. No test stores that value, so a
// result of -100 proves that the key was removed, while a stored -1 or 0 can still be told apart
// from it.
int settingValue(const QString &key)
{
    return DeviceListFixture::setting(key, -100).toInt();
}

} // namespace

// One fixture serves the whole run and is reset before each test, while the panels are locals that
// borrow the manager and die with their test. The private slots run in the order of declaration,
// and a slot ending in _data supplies the rows for the test of the same name.
class TestDeviceListPanel : public QObject
{
    Q_OBJECT

    DeviceListFixture fixture;
    // Bound to the fixture's manager, so it has to be declared after the fixture: members are
    // initialised in the order of their declaration.
    DBManager &manager = fixture.manager();
    using Reporter = UsageEventRecorder::Reporter;

    // The ids come back in the order of the groups passed in, not in row order. Tests that use
    // ids.at(i) as the id of row i therefore pass their groups already sorted by name.
    QList<int> add(QList<PTZDevice> groups)
    {
        const QList<int> ids = fixture.add(groups);
        // QVERIFY leaves the function with a bare return, which does not compile in one that
        // returns a value, so the failure is recorded through qFail. That marks the test as failed
        // but does not stop it, and the caller goes on with the ids it gets.
        if (ids.contains(-1))
            QTest::qFail("a group was not stored", __FILE__, __LINE__);
        return ids;
    }

    QList<int> addNumbered(int count) { return fixture.addNumbered(count); }

private slots:
    // The isolation check comes first because QVERIFY returns on failure, so the database is not
    // opened outside the test environment. A failure here also makes Qt Test skip all the test
    // functions.
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        MicLogCapture::instance();
        QString error;
        QVERIFY2(fixture.open(&error), qPrintable(error));
    }

    // Runs before each test and before each data row, which is what lets the tests compare exact
    // counts of rows and log lines. The log is cleared last, so lines written during the reset do
    // not count either.
    void init()
    {
        QVERIFY(fixture.reset());
        MicLogCapture::instance().clear();
    }

    // The groups are stored as b, A, a and expected as A, a, b, so the panel has to sort them and
    // cannot pass by keeping the order of insertion.
    void rowsInNameOrderWithSwitchesAndLabels()
    {
        QCOMPARE(add({group(QStringLiteral("b"), QString()), group(QStringLiteral("A")),
                      group(QStringLiteral("a"), QStringLiteral("VC-A71P"), QStringLiteral("true"),
                            QStringLiteral("TRUE"))})
                     .size(),
                 3);
        DeviceListWidget panel(&manager);
        QCOMPARE(panel.rowCount(), 0); // no row before the first updateList
        panel.updateList();
        QCOMPARE(panel.rowCount(), 3);
        QCOMPARE(panel.rowAt(0)->getLinkName(), QStringLiteral("A"));
        QCOMPARE(panel.rowAt(1)->getLinkName(), QStringLiteral("a"));
        QCOMPARE(panel.rowAt(2)->getLinkName(), QStringLiteral("b"));
        // Both groups have the link state "true". Only the remote control value differs, so that
        // value alone switches the second row off, and its capitals must not matter.
        QVERIFY(panel.rowAt(0)->getLinkEnabled());
        QVERIFY(!panel.rowAt(1)->getLinkEnabled()); // remote control "TRUE"
        QCOMPARE(panel.rowAt(0)->cameraNameLabel()->text(), QStringLiteral("VC-A71P"));
        // Group b was stored without a camera name, so its label falls back to the camera's
        // address. Index 2 fits both calls because getDeviceList has the same order as the rows.
        QCOMPARE(panel.rowAt(2)->cameraNameLabel()->text(), panel.getDeviceList().at(2).cameraIP);
        QCOMPARE(panel.rowAt(0)->getMicIP(), panel.getDeviceList().at(0).MicIP);
    }

    // Each row feeds a whole sequence of states to one camera. The columns hold the state the row
    // shows at the end, whether the camera is then in the online list, and the totals of usage
    // events and focus reports over the sequence, not per state.
    void cameraStates_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("focusReports");
        // Five states give two connect events and three focus reports, so some of them pass
        // silently. The closing 0 takes the camera out of the online list again.
        QTest::newRow("0-1-3-5-0") << QList<int>{0, 1, 3, 5, 0} << 0 << false << 2 << 3;
        QTest::newRow("51") << QList<int>{51} << 51 << true << 1 << 1;
        QTest::newRow("52") << QList<int>{52} << 52 << true << 1 << 1;
        // The second report of an unchanged state adds neither a usage event nor a focus report.
        QTest::newRow("repeated 1") << QList<int>{1, 1} << 1 << true << 1 << 1;
        // State 2 puts the camera in the online list but does not count as a connection: no event
        // and no focus report.
        QTest::newRow("without login") << QList<int>{2} << 2 << true << 0 << 0;
        // State 5 after state 1 changes what the row shows, but the entry made by state 1 stays in
        // the online list and no second event is sent.
        QTest::newRow("occupied keeps the entry") << QList<int>{1, 5} << 5 << true << 1 << 1;
        // A state the panel does not know leaves the row at 0 and the camera out of the online
        // list.
        QTest::newRow("unknown state") << QList<int>{9} << 0 << false << 0 << 0;
    }

    void cameraStates()
    {
        QFETCH(QList<int>, states);
        // The second group is a bystander: only index 0 gets reports, and the check on row 1
        // further down shows that they do not spill over.
        const QList<int> ids = add({group(QStringLiteral("A")), group(QStringLiteral("B"), QString(),
                                    QStringLiteral("true"), QString(), QStringLiteral("1"))});
        DeviceListWidget panel(&manager);
        panel.updateList();
        // The spies start after updateList, so signals sent while the rows are built would not be
        // counted.
        QSignalSpy usage(&panel, &DeviceListWidget::emitSendUsageData);
        QSignalSpy focus(&panel, &DeviceListWidget::updateAutoFocusState);
        for (int state : states)
            panel.updateCameraState(0, state, QStringLiteral("test"));
        QTEST(panel.rowAt(0)->getCamStatus(), "shown");
        QTEST(panel.isCameraDeviceIdOnline(ids.at(0)), "online");
        // QTEST needs the same type as the data column. The cast keeps the value an int where the
        // container's size type is wider.
        QTEST(int(usage.count()), "events");
        QTEST(int(focus.count()), "focusReports");
        for (const QList<QVariant> &event : qAsConst(usage)) {
            QCOMPARE(event.at(0).toInt(), DeviceListWidget::kEventCamDeviceConnected);
            QCOMPARE(event.at(1).toString(), QStringLiteral("IP:VC-A71P"));
            QCOMPARE(event.at(2).toInt(), -1);
        }
        for (const QList<QVariant> &report : qAsConst(focus))
            QCOMPARE(report.at(0).toInt(), ids.at(0));
        QCOMPARE(panel.rowAt(1)->getCamStatus(), 0);
        // The same events, in the same order, on the GA4 path.
        const QList<UsageEventRecorder::Event> ga4 =
            fixture.usage().withKey(Reporter::Ga4, QStringLiteral("Event_CamDeviceConnected"));
        QTEST(int(ga4.size()), "events");
        for (const UsageEventRecorder::Event &event : ga4) {
            QCOMPARE(event.command, 0x11000016);
            // The text comes first and the remaining five values are filled with -1. The signal
            // carries the same text with a single -1 behind it.
            QCOMPARE(event.values, (QVariantList{QStringLiteral("IP:VC-A71P"), -1, -1, -1, -1, -1}));
        }
    }

    // Cameras A and B come online, giving the order A, B. The repeat for A turns it into B, A, so
    // the order follows the latest report and not the row.
    void onlineListOrderAndUsbEvent()
    {
        const QList<int> ids = add({group(QStringLiteral("A")), group(QStringLiteral("B"), QString(),
                                    QStringLiteral("true"), QString(), QStringLiteral("1"))});
        DeviceListWidget panel(&manager);
        panel.updateList();
        QSignalSpy usage(&panel, &DeviceListWidget::emitSendUsageData);
        panel.updateCameraState(0, 1, QString());
        panel.updateCameraState(1, 1, QString());
        QCOMPARE(onlineIds(panel.getOnlineCameraList()), (QList<int>{ids.at(0), ids.at(1)}));
        panel.updateCameraState(0, 1, QString()); // a repeat moves the entry to the end, no event
        QCOMPARE(onlineIds(panel.getOnlineCameraList()), (QList<int>{ids.at(1), ids.at(0)}));
        QCOMPARE(usage.count(), 2);
        // The second event belongs to group B, which has connection type "1" and no camera name,
        // so the text is "USB:" followed by the camera's address.
        QCOMPARE(usage.at(1).at(1).toString(), QStringLiteral("USB:") + panel.getDeviceList().at(1).cameraIP);
        // Three calls leave two log lines, since the repeat is not logged. The text searched for
        // stops before the id, so it matches the lines of both devices.
        QCOMPARE(MicLogCapture::instance().count(QStringLiteral("=> updateCameraState .. deviceId=")), 2);
    }

    // What a row shows and what the online list holds are separate. Rebuilding the row of a
    // remotely controlled group shows 0, while the entry made by state 3 stays in the list.
    void remoteControlledGroupRebuiltShowsOffline()
    {
        const QList<int> ids = add({group(QStringLiteral("A"))});
        DeviceListWidget panel(&manager);
        panel.updateList();
        panel.updateCameraState(0, 3, QString());
        PTZDevice stored;
        QList<PTZDevice> list;
        // The stored record is read back and changed in one field, so the update leaves the
        // group's other values as they were.
        manager.getDevice(list);
        stored = list.first();
        stored.remoteControl = QStringLiteral("true");
        QVERIFY(manager.updateDevice(stored));
        // The update went straight to the database. The panel takes it over only when it reads the
        // groups again.
        panel.updateList();
        QCOMPARE(panel.rowAt(0)->getCamStatus(), 0);
        QVERIFY(panel.isCameraDeviceIdOnline(ids.at(0)));
    }

    // Takes one microphone through states 2, 1 and 7. Only state 1 puts it in the online list.
    // Unlike a camera in state 2, a microphone in state 2 also reports focus, so three calls give
    // three reports.
    void microphoneStates()
    {
        const QList<int> ids = add({group(QStringLiteral("A")), group(QStringLiteral("B"))});
        DeviceListWidget panel(&manager);
        panel.updateList();
        QSignalSpy focus(&panel, &DeviceListWidget::updateAutoFocusState);
        panel.updateMicState(1, 2);
        QVERIFY(!panel.isMicDeviceIdOnline(ids.at(1)));
        QCOMPARE(panel.rowAt(1)->getMicStatus(), 2);
        panel.updateMicState(1, 1);
        QVERIFY(panel.isMicDeviceIdOnline(ids.at(1)));
        QCOMPARE(panel.getOnlineMicList().size(), 1);
        // A state outside the known ones counts as a failure: the entry leaves the online list,
        // the row falls back to 0 and the log names the state MIC_NG.
        panel.updateMicState(1, 7);
        QVERIFY(panel.getOnlineMicList().isEmpty());
        QCOMPARE(panel.rowAt(1)->getMicStatus(), 0);
        QCOMPARE(focus.count(), 3);
        QVERIFY(MicLogCapture::instance().contains(
            QStringLiteral("updateMicState .. deviceId=%1, connectState=MIC_NG").arg(ids.at(1))));
    }

    // With one group only index 0 is valid, so -1, 1 and 7 test below the range, just past its end
    // and far beyond it. The missing log line shows that updateMicState gives up before it writes
    // anything.
    void reportsForABadIndexChangeNothing()
    {
        add({group(QStringLiteral("A"))});
        DeviceListWidget panel(&manager);
        panel.updateList();
        QSignalSpy focus(&panel, &DeviceListWidget::updateAutoFocusState);
        for (int index : {-1, 1, 7}) {
            panel.updateCameraState(index, 1, QString());
            panel.updateMicState(index, 1);
        }
        QVERIFY(panel.getOnlineCameraList().isEmpty());
        QVERIFY(panel.getOnlineMicList().isEmpty());
        QCOMPARE(focus.count(), 0);
        QCOMPARE(panel.rowAt(0)->getCamStatus(), 0);
        QCOMPARE(MicLogCapture::instance().count(QStringLiteral("updateMicState ..")), 0);
    }

    void storedCurrentRow_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("current");
        // The pair 24 and 25 marks the limit: 24 is the highest stored row that is kept, and 25
        // falls back to row 0.
        QTest::newRow("25 is corrected") << 25 << 0;
        QTest::newRow("24 stays") << 24 << 24;
        QTest::newRow("negative is corrected") << -3 << 0;
    }

    void storedCurrentRow()
    {
        QFETCH(int, stored);
        QFETCH(int, current);
        // With 30 rows both 24 and 25 exist, so the correction of 25 comes from a fixed limit and
        // not from the number of rows.
        addNumbered(30);
        writeSetting(QStringLiteral("indexSelected"), stored);
        DeviceListWidget panel(&manager);
        panel.updateList();
        QCOMPARE(panel.getCurrentDeviceIndex(), current);
        // The corrected row is also written back, so the next start reads a valid value.
        QCOMPARE(settingValue(QStringLiteral("indexSelected")), current);
        const QString correction = QStringLiteral(
            "DeviceListWidget .. updateList ..  indexSelected should be recorrected .. indexSelected in file=%1")
                                       .arg(stored);
        // The correction is logged once, and only when the stored value was changed.
        QCOMPARE(MicLogCapture::instance().count(correction), stored == current ? 0 : 1);
        QVERIFY(MicLogCapture::instance().contains(
            QStringLiteral("DeviceListWidget .. updateList .. currentIndex= %1").arg(current)));
        // The frame is drawn by a queued call.
        QVERIFY(!panel.rowAt(current)->selectFrameLabel()->isVisibleTo(panel.rowAt(current)) || current == 0);
        // QTRY_VERIFY runs the event loop until the queued call has drawn the frame. The panel is
        // never shown here, so the check uses isVisibleTo the row: isVisible would stay false
        // whatever the frame's own state.
        QTRY_VERIFY(panel.rowAt(current)->selectFrameLabel()->isVisibleTo(panel.rowAt(current)));
    }

    // Row 40 of 3 is not ignored but treated as row 0: the frame moves there from row 2, the
    // preset signal names row 0 and the settings key follows.
    void changeFocusOutOfRangeFramesRowZero()
    {
        addNumbered(3);
        DeviceListWidget panel(&manager);
        panel.updateList();
        panel.changeFocus(2);
        // Created after the first changeFocus, so the single signal counted belongs to the call
        // that is out of range.
        QSignalSpy preset(&panel, &DeviceListWidget::updatePresetSignToRoot);
        panel.changeFocus(40);
        QCOMPARE(panel.getCurrentDeviceIndex(), 0);
        QCOMPARE(preset.count(), 1);
        QCOMPARE(preset.at(0).at(0).toInt(), 0);
        QCOMPARE(preset.at(0).at(1).toBool(), true);
        // Here the frame is already in place when changeFocus returns, unlike after updateList, so
        // no waiting is needed.
        QVERIFY(panel.rowAt(0)->selectFrameLabel()->isVisibleTo(panel.rowAt(0)));
        QVERIFY(!panel.rowAt(2)->selectFrameLabel()->isVisibleTo(panel.rowAt(2)));
        QCOMPARE(settingValue(QStringLiteral("indexSelected")), 0);
    }

    // A real click has to lead to the log line, both usage reports, the preset signal, the frame,
    // the action button and the settings key.
    void rowClickSelectsAndIsRestored()
    {
        addNumbered(4);
        {
            // The inner block destroys this panel before the next one is made, so row 2 can only
            // come back through the stored key.
            DeviceListWidget panel(&manager);
            panel.resize(310, 660);
            panel.updateList();
            panel.show();
            // The row rectangles are reliable only once the window is laid out and shown.
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            QSignalSpy usage(&panel, &DeviceListWidget::emitSendUsageData);
            QSignalSpy preset(&panel, &DeviceListWidget::updatePresetSignToRoot);
            ComplexListWidget *list = panel.listWidget();
            const QRect rect = list->visualItemRect(list->item(2));
            // visualItemRect gives viewport coordinates, so the click is sent to the viewport and
            // not to the list itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
            QVERIFY(MicLogCapture::instance().contains(QStringLiteral("on_listWidget_clicked .. idx=2")));
            QCOMPARE(usage.count(), 1);
            QCOMPARE(usage.at(0).at(0).toInt(), DeviceListWidget::kEventSelectLink);
            QCOMPARE(usage.at(0).at(1).toInt(), 2);
            const QList<UsageEventRecorder::Event> ga4 =
                fixture.usage().withKey(Reporter::Ga4, QStringLiteral("Event_SelectLink"));
            QCOMPARE(ga4.size(), 1);
            QCOMPARE(ga4.at(0).command, 0x1100000D);
            QCOMPARE(ga4.at(0).values, (QVariantList{2, -1, -1, -1, -1, -1}));
            QCOMPARE(preset.count(), 1);
            QCOMPARE(panel.getCurrentDeviceIndex(), 2);
            QVERIFY(panel.rowAt(2)->actionButtonLabel()->isVisibleTo(panel.rowAt(2)));
            QVERIFY(panel.rowAt(2)->selectFrameLabel()->isVisibleTo(panel.rowAt(2)));
            QCOMPARE(settingValue(QStringLiteral("indexSelected")), 2);
        }
        DeviceListWidget again(&manager);
        again.updateList();
        QCOMPARE(again.getCurrentDeviceIndex(), 2);
    }

    void verboseOnlineLog_data()
    {
        QTest::addColumn<int>("onlineDevice");
        QTest::newRow("on") << 1;
        QTest::newRow("off") << 0;
    }

    // With the setting on, each report is followed by a block that prints the online lists. With
    // it off, only the plain updateMicState line is left of the lines checked here.
    void verboseOnlineLog()
    {
        QFETCH(int, onlineDevice);
        const QList<int> ids = add({group(QStringLiteral("A"))});
        writeSetting(QStringLiteral("KeepMicCommand/OnlineDevice"), onlineDevice);
        DeviceListWidget panel(&manager);
        QSignalSpy shown(&panel, &DeviceListWidget::emitSelectDeviceWidgetShow);
        panel.updateList();
        panel.show();
        QCOMPARE(shown.count(), 1);
        // Drops what was logged while the panel was built and shown, so the captured lines start
        // with the camera report.
        MicLogCapture::instance().clear();
        panel.updateCameraState(0, 1, QString());
        panel.updateMicState(0, 1);
        // The first four lines belong to the camera report and the last five to the microphone
        // report. The microphone block repeats the camera entry because it prints both lists.
        const QStringList expected{
            QStringLiteral("*****+addCameraOnlineArray .. add .. deviceId=%1, status=CAMERA_ONLINE, size=1").arg(ids.at(0)),
            QStringLiteral("***** <printOnlineInfo> *****"),
            QStringLiteral("***** +addCameraOnlineArray .. onlineCameraList .. deviceId=%1, status=CAMERA_ONLINE, size=1")
                .arg(ids.at(0)),
            QStringLiteral("****************************"),
            QStringLiteral("updateMicState .. deviceId=%1, connectState=MIC_ONLINE").arg(ids.at(0)),
            QStringLiteral("***** <printOnlineInfo> *****"),
            QStringLiteral("***** updateMicState .. onlineCameraList .. deviceId=%1, status=CAMERA_ONLINE, size=1")
                .arg(ids.at(0)),
            QStringLiteral("***** updateMicState .. onlineMicList .. deviceId=%1, status=MIC_ONLINE, size=1")
                .arg(ids.at(0)),
            QStringLiteral("****************************"),
        };
        QStringList written;
        // Only these three functions are compared, and in the order of writing, so lines logged
        // elsewhere during the two reports do not disturb the check.
        for (const MicLogCapture::Line &line : MicLogCapture::instance().lines()) {
            if (line.function == QLatin1String("printOnlineInfo") || line.function == QLatin1String("addCameraOnlineArray")
                || line.function == QLatin1String("updateMicState"))
                written.append(line.text);
        }
        if (onlineDevice == 1)
            QCOMPARE(written, expected);
        else
            QCOMPARE(written, QStringList{expected.at(4)});
    }

    // In state 2 the label shows an error text in place of the camera name. The name has to
    // survive that and the retranslation, so that state 1 can put it back.
    void cameraNameBackAfterRetranslation()
    {
        add({group(QStringLiteral("A"))});
        DeviceListWidget panel(&manager);
        panel.updateList();
        QTranslator translator;
        QVERIFY(translator.load(TestEnvironment::binaryFolder() + QStringLiteral("/Language/Camvox_zh_TW.qm")));
        QCoreApplication::installTranslator(&translator);
        panel.updateCameraState(0, 2, QString());
        panel.updateString();
        // The label and the title are read while the translator is installed and compared only
        // after it has been removed.
        const QString shown = panel.rowAt(0)->cameraNameLabel()->text();
        panel.updateCameraState(0, 1, QString());
        const QString title = panel.findChild<QLabel *>(QStringLiteral("SelectDeviceLabel"))->text();
        QCoreApplication::removeTranslator(&translator);
        // Written as UTF-8 bytes, so the comparison does not depend on the encoding the compiler
        // assumes for the source.
        QCOMPARE(shown, QString::fromUtf8("\xE5\xB8\xB3\xE8\x99\x9F/\xE5\xAF\x86\xE7\xA2\xBC\xE9\x8C\xAF\xE8\xAA\xA4"));
        QCOMPARE(panel.rowAt(0)->cameraNameLabel()->text(), QStringLiteral("VC-A71P"));
        QCOMPARE(panel.rowAt(0)->getCamName(), QStringLiteral("VC-A71P"));
        // Checks only that the title is no longer the English one, so a new wording in the
        // translation does not break the test.
        QVERIFY(title != QStringLiteral("Select your device"));
    }

    void hoverFollowsPermission()
    {
        addNumbered(3);
        DeviceListWidget panel(&manager);
        panel.resize(310, 660);
        panel.updateList();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        ComplexListWidget *list = panel.listWidget();
        const QPoint onRow1 = list->viewport()->mapToGlobal(list->visualItemRect(list->item(1)).center());
        // Moves the real cursor and then sends the hover events by hand, to the list and to the
        // panel, each in its own coordinates. Code that reads the cursor and code that reads the
        // event thus see the same point.
        auto hover = [&]() {
            QCursor::setPos(onRow1);
            const QPoint local = list->viewport()->mapFromGlobal(onRow1);
            QHoverEvent move(QEvent::HoverMove, local, local);
            QCoreApplication::sendEvent(list, &move);
            QHoverEvent panelMove(QEvent::HoverMove, panel.mapFromGlobal(onRow1), panel.mapFromGlobal(onRow1));
            QCoreApplication::sendEvent(&panel, &panelMove);
        };
        // Calls the handler directly with a row index, so this step does not depend on where the
        // cursor is.
        panel.listWidgetHoverMove(1);
        QVERIFY(panel.rowAt(1)->actionButtonLabel()->isVisibleTo(panel.rowAt(1)));
        panel.permissionChange(false);
        QVERIFY(!panel.restrictedLinkMoreWidget()->isHidden());
        QVERIFY(!panel.restrictedSetPresetWidget()->isHidden());
        QVERIFY(panel.actionWidget()->isHidden());
        // Without permission both ways in are tried, the events and the direct call, and no row
        // may show its button.
        hover();
        panel.listWidgetHoverMove(1);
        for (int i = 0; i < 3; ++i)
            QVERIFY(!panel.rowAt(i)->actionButtonLabel()->isVisibleTo(panel.rowAt(i)));
        panel.permissionChange(true);
        QVERIFY(panel.restrictedLinkMoreWidget()->isHidden());
        QVERIFY(panel.restrictedSetPresetWidget()->isHidden());
        // Leaving the list's rectangle hides the buttons.
        panel.listWidgetHoverMove(1);
        // The point lies inside the 660 pixel high panel but below the three rows, and only the
        // panel gets the event.
        QHoverEvent outside(QEvent::HoverMove, QPoint(5, 600), QPoint(5, 600));
        QCoreApplication::sendEvent(&panel, &outside);
        QVERIFY(!panel.rowAt(1)->actionButtonLabel()->isVisibleTo(panel.rowAt(1)));
    }

    // Online entries belong to device ids and not to rows. B goes from row 1 to row 0 when A is
    // deleted, and back to row 1 when "0" is added before it, and shows state 1 each time.
    void refreshAfterTheDatabaseChanged()
    {
        const QList<int> ids = add({group(QStringLiteral("A")), group(QStringLiteral("B"))});
        DeviceListWidget panel(&manager);
        panel.updateList();
        panel.updateCameraState(1, 1, QString());
        QVERIFY(manager.deleteDevice(quint32(ids.at(0))));
        panel.generateDeviceList(); // one group, two rows: rebuilt
        QCOMPARE(panel.getOnlineCameraList().size(), 1);
        QCOMPARE(panel.getOnlineCameraList().at(0).status, 1);
        panel.updateAllItems(false);
        QCOMPARE(panel.rowCount(), 1);
        QCOMPARE(panel.rowAt(0)->getLinkName(), QStringLiteral("B"));
        QCOMPARE(panel.rowAt(0)->getCamStatus(), 1);
        // The id of the deleted group has no row any more and is answered with 0.
        QCOMPARE(panel.getComboBoxItemState(ids.at(0)), 0);

        // One new name sorts before B and one after it, so the rebuild has to insert on both sides
        // and give the old state to B alone.
        add({group(QStringLiteral("C")), group(QStringLiteral("0"))});
        panel.generateDeviceList();
        QCOMPARE(panel.rowCount(), 3);
        QCOMPARE(panel.rowAt(0)->getLinkName(), QStringLiteral("0"));
        QCOMPARE(panel.rowAt(1)->getLinkName(), QStringLiteral("B"));
        QCOMPARE(panel.rowAt(1)->getCamStatus(), 1);
        QCOMPARE(panel.rowAt(2)->getCamStatus(), 0);
    }

    void priorityMarkAndStaleKeys()
    {
        const QList<int> ids = add({group(QStringLiteral("A")), group(QStringLiteral("B"))});
        // The mark is tied to the device id, stored here as text, and not to the row.
        writeSetting(QStringLiteral("Priority/PriorityDeviceId"), QString::number(ids.at(1)));
        writeSetting(QStringLiteral("Priority/PinDeviceId"), 3);
        DeviceListWidget panel(&manager);
        panel.updateList();
        QVERIFY(!panel.rowAt(0)->getPriorityIndicatorVisibility());
        QVERIFY(panel.rowAt(1)->getPriorityIndicatorVisibility());
        // The first updateList removes the PinDeviceId key whatever device is marked: -100 is the
        // value for a missing key.
        QCOMPARE(settingValue(QStringLiteral("Priority/PinDeviceId")), -100);
        // An id of -1 means that no device has priority. updateAllItems is enough to take the mark
        // away and remove the key.
        writeSetting(QStringLiteral("Priority/PriorityDeviceId"), -1);
        panel.updateAllItems(false);
        QVERIFY(!panel.rowAt(1)->getPriorityIndicatorVisibility());
        QCOMPARE(settingValue(QStringLiteral("Priority/PriorityDeviceId")), -100);
    }
};

QTEST_MAIN(TestDeviceListPanel)
#include "tst_devicelist_panel.moc"
