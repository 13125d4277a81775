// The camera setting tool in the window, offscreen: composed commands as the
// window's toolLog logs them, the link built by handleReopenSettingTool against the
// kit's fake "CamvoxServer" (in the test's own temporary folder) delivering
// camera lists, PTZ values, error codes and the Active Position replies, the
// USB groups' camera states, the virtual-camera settings, and the Active
// Position set-up, highlight and camera positions.
#include "EventLoopWait.h"
#include "FakeSettingToolServer.h"
#include "MicLogCapture.h"
#include "SettingToolLog.h"
#include "TestGroupRecord.h"
#include "calibration/Calibration.h"
#include "camera/LocalSocket.h"
#include "devicelist/ConnectDeviceWidgetUsb.h"
#include "devicelist/DeviceEditDialogUsb.h"
#include "devicelist/DeviceListWidget.h"
#include "dispatch/VirtualCameraOutputs.h"
#include "mainwindow/MainWindow.h"
#include "mic/SocketTcpConnect.h"
#include "platform/PlatformPaths.h"
#include "settings/SettingDialog.h"
#include "setup/PairPresetWidget.h"
#include "setup/WarningDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSettings>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A USB group of output 1 on camera C<did>, unique id U<did>, switched on.
PTZDevice usbGroup(int did)
{
    PTZDevice d = TestGroupRecord::make(quint32(did), QStringLiteral("Shure MXA920-R"));
    d.deviceName = QStringLiteral("Room %1").arg(did);
    d.connectType = QStringLiteral("1");
    // The group has no network address. Its camera is matched through cameraID and uniqueID, which
    // follow the triples of the camera list: group 3 belongs to M3, C3, U3.
    d.cameraIP.clear();
    d.cameraID = QStringLiteral("C%1").arg(did);
    d.uniqueID = QStringLiteral("U%1").arg(did);
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    // The tests look at outputs[1] of the dispatch state for this reason.
    d.outputId = 1;
    return d;
}

// Calibrated for the set-up: six values, eleven set-up values, images.
PTZDevice calibratedGroup(int did, const QString &micModel)
{
    PTZDevice d = usbGroup(did);
    // Both fields get the model, which decides the form of the set-up request: see the kindField
    // and images columns of setupRequestAndReplies.
    d.port = micModel;
    d.channelPickupMicModel = micModel;
    d.calibrationState = QStringLiteral("1");
    d.supportAutoFocus = QStringLiteral("1");
    d.calibrationPara = QStringLiteral("1,2,3,4,5,1");
    // The set-up request needs all eleven values. setupRequestAndReplies shortens this list to ten
    // to check that nothing is composed then.
    d.calibrationPos = QStringLiteral("0,1,2,3,4,5,6,7,8,9,10");
    d.img1 = QStringLiteral("i1");
    d.img2 = QStringLiteral("i2");
    d.img3 = QStringLiteral("i3");
    d.imgLogo = QStringLiteral("logo");
    return d;
}

// Builds a set-up reply with the given number of fields: three fixed ones, then readings from the
// table, then "0" if the table runs out. With 14 fields the readings stop after the eleventh; with
// 18 all fifteen are used. A number below three still gives the three fixed fields.
QString setupReply(int did, int fields)
{
    QStringList parts{QStringLiteral("C%1").arg(did), QString::number(did), QStringLiteral("0")};
    const QStringList readings{"1000", "-200", "0", "1500", "-900", "2500", "-900", "2500", "-1500", "1500",
                               "-1500", "0", "0", "0", "0"};
    for (int i = 3; i < fields; ++i)
        parts.append(readings.value(i - 3, QStringLiteral("0")));
    // The set-up messages separate their fields with "/ccBrena", while the other messages in these
    // tests use "/p". The separator also stands between the command and the first field.
    return QStringLiteral("CMVX_REP_Setup_Mic_Pos/ccBrena") + parts.join(QStringLiteral("/ccBrena"));
}

} // namespace

// Some tests call the window's handlers directly and check at once. Others go through a socket to
// the fake server, where a reply arrives only while the event loop runs, so they wait with
// EventLoopWait before checking.
class MainWindowSettingToolTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void showSettingToolAndLanguage();
    void linkDeliversReplies();
    void lostLinkIsRebuilt();
    void cameraListTakesAbsentGroupOff();
    void virtualCamSettings();
    void layoutSwitchWritesSingle();
    void activePositionNotices_data();
    void activePositionNotices();
    void setupRequestAndReplies_data();
    void setupRequestAndReplies();
    void pidVidInfo();
    void channelClickedLeavesActivePosition();
    void highlightAndCoordinates();
    void adjustedCoordinate();
    void settingToolTextsAreBounded();

private:
    // A member and not a local, because the folder has to exist until the last test is done. It is
    // deleted together with the test object.
    QTemporaryDir folder;
};

void MainWindowSettingToolTest::initTestCase()
{
    QVERIFY(folder.isValid());
    // Qt takes its temporary path from TMPDIR on Unix. It is set before any test creates a server
    // or a window, so that both sides of the link look in the same private folder.
    qputenv("TMPDIR", QFile::encodeName(folder.path()));
    MicLogCapture::instance();
}

void MainWindowSettingToolTest::cleanup()
{
    // Drops the settings file so that a stored value, such as the layout written by
    // layoutSwitchWritesSingle, does not reach the next test. Removing a file that does not exist
    // does no harm.
    QFile::remove(PlatformPaths::settingsFile());
}

void MainWindowSettingToolTest::showSettingToolAndLanguage()
{
    MainWindow window;
    SettingToolLog toolLog;
    // The layout message expected below belongs to this position: 100 and 50 here go with 400 and
    // 150 there. Moving the window elsewhere means changing those numbers as well.
    window.move(100, 50);
    window.handleShowSettingTool(QStringLiteral("7"));
    QCOMPARE(toolLog.messages(), (QStringList{"CMVX_SET_Lang/pen_US", "CMVX_SET_WindowLayout/p400/p150",
                                         "CMVX_Layout_Visible/p1/p7"}));
    toolLog.clear();
    // Once the tool counts as connected, showing it again must not repeat the language message.
    // The camera list is requested once.
    window.handleConnectSettingTool();
    window.handleShowSettingTool(QStringLiteral("7"));
    QCOMPARE(toolLog.starting(QStringLiteral("CMVX_SET_Lang")).size(), 0);
    QCOMPARE(toolLog.starting(QStringLiteral("CMVX_GET_ConnectList")).size(), 1);
    // Every retranslation tells the tool.
    window.updateString();
    window.updateString();
    QCOMPARE(toolLog.starting(QStringLiteral("CMVX_SET_Lang")).size(), 2);
}

void MainWindowSettingToolTest::linkDeliversReplies()
{
    FakeSettingToolServer server;
    QVERIFY(server.listen());
    SettingDialog settingsDialog;
    MainWindow window;
    window.setSettingDialog(&settingsDialog);
    SettingToolLog toolLog;
    // The groups are set before the link opens, so the camera list that arrives later finds groups
    // to match.
    window.setDeviceListForTest({usbGroup(3), usbGroup(4)});
    window.handleReopenSettingTool();
    QVERIFY(window.settingToolLink());
    // The logged request for the camera list is the sign that the link is up. The server sends
    // nothing before that.
    QVERIFY(EventLoopWait::until([&] { return toolLog.starting(QStringLiteral("CMVX_GET_ConnectList")).size() == 1; },
                                 5000));
    QCOMPARE(toolLog.starting(QStringLiteral("CMVX_SET_Lang")).size(), 1);

    // Camera list: a model rated 0 is in no selector; an empty camera id is
    // in the selectors only; a count beyond the triples yields those present.
    server.send(QStringLiteral("CMVX_Update_ConnectList/p5/pM3/pC3/pU3/pGW17/pC9/pU9/pM5/p/pU5/pM4/pC4/pU4"));
    // Traced through the message: the count says 5 but four triples follow. GW17 is dropped
    // everywhere, M5 has no camera id and stays out of the camera list, and M3 and M4 remain,
    // which makes two.
    QVERIFY(EventLoopWait::until([&] { return window.getUsbCameraList().size() == 2; }, 5000));
    QCOMPARE(window.getUsbUniqueIdList(), (QStringList{"U3", "U4"}));
    // No list came before this one, so both cameras count as new.
    QCOMPARE(window.getUsbIsNewList(), (QVector<bool>{true, true}));
    QCOMPARE(window.deviceListWidget()->getCameraUniqueList(), (QStringList{"U3", "U4"}));
    QCOMPARE(window.deviceListWidget()->getUsbCameraRows(), (QStringList{"Select Camera", "M3", "M5", "M4"}));
    QComboBox *editRows = window.deviceListWidget()->deviceEditDialogUsb()->SelectCameraComboBox;
    QStringList editTexts;
    for (int i = 0; i < editRows->count(); ++i)
        editTexts << editRows->itemText(i);
    QCOMPARE(editTexts, (QStringList{"Select Camera", "M3", "M5", "M4"}));
    QListWidget *rows = window.findChild<ConnectDeviceWidgetUsb *>()->cameraList();
    QCOMPARE(rows->count(), 4);
    QCOMPARE(rows->item(0)->sizeHint(), QSize(270, 40));
    // The follow-ups: both groups eligible, the first gets the image; the
    // virtual-camera settings are sent.
    QCOMPARE(window.dispatchState().outputs[1].virtualDeviceIdList, QList<int>{3});
    QCOMPARE(toolLog.starting(QStringLiteral("CMVX_SET_SetVirtualCam_Settings/p0/p")).size(), 1);
    // Group 3 is now the last one given the virtual camera. The error code sent further down names
    // no group and is applied to this one.
    QCOMPARE(window.getLastVirtualCamDeviceId(), 3);

    // A second list: isNew follows the previous list.
    server.send(QStringLiteral("CMVX_Update_ConnectList/p2/pM3/pC3/pU3/pM6/pC6/pU6"));
    QVERIFY(EventLoopWait::until([&] { return window.getUsbUniqueIdList().contains(QStringLiteral("U6")); }, 5000));
    // U3 was in the previous list and is no longer new; U6 appears for the first time.
    QCOMPARE(window.getUsbIsNewList(), (QVector<bool>{false, true}));

    // PTZ values reach the read-back with an empty camera address; four
    // fields do nothing.
    server.send(QStringLiteral("CMVX_REP_PTZ_Value/pC3/p3/p100/p200"));
    server.send(QStringLiteral("CMVX_REP_PTZ_Value/pC3/p3/p100/p200/p300"));
    // The short message was sent first and a socket keeps the order. When the zoom of 300 has
    // arrived, the four-field message has already been handled without effect.
    QVERIFY(EventLoopWait::until([&] { return window.dispatchState().containerItemList[0].lastZoom == 300; }, 5000));
    QCOMPARE(window.dispatchState().containerItemList[0].lastPan, 100);
    QCOMPARE(window.dispatchState().containerItemList[0].lastTilt, 200);

    // Error codes: the digit does nothing, U+0002 sets occupied then
    // bandwidth for the last virtual-camera group.
    server.send(QStringLiteral("CMVX_ERROR_CODE/p2"));
    server.send(QStringLiteral("CMVX_ERROR_CODE/p") + QChar(2));
    // Only the last of the two states can be seen here: 6, with the text BANDWIDTH. That the
    // occupied state came before it is checked through the log.
    QVERIFY(EventLoopWait::until([&] { return window.deviceListWidget()->getComboBoxItemState(3) == 6; }, 5000));
    QCOMPARE(window.deviceListWidget()->getCameraStateText(3), QStringLiteral("BANDWIDTH"));
    QVERIFY(MicLogCapture::instance().count(QStringLiteral("cam occupied, deviceId =[3]")) >= 1);

    // The tracking-mode reply needs six fields.
    const int before = MicLogCapture::instance().count(QStringLiteral("handleHumanTrackingModeInfo .. cameraId=C3"));
    server.send(QStringLiteral("CMVX_REP_Tracking_Mode/pC3/p3/p1/p1/p4"));
    server.send(QStringLiteral("CMVX_REP_Tracking_Mode/pC3/p3/p1/p1/p4/p0"));
    // Two messages were sent, with five and six fields. The count must rise by exactly one, for
    // the complete message.
    QVERIFY(EventLoopWait::until(
        [&] {
            return MicLogCapture::instance().count(QStringLiteral("handleHumanTrackingModeInfo .. cameraId=C3"))
                   == before + 1;
        },
        5000));
    // The dialog is a local object of this test, so the window lets go of it before both are
    // destroyed.
    window.setSettingDialog(nullptr);
}

// Drops the connection from the server's side and expects the window to open a new link by itself,
// without another call to handleReopenSettingTool.
void MainWindowSettingToolTest::lostLinkIsRebuilt()
{
    FakeSettingToolServer server;
    QVERIFY(server.listen());
    MainWindow window;
    SettingToolLog toolLog;
    window.handleReopenSettingTool();
    QVERIFY(EventLoopWait::until([&] { return server.connections == 1 && !toolLog.messages().isEmpty(); }, 5000));
    LocalSocket *first = window.settingToolLink();
    // Shown by hand, so that the check below can tell that losing the link takes the overlay away.
    window.blockView()->show();
    server.dropClient();
    // The server's count goes up with each connection and does not fall when one is dropped, so 2
    // means that the window has connected again.
    QVERIFY(EventLoopWait::until([&] { return server.connections == 2; }, 5000));
    QVERIFY(window.settingToolLink() != first);
    QVERIFY(!window.blockView()->isVisible());
    // One request per link: the new link asks for the camera list again, because the earlier
    // answer belonged to the lost connection.
    QVERIFY(EventLoopWait::until([&] { return toolLog.starting(QStringLiteral("CMVX_GET_ConnectList")).size() == 2; },
                                 5000));
    // The tool was not started again (no install here): one language message.
    QCOMPARE(toolLog.starting(QStringLiteral("CMVX_SET_Lang")).size(), 1);
}

// Calls the list handler directly, so no server and no waiting are needed. The argument is the
// message without its command and first separator, starting with the count.
void MainWindowSettingToolTest::cameraListTakesAbsentGroupOff()
{
    MainWindow window;
    SettingToolLog toolLog;
    window.setDeviceListForTest({usbGroup(3), usbGroup(4)});
    SocketTcpConnect engine;
    // The engine is declared after the window and is destroyed before it. The slot is therefore
    // emptied at the end of the test, or the window would be left with a pointer to a dead object.
    window.setGroupSlotForTest(0, &engine, nullptr);
    window.handleStCameraList(QStringLiteral("2/pM3/pC3/pU3/pM4/pC4/pU4"));
    QCOMPARE(window.dispatchState().outputs[1].virtualDeviceIdList, QList<int>{3});
    // Filled by hand so that the second list has a camera id to take out as well as the group id.
    window.dispatchState().outputs[1].virtualUniqueStringList = QStringList{"C3"};
    // The second list no longer holds U3. Group 3 must leave both lists of the output and go to
    // state 0, with the missing unique id as the reason in its text.
    window.handleStCameraList(QStringLiteral("1/pM4/pC4/pU4"));
    QVERIFY(!window.dispatchState().outputs[1].virtualDeviceIdList.contains(3));
    QVERIFY(!window.dispatchState().outputs[1].virtualUniqueStringList.contains(QStringLiteral("C3")));
    QCOMPARE(window.deviceListWidget()->getComboBoxItemState(3), 0);
    QCOMPARE(window.deviceListWidget()->getCameraStateText(3), QStringLiteral("OFFLINE: uniqueId not contains"));
    window.setGroupSlotForTest(0, nullptr, nullptr);
}

// Four settings are changed but two messages are expected. The remarks and mirror switches go to
// the tool, while the delay and the centre setting are read back from the window. Comparing the
// whole list shows that nothing else was sent.
void MainWindowSettingToolTest::virtualCamSettings()
{
    MainWindow window;
    SettingToolLog toolLog;
    window.setVirtualCamSwitchDelayTime(2000);
    QCOMPARE(window.getVirtualCamSwitchDelayTime(), 2000);
    window.setVirtualCamRemarks(true);
    window.setVirtualCamMirror(false);
    window.setVirtualCamCenterCharacter(true);
    QVERIFY(window.dispatchState().virtualCamCenterCharacter);
    QCOMPARE(toolLog.messages(), (QStringList{"CMVX_SET_SetVirtualCam_Remarks/p1", "CMVX_SET_SetVirtualCam_Mirror/p0"}));
}

void MainWindowSettingToolTest::layoutSwitchWritesSingle()
{
    {
        // The inner block matters: the QSettings object writes its value to the file when it is
        // destroyed, before the window is built and reads it. The folder is created first because
        // it may not exist yet.
        QDir().mkpath(QFileInfo(PlatformPaths::settingsFile()).absolutePath());
        QSettings stored(PlatformPaths::settingsFile(), QSettings::IniFormat);
        stored.setValue(QStringLiteral("CameraSetting/VirtualCamLayout"), QStringLiteral("1"));
    }
    MainWindow window;
    SettingToolLog toolLog;
    window.setDeviceListForTest({usbGroup(3), usbGroup(4)});
    // The stored "1" has been read at startup, so the switch to 0 below is a real change.
    QVERIFY(window.getVirtualCamLayout(1));
    // Both groups get the same camera state and are entered in the output below, so that the
    // switch has two images to reduce to one.
    window.deviceListWidget()->updateCameraState(0, 3, QString());
    window.deviceListWidget()->updateCameraState(1, 3, QString());
    window.dispatchState().outputs[1].virtualDeviceIdList = {3, 4};
    window.setVirtualCamLayout(0, 1);
    // The order is part of the check: the surplus camera C4 is stopped before the new layout is
    // announced. The first group of the list, 3, keeps the output.
    QCOMPARE(toolLog.messages(), (QStringList{"CMVX_SET_SetVirtualCam_Stop/pC4", "CMVX_SET_SetVirtualCam_Layout/p0"}));
    QCOMPARE(window.dispatchState().outputs[1].virtualDeviceIdList, QList<int>{3});
    QVERIFY(!window.getVirtualCamLayout(1));
    // Writes pending changes out before the file is read through a second QSettings object.
    window.windowSettings()->sync();
    QSettings stored(PlatformPaths::settingsFile(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("CameraSetting/VirtualCamLayout")).toString(), QStringLiteral("0"));
}

// Each row spoils one condition for the set-up and leaves the others fulfilled. An empty notice
// means that no warning is expected, although the set-up still does not start.
void MainWindowSettingToolTest::activePositionNotices_data()
{
    QTest::addColumn<bool>("cameraOnline");
    QTest::addColumn<bool>("micOnline");
    QTest::addColumn<QString>("supportAutoFocus");
    QTest::addColumn<QString>("calibrationState");
    QTest::addColumn<QString>("notice");
    QTest::newRow("camera offline") << false << true << "1" << "1" << "Camera or microphone is not connected.";
    QTest::newRow("microphone offline") << true << false << "1" << "1" << "Camera or microphone is not connected.";
    QTest::newRow("no talker positions") << true << true << "0" << "1"
                                         << "The microphone is not supported with this feature.";
    QTest::newRow("not calibrated") << true << true << "1" << "0" << "";
}

void MainWindowSettingToolTest::activePositionNotices()
{
    QFETCH(bool, cameraOnline);
    QFETCH(bool, micOnline);
    QFETCH(QString, supportAutoFocus);
    QFETCH(QString, calibrationState);
    QFETCH(QString, notice);
    MainWindow window;
    SettingToolLog toolLog;
    PTZDevice g = calibratedGroup(3, QStringLiteral("MXA920-R"));
    g.supportAutoFocus = supportAutoFocus;
    g.calibrationState = calibrationState;
    window.setDeviceListForTest({g});
    // A group starts without a connected camera or microphone, so the offline rows just leave out
    // the update.
    if (cameraOnline)
        window.deviceListWidget()->updateCameraState(0, 1, QString());
    if (micOnline)
        window.deviceListWidget()->updateMicState(0, 1);
    window.editSetupBtnClicked();
    // Without a warning there may be no notice object at all. That case is turned into an empty
    // string, which matches the row with the empty text.
    QCOMPARE(window.warningNotice() ? window.warningNotice()->getContentText() : QString(), notice);
    // Holds for all the rows: a set-up that cannot start sends nothing to the tool and does not
    // leave the window covered.
    QVERIFY(toolLog.messages().isEmpty());
    QVERIFY(!window.blockView()->isVisible());
}

// The last two columns go together: a full reply grows by three computed values, and closing the
// set-up adds six more. The round model goes from 14 to 17 to 23 fields, the square one from 18 to
// 21 to 27.
void MainWindowSettingToolTest::setupRequestAndReplies_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("kindField");
    QTest::addColumn<bool>("images");
    QTest::addColumn<int>("replyFields");
    QTest::addColumn<int>("kept");
    QTest::newRow("round") << "MXA920-R" << "5" << false << 14 << 23;
    QTest::newRow("square") << "MXA910" << "1" << true << 18 << 27;
}

void MainWindowSettingToolTest::setupRequestAndReplies()
{
    QFETCH(QString, model);
    QFETCH(QString, kindField);
    QFETCH(bool, images);
    QFETCH(int, replyFields);
    QFETCH(int, kept);
    FakeSettingToolServer server;
    QVERIFY(server.listen());
    MainWindow window;
    SettingToolLog toolLog;
    // The second group has ten set-up values, one too few. It is otherwise like the first, so the
    // missing value is the only reason for its request to fail.
    PTZDevice shortPos = calibratedGroup(4, model);
    shortPos.calibrationPos = QStringLiteral("0,1,2,3,4,5,6,7,8,9");
    window.setDeviceListForTest({calibratedGroup(3, model), shortPos});
    // Creates the calibration objects of the groups, which the window needs to compute a camera
    // position from the reply.
    window.initDeviceCalibration();
    // Both devices of both groups must be online, or editSetupBtnClicked stops with the notice
    // checked in activePositionNotices.
    for (int row : {0, 1}) {
        window.deviceListWidget()->updateCameraState(row, 1, QString());
        window.deviceListWidget()->updateMicState(row, 1);
    }
    window.handleReopenSettingTool();
    QVERIFY(EventLoopWait::until([&] { return !toolLog.starting(QStringLiteral("CMVX_GET_ConnectList")).isEmpty(); },
                                 5000));
    // Removes the messages of the connection, so that the request can be compared with the whole
    // log.
    toolLog.clear();

    // A set-up value missing: the overlay shows, nothing is composed.
    window.setCurrentDeviceIndex(1);
    window.editSetupBtnClicked();
    QVERIFY(window.blockView()->isVisible());
    QVERIFY(toolLog.messages().isEmpty());
    // Takes the overlay away again, so that seeing it after the second request is a result of that
    // request.
    window.resetModalView();

    window.setCurrentDeviceIndex(0);
    // Starts from a number other than zero, so that the reset made by the request can be seen.
    window.dispatchState().containerItemList[0].activePositionCount = 4;
    window.editSetupBtnClicked();
    // The field order is fixed: camera id, group id, the field that depends on the model, a 1, and
    // then the eleven set-up values from 0 to 10 as stored in calibrationPos.
    QString request = QStringLiteral("CMVX_Setup_Mic_Pos/ccBrenaC3/ccBrena3/ccBrena") + kindField
                      + QStringLiteral("/ccBrena1/ccBrena0/ccBrena1/ccBrena2/ccBrena3/ccBrena4/ccBrena5/ccBrena6/"
                                       "ccBrena7/ccBrena8/ccBrena9/ccBrena10");
    // The images follow in the order img1, img2, img3, imgLogo, and only for the square model.
    if (images)
        request += QStringLiteral("/ccBrenai1/ccBrenai2/ccBrenai3/ccBrenalogo");
    // The link's language message came first after the tool start.
    QCOMPARE(toolLog.messages(), QStringList{request});
    QCOMPARE(window.dispatchState().containerItemList[0].activePositionCount, 0);
    QVERIFY(window.blockView()->isVisible());

    // Too few fields: nothing computed.
    server.send(setupReply(3, replyFields - 1));
    server.send(QStringLiteral("CMVX_Help_Mask_State/p1"));
    // The short reply is stored as it came, one field below the full length, but without the three
    // computed values. No camera command may follow from it.
    QVERIFY(EventLoopWait::until([&] { return window.getSetupReplyFields().size() == replyFields - 1; }, 5000));
    QVERIFY(toolLog.starting(QStringLiteral("CMVX_SET_PTZ_Value")).isEmpty());

    server.send(setupReply(3, replyFields));
    // The full reply replaces the short one and the computed position is appended: 14 fields
    // become 17, and 18 become 21.
    QVERIFY(EventLoopWait::until([&] { return window.getSetupReplyFields().size() == replyFields + 3; }, 5000));
    const QStringList ptz = toolLog.starting(QStringLiteral("CMVX_SET_PTZ_Value/pC3/p"));
    QCOMPARE(ptz.size(), 1);
    const QStringList fields = ptz.first().split(QStringLiteral("/p"));
    // Splitting at "/p" gives the command, the camera id and three position values.
    QCOMPARE(fields.size(), 5);
    // Checks that the values sent are whole numbers and equal to those appended to the reply, not
    // what they amount to. With 14 reply fields, parts 2, 3 and 4 of the command match entries 14,
    // 15 and 16.
    for (int i = 2; i < 5; ++i) {
        bool number = false;
        fields.at(i).toInt(&number);
        QVERIFY2(number, qPrintable(fields.at(i)));
        QCOMPARE(fields.at(i), window.getSetupReplyFields().at(replyFields + i - 2));
    }

    // Taken before the close message, so that the first close can be shown to add no size error
    // and the second to add exactly one.
    const int sizeErrors = MicLogCapture::instance().count(QStringLiteral("handleCalibrationInfo size error"));
    server.send(QStringLiteral("CMVX_REP_Close_Setup_Mic_Pos/pC3/p1"));
    QVERIFY(EventLoopWait::until([&] { return window.getSetupReplyFields().size() == kept; }, 5000));
    QVERIFY(!window.blockView()->isVisible());
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("handleCalibrationInfo size error")), sizeErrors);
    QCOMPARE(window.warningNotice()->getContentText(),
             QStringLiteral("Camera through IP connection is not supported with this feature, please switch to USB "
                            "connection to enable the function."));
    // A second close without a new reply: the size log.
    server.send(QStringLiteral("CMVX_REP_Close_Setup_Mic_Pos/pC3/p1"));
    // After the first close the stored fields have grown to their final length and no longer have
    // the length of a fresh reply, so a further close is logged and not computed again.
    QVERIFY(EventLoopWait::until(
        [&] { return MicLogCapture::instance().count(QStringLiteral("handleCalibrationInfo size error")) == sizeErrors + 1; },
        5000));
}

void MainWindowSettingToolTest::pidVidInfo()
{
    MainWindow window;
    window.setDeviceListForTest({usbGroup(3)});
    window.initDeviceCalibration();
    Calibration *calibration = window.dispatchState().containerItemList[0].calibration;
    QVERIFY(calibration);
    // The type is compared with its own starting value, so the test does not depend on what the
    // default is.
    const int type = calibration->cameraType;
    const int nullLogs = MicLogCapture::instance().count(QStringLiteral("handlePidVidInfo -> containerItemList"));
    // Three replies that must change nothing: a negative group id with all four fields, then only
    // two fields, then three.
    for (const QString &reply : {QStringLiteral("C3/p-1/p1/p2"), QStringLiteral("C3/p3"), QStringLiteral("C3/p3/p1")})
        window.handlePidVidInfo(reply);
    QCOMPARE(calibration->cameraType, type);
    // With the calibration gone, a complete reply for an existing group must end in a log entry
    // and not in a use of the null pointer. The pointer is put back afterwards, so the slot has
    // its own object again when the window is destroyed.
    window.dispatchState().containerItemList[0].calibration = nullptr;
    window.handlePidVidInfo(QStringLiteral("C3/p3/p1/p2"));
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("handlePidVidInfo -> containerItemList")), nullLogs + 1);
    window.dispatchState().containerItemList[0].calibration = calibration;
}

// Two groups differ in modePage alone: "1" for the first, empty for the second. Clicking the
// channel view clears the Active Position data of both, but changes the engine's mode only where
// modePage is set.
void MainWindowSettingToolTest::channelClickedLeavesActivePosition()
{
    MainWindow window;
    PTZDevice g = usbGroup(3);
    g.modePage = QStringLiteral("1");
    PTZDevice h = usbGroup(4);
    h.modePage.clear();
    window.setDeviceListForTest({g, h});
    // Both engines are destroyed before the window, as they are declared after it. The slots have
    // to be emptied at the end of the test.
    SocketTcpConnect engine;
    engine.setCurrentMode(1);
    window.setGroupSlotForTest(0, &engine, nullptr);
    SocketTcpConnect other;
    other.setCurrentMode(1);
    window.setGroupSlotForTest(1, &other, nullptr);
    // Gives both slots a list entry and a count, so that clearing them is visible.
    for (int i : {0, 1}) {
        window.dispatchState().containerItemList[i].activePositionList2 = QStringList{"x"};
        window.dispatchState().containerItemList[i].activePositionCount = 2;
    }
    window.setCurrentDeviceIndex(0);
    window.channelClicked(true);
    QCOMPARE(engine.getCurrentMode(), 0);
    QCOMPARE(window.dispatchState().containerItemList[0].activePositionCount, 0);
    window.setCurrentDeviceIndex(1);
    window.channelClicked(true);
    QCOMPARE(other.getCurrentMode(), 1); // no mode change
    QVERIFY(window.dispatchState().containerItemList[1].activePositionList2.isEmpty());
    window.setGroupSlotForTest(0, nullptr, nullptr);
    window.setGroupSlotForTest(1, nullptr, nullptr);
}

void MainWindowSettingToolTest::highlightAndCoordinates()
{
    MainWindow window;
    SettingToolLog toolLog;
    PTZDevice g = usbGroup(3);
    g.selectCoverage = QStringLiteral("2");
    PTZDevice h = usbGroup(4);
    h.selectCoverage = QStringLiteral("0");
    window.setDeviceListForTest({g, h});
    PairPresetWidget *page = window.pairPresetWidget();

    // A group not shown: nothing drawn, the timer left alone.
    window.setCurrentDeviceIndex(1);
    // Row 0 is addressed while row 1 is the current one, so the call must return without drawing.
    window.setHighlight(0, {"1", "10", "20", "30"}, false);
    QCOMPARE(page->getAutoFocusDrawCount(), 0);
    // selectCoverage 0: always state 0; each highlight restarts the timer.
    window.setHighlight(1, {"5", "10", "20", "30"}, false);
    // Entry 1 of the recorded point holds the state that was drawn. It is the value that the
    // following calls compare.
    QCOMPARE(page->getLastAutoFocusPoint().value(1).toInt(), 0);
    QTimer *timer = window.highlightTimerObject();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 3000);
    window.setCurrentDeviceIndex(0);
    // For the group with selectCoverage 2, a first field of 1 is drawn with state 1, and a first
    // field of 2 with state 0.
    window.setHighlight(0, {"1", "10", "20", "30"}, true);
    QCOMPARE(page->getLastAutoFocusPoint().value(1).toInt(), 1);
    window.setHighlight(0, {"2", "10", "20", "30"}, true);
    QCOMPARE(page->getLastAutoFocusPoint().value(1).toInt(), 0);
    // Shortens the three seconds to one millisecond, so that the hiding can be tested without a
    // long wait. The timer must then be stopped and not fire again.
    timer->setInterval(1);
    timer->start(1);
    QVERIFY(EventLoopWait::until([&] { return page->getAutoFocusHideCount() == 1; }, 5000));
    QVERIFY(!timer->isActive());

    // Camera positions.
    window.sendCoordinate({"1", "2"}, 3, QStringLiteral("C3"), false);
    // Two values are too few for a position, and C3 is not yet in the output's list, so nothing
    // may be sent.
    QVERIFY(toolLog.messages().isEmpty());
    window.dispatchState().outputs[1].virtualUniqueStringList = QStringList{"C3"};
    // With three values and C3 in the output's list the command goes out at once and the group
    // changes to state 3.
    window.sendCoordinate({"1", "2", "3"}, 3, QStringLiteral("C3"), false);
    QCOMPARE(toolLog.messages(), QStringList{"CMVX_SET_PTZ_Value/pC3/p1/p2/p3"});
    QCOMPARE(window.deviceListWidget()->getComboBoxItemState(3), 3);
    QCOMPARE(window.dispatchState().containerItemList[0].stableReadCount, 2);
    window.setUsbCameraIdListForTest({"C3"});
    // A value that can be told from the -1 expected after the call. The last argument is true this
    // time, which discards the remembered position and leads to a new reading.
    window.dispatchState().containerItemList[0].lastPan = 7;
    window.sendCoordinate({"4", "5", "6"}, 3, QStringLiteral("C3"), true);
    QCOMPARE(window.dispatchState().containerItemList[0].lastPan, -1);
    // The request for the current position is waited for in the event loop, as it need not have
    // been sent when sendCoordinate returns.
    QVERIFY(EventLoopWait::until(
        [&] { return toolLog.messages().contains(QStringLiteral("CMVX_GET_PTZ_Value/pC3/p3")); }, 5000));
}

void MainWindowSettingToolTest::adjustedCoordinate()
{
    MainWindow window;
    SettingToolLog toolLog;
    window.setDeviceListForTest({usbGroup(3)});
    window.initDeviceCalibration();
    const int sizeLogs = MicLogCapture::instance().count(QStringLiteral("sendAdjustedCoordinate() data size error"));
    // Four fields, one short of the five that are needed: the call is logged and has no other
    // effect.
    window.sendAdjustedCoordinate(QStringLiteral("C3/p3/p0/p10"));
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("sendAdjustedCoordinate() data size error")), sizeLogs + 1);
    // A reference, not a copy, so the changes below are made in the window's own state.
    ContainerItem &slot = window.dispatchState().containerItemList[0];
    slot.lastCoordinateList = QStringList{"0", "100", "50", "120"};
    window.sendAdjustedCoordinate(QStringLiteral("C3/p3/p0/p10/p1"));
    // The last stored entry goes from 120 to 110, and the other checks show that the new position
    // was also sent to the camera and drawn once.
    QCOMPARE(slot.lastCoordinateList.at(3), QStringLiteral("110"));
    const QStringList ptz = toolLog.starting(QStringLiteral("CMVX_SET_PTZ_Value/pC3/p"));
    QCOMPARE(ptz.size(), 1);
    QCOMPARE(ptz.first().split(QStringLiteral("/p")).size(), 5);
    QCOMPARE(window.pairPresetWidget()->getAutoFocusDrawCount(), 1);
    QCOMPARE(window.pairPresetWidget()->getLastAutoFocusPoint().value(2).toBool(), true);
    // Without a calibration nothing changes.
    Calibration *calibration = slot.calibration;
    // Repeats the same message without a calibration. The entry has to stay at 110 and not be
    // adjusted a second time.
    slot.calibration = nullptr;
    window.sendAdjustedCoordinate(QStringLiteral("C3/p3/p0/p10/p1"));
    QCOMPARE(slot.lastCoordinateList.at(3), QStringLiteral("110"));
    slot.calibration = calibration;
}

// Every text the tool sends lands as a paragraph in the device list's hidden
// text browser; a long run keeps only the last ones.
void MainWindowSettingToolTest::settingToolTextsAreBounded()
{
    FakeSettingToolServer server;
    QVERIFY(server.listen());
    MainWindow window;
    window.handleReopenSettingTool();
    // Sending makes sense only once the window has connected, as the server needs a client to
    // write to.
    QVERIFY(EventLoopWait::until([&] { return server.hasClient(); }, 5000));
    // Forty texts more than the browser keeps. They are numbered from 0, so texts 0 to 39 must be
    // gone and number 40 must be the first one left, whatever the limit is.
    const int sent = DeviceListWidget::kSettingToolTextBlocks + 40;
    for (int i = 0; i < sent; ++i)
        QVERIFY(server.send(QStringLiteral("CMVX_Unknown_Text/p%1").arg(i)));
    auto *browser = window.deviceListWidget()->findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
    QVERIFY(browser);
    const QString last = QStringLiteral("CMVX_Unknown_Text/p%1").arg(sent - 1);
    // The texts arrive in the order they were sent, so the last one in the browser means that the
    // earlier ones have been handled too.
    QVERIFY(EventLoopWait::until([&] { return browser->document()->lastBlock().text() == last; }, 5000));
    QCOMPARE(browser->document()->blockCount(), DeviceListWidget::kSettingToolTextBlocks);
    QCOMPARE(browser->document()->firstBlock().text(), QStringLiteral("CMVX_Unknown_Text/p40"));
}

// Creates the QApplication that the widgets need and runs the tests. The .moc file is included
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(MainWindowSettingToolTest)
#include "tst_mainwindow_settingtool.moc"
