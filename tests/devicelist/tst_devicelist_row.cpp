// One device row (ComboboxItem): every camera state on network and USB rows,
// the microphone state, the switch, the frame and dividers, the layout and
// the names shown as typed.
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "devicelist/ComboboxItem.h"
#include "widgets/ClickableLabel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaEnum>
#include <QMovie>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

namespace {

const QString kCameraName = QStringLiteral("VC-A71P");
const QString kLinkName = QStringLiteral("Room <b>2</b>");
// A marker for the table of setCamStatus(): it is not compared itself but sends the check to the
// picture or text captured just before the call under test.
const QString kUnchanged = QStringLiteral("(unchanged)");

// A label without a pixmap gives a null image, so a missing picture fails as an ordinary mismatch
// instead of dereferencing null. Both helpers convert to ARGB32 because QImage treats images of
// different formats as unequal even when their pixels match.
QImage imageOf(const QPixmap *pixmap)
{
    return pixmap ? pixmap->toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
}

QImage resourceImage(const QString &resource)
{
    return QPixmap(resource).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Narrows the text match to lines logged by setCamStatus at MAJOR_MSG level, so the same words
// from another function or at another level do not count.
QStringList statusLines()
{
    QStringList lines;
    for (const MicLogCapture::Line &line : MicLogCapture::instance().matching(QStringLiteral("=> setCamStatus"))) {
        if (line.function == QLatin1String("setCamStatus") && line.level == TraceHub::MAJOR_MSG)
            lines.append(line.text);
    }
    return lines;
}

} // namespace

// Tests build their row on the stack, so no widget state passes from one to the next; the captured
// log outlives them and is emptied by init(). A function ending in _data fills the table for the
// test of the same name, which Qt Test then runs once per table row.
class TestDeviceListRow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        MicLogCapture::instance();
    }
    // Qt Test calls this before each table row as well as before each plain test, so statusLines()
    // sees nothing logged by an earlier case.
    void init() { MicLogCapture::instance().clear(); }

    void newRowReportsItsStartValues()
    {
        ComboboxItem row;
        QCOMPARE(row.getCamStatus(), 0);
        QCOMPARE(row.getMicStatus(), 0);
        QCOMPARE(row.getCamDeviceID(), -1);
        QCOMPARE(row.getChNum(), 8);
        QCOMPARE(row.getConnectType(), -1);
        QCOMPARE(row.getLinkEnabled(), false);
        QCOMPARE(row.getDeviceTbCamDid(), 0);
        QCOMPARE(row.getPrioritization(), 0);
        // isHidden() reports an explicit hide and works on a row that was never shown, where
        // isVisible() would be false for every child.
        QVERIFY(row.actionButtonLabel()->isHidden());
        QVERIFY(row.selectFrameLabel()->isHidden());
        QVERIFY(!row.divider1Label()->isHidden());
        QVERIFY(row.divider2Label()->isHidden());
        QVERIFY(!row.getPriorityIndicatorVisibility());
        QCOMPARE(imageOf(row.switchLabel()->pixmap()), resourceImage(ComboboxItem::SWITCH_ON_RESOURCE));
        QCOMPARE(row.cameraIconResource(), QString());
    }

    void enumerationsNameTheirValues()
    {
        const QMetaEnum camera = QMetaEnum::fromType<ComboboxItem::CameraConnectState>();
        QCOMPARE(QByteArray(camera.valueToKey(6)), QByteArray("CAMERA_BANDWIDTH_NOT_ENOUGH"));
        QCOMPARE(QByteArray(camera.valueToKey(52)), QByteArray("CAMERA_ONAIR_TB"));
        QCOMPARE(camera.valueToKey(7), nullptr);
        const QMetaEnum mic = QMetaEnum::fromType<ComboboxItem::MicConnectState>();
        QCOMPARE(QByteArray(mic.valueToKey(2)), QByteArray("MIC_NG"));
    }

    // Type 0 is a network row and type 1 a USB row. An empty word means that the call must log no
    // status line. States 3 to 6 change the picture on USB rows only, while 50 to 52 leave picture
    // and text alone on both, though the state itself is stored in every case.
    void setCamStatus_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("connectType");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("word");

        const QString err = QStringLiteral("ACC/PW Error");
        QTest::newRow("0 ip") << 0 << 0 << ComboboxItem::IP_OFFLINE_RESOURCE << kCameraName << "OFFLINE";
        QTest::newRow("0 usb") << 0 << 1 << ComboboxItem::USB_OFFLINE_RESOURCE << kCameraName << "OFFLINE";
        QTest::newRow("1 ip") << 1 << 0 << ComboboxItem::IP_ONLINE_RESOURCE << kCameraName << "ONLINE";
        QTest::newRow("1 usb") << 1 << 1 << ComboboxItem::USB_ONLINE_RESOURCE << kCameraName << "ONLINE";
        QTest::newRow("2 ip") << 2 << 0 << ComboboxItem::IP_FAILEDLOGIN_RESOURCE << err << "";
        QTest::newRow("2 usb") << 2 << 1 << ComboboxItem::USB_FAILEDLOGIN_RESOURCE << err << "";
        QTest::newRow("3 ip") << 3 << 0 << kUnchanged << kUnchanged << "";
        // The animation replaces the picture but not the text, so the label still reads "ACC/PW
        // Error" from the preparation in setCamStatus().
        QTest::newRow("3 usb") << 3 << 1 << ComboboxItem::USB_VIRTUAL_RESOURCE << kUnchanged << "ONAIR";
        QTest::newRow("4 ip") << 4 << 0 << kUnchanged << kUnchanged << "";
        QTest::newRow("4 usb") << 4 << 1 << ComboboxItem::USB_ONLINE_RESOURCE << kCameraName << "VIRTUAL";
        QTest::newRow("5 ip") << 5 << 0 << kUnchanged << kUnchanged << "";
        QTest::newRow("5 usb") << 5 << 1 << ComboboxItem::USB_FAILEDLOGIN_RESOURCE << "Device is occupied" << "";
        QTest::newRow("6 ip") << 6 << 0 << kUnchanged << kUnchanged << "";
        QTest::newRow("6 usb") << 6 << 1 << ComboboxItem::USB_FAILEDLOGIN_RESOURCE << "Resourse Short" << "";
        for (int state : {50, 51, 52}) {
            for (int type : {0, 1})
                QTest::addRow("%d type %d", state, type) << state << type << kUnchanged << kUnchanged << "";
        }
    }

    void setCamStatus()
    {
        QFETCH(int, state);
        QFETCH(int, connectType);
        QFETCH(QString, icon);
        QFETCH(QString, label);
        QFETCH(QString, word);

        ComboboxItem row;
        row.setCamDeviceID(7);
        row.setLinkName(kLinkName);
        row.setCamName(QStringLiteral("Before"));
        row.setCamName(kCameraName);
        // A distinct starting picture, so "unchanged" can be seen.
        row.setCamStatus(2, connectType, QStringLiteral("start"));
        // Taken after state 2, so the unchanged text is "ACC/PW Error" and not the camera name:
        // row "3 ip" fails if state 3 writes the name back.
        const QImage before = imageOf(row.cameraStatusLabel()->pixmap());
        const QString beforeLabel = row.cameraNameLabel()->text();
        MicLogCapture::instance().clear();

        row.setCamStatus(state, connectType, QStringLiteral("test reason"));

        QCOMPARE(row.getCamStatus(), state);
        if (icon == kUnchanged) {
            QCOMPARE(imageOf(row.cameraStatusLabel()->pixmap()), before);
            QCOMPARE(row.cameraStatusLabel()->movie(), nullptr);
        } else if (icon == ComboboxItem::USB_VIRTUAL_RESOURCE) {
            // A label playing a movie has no pixmap set, and the frames change with time, so the
            // movie and its running state are checked instead of a picture.
            QCOMPARE(row.cameraStatusLabel()->movie(), row.virtualMovie());
            QCOMPARE(row.virtualMovie()->state(), QMovie::Running);
            QCOMPARE(row.cameraIconResource(), icon);
        } else {
            QCOMPARE(row.cameraIconResource(), icon);
            QCOMPARE(imageOf(row.cameraStatusLabel()->pixmap()), resourceImage(icon));
        }
        QCOMPARE(row.cameraNameLabel()->text(), label == kUnchanged ? beforeLabel : label);
        // Status texts go to the label only; the stored name must survive them, since going online
        // shows it again.
        QCOMPARE(row.getCamName(), kCameraName);

        const QStringList lines = statusLines();
        if (word.isEmpty()) {
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
        } else {
            // Comparing whole lists also demands exactly one line. For row "4 usb" it starts "=>
            // setCamStatus VIRTUAL .. deviceId=7"; deviceName carries the link name, not the
            // camera name.
            QCOMPARE(lines,
                     QStringList(QStringLiteral("=> setCamStatus %1 .. deviceId=7, deviceName=Room <b>2</b>, "
                                                "reason=test reason")
                                     .arg(word)));
        }
    }

    void pixmapReplacesTheAnimation()
    {
        ComboboxItem row;
        row.setCamStatus(3, 1, QStringLiteral("on air"));
        QCOMPARE(row.virtualMovie()->state(), QMovie::Running);
        row.setCamStatus(0, 1, QStringLiteral("off"));
        // A QMovie taken off its label keeps running by itself, so the row has to stop it;
        // checking the label's movie alone would not show that.
        QCOMPARE(row.virtualMovie()->state(), QMovie::NotRunning);
        QCOMPARE(row.cameraStatusLabel()->movie(), nullptr);
        QCOMPARE(imageOf(row.cameraStatusLabel()->pixmap()), resourceImage(ComboboxItem::USB_OFFLINE_RESOURCE));
    }

    void onlineAgainShowsTheCameraName_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("short of resources") << 6;
        QTest::newRow("occupied") << 5;
        QTest::newRow("log-in failed") << 2;
    }

    void onlineAgainShowsTheCameraName()
    {
        QFETCH(int, state);
        ComboboxItem row;
        row.setCamName(kCameraName);
        row.setCamStatus(state, 1, QString());
        // Makes sure the status text really took the name's place; otherwise the last checks would
        // pass without anything having been restored.
        QVERIFY(row.cameraNameLabel()->text() != kCameraName);
        row.setCamStatus(1, 1, QString());
        QCOMPARE(row.cameraNameLabel()->text(), kCameraName);
        QCOMPARE(row.getCamName(), kCameraName);
    }

    void otherNameReplacesTheStoredNameWhileAStatusShows()
    {
        ComboboxItem row;
        row.setCamName(kCameraName);
        row.setCamStatus(2, 0, QString());
        row.setCamName(QStringLiteral("VC-B30U"));
        QCOMPARE(row.getCamName(), QStringLiteral("VC-B30U"));
        QCOMPARE(row.cameraNameLabel()->text(), QStringLiteral("VC-B30U"));
    }

    void statusTextsFollowTheLanguage()
    {
        QTranslator translator;
        QVERIFY(translator.load(TestEnvironment::binaryFolder() + QStringLiteral("/Language/Camvox_zh_TW.qm")));
        QCoreApplication::installTranslator(&translator);
        ComboboxItem row;
        row.setCamName(kCameraName);
        row.setCamStatus(2, 0, QString());
        // Copied while the translator is installed, so the comparison is with the wording of that
        // moment, whatever its removal does to the label.
        const QString shown = row.cameraNameLabel()->text();
        row.setCamStatus(1, 0, QString());
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(shown, QString::fromUtf8("\xE5\xB8\xB3\xE8\x99\x9F/\xE5\xAF\x86\xE7\xA2\xBC\xE9\x8C\xAF\xE8\xAA\xA4"));
        QCOMPARE(row.cameraNameLabel()->text(), kCameraName);
    }

    void setMicStatus_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("icon");
        QTest::newRow("offline") << 0 << ComboboxItem::OFFLINE_RESOURCE;
        QTest::newRow("online") << 1 << ComboboxItem::ONLINE_RESOURCE;
        QTest::newRow("refused") << 2 << ComboboxItem::NG_RESOURCE;
        // A number outside the three known states is stored, yet the icon stays the one from
        // before, here the online icon that the test sets first.
        QTest::newRow("7 keeps the icon") << 7 << ComboboxItem::ONLINE_RESOURCE;
    }

    void setMicStatus()
    {
        QFETCH(int, state);
        QFETCH(QString, icon);
        ComboboxItem row;
        row.setMicStatus(1);
        row.setMicStatus(state);
        QCOMPARE(row.getMicStatus(), state);
        QCOMPARE(row.micIconResource(), icon);
        QCOMPARE(imageOf(row.micStatusLabel()->pixmap()), resourceImage(icon));
    }

    // The switch acts on the press alone: the press turns false into true with one signal, the
    // release adds none, and the next press turns it back with the second. A reaction to the
    // release too would undo each click.
    void switchFlipsOnThePress()
    {
        ComboboxItem row;
        row.setLinkEnabled(false);
        QSignalSpy toggled(&row, qOverload<ComboboxItem *>(&ComboboxItem::toggleRecordClicked));
        QTest::mousePress(row.switchLabel(), Qt::LeftButton);
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled.at(0).at(0).value<ComboboxItem *>(), &row);
        QVERIFY(row.getLinkEnabled());
        QCOMPARE(imageOf(row.switchLabel()->pixmap()), resourceImage(ComboboxItem::SWITCH_ON_RESOURCE));
        QVERIFY(row.styleSheet().contains(QStringLiteral("font: 14px")));
        QTest::mouseRelease(row.switchLabel(), Qt::LeftButton);
        QCOMPARE(toggled.count(), 1);
        QTest::mousePress(row.switchLabel(), Qt::LeftButton);
        QCOMPARE(toggled.count(), 2);
        QVERIFY(!row.getLinkEnabled());
        QCOMPARE(imageOf(row.switchLabel()->pixmap()), resourceImage(ComboboxItem::SWITCH_OFF_RESOURCE));
    }

    void actionButtonReportsTheRow()
    {
        ComboboxItem row;
        row.setActionButtonVisibility(true);
        QSignalSpy clicked(&row, &ComboboxItem::emitActionButtonClicked);
        QTest::mousePress(row.actionButtonLabel(), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).value<ComboboxItem *>(), &row);
    }

    void selectFrameAndDividers_data()
    {
        QTest::addColumn<bool>("secondShown");
        QTest::newRow("second divider shown") << true;
        QTest::newRow("second divider hidden") << false;
    }

    void selectFrameAndDividers()
    {
        QFETCH(bool, secondShown);
        ComboboxItem row;
        row.setDivider2Visibility(secondShown);
        row.setSelectFrameVisibility(true);
        QVERIFY(!row.selectFrameLabel()->isHidden());
        QVERIFY(row.divider1Label()->isHidden());
        QVERIFY(row.divider2Label()->isHidden());
        row.setSelectFrameVisibility(false);
        QVERIFY(row.selectFrameLabel()->isHidden());
        QVERIFY(!row.divider1Label()->isHidden());
        // Hiding the frame brings back the first divider only. Even with secondShown true the
        // second stays hidden, so a caller that wants it must call setDivider2Visibility() again
        // afterwards.
        QVERIFY(row.divider2Label()->isHidden());
        // Hiding the frame leaves the second divider as it is.
        row.setDivider2Visibility(secondShown);
        row.setSelectFrameVisibility(false);
        QCOMPARE(row.divider2Label()->isHidden(), !secondShown);
    }

    void priorityMarkKeepsItsPlace()
    {
        ComboboxItem row;
        row.setLinkName(kLinkName);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        // Read after the window is exposed, because the layout gives the children their final
        // places when the row is shown.
        const int hiddenX = row.switchLabel()->x();
        row.setPriorityIndicatorVisibility(true);
        QVERIFY(row.getPriorityIndicatorVisibility());
        // A visibility change only posts a layout request; without handling it here the old
        // position would be read and the check would prove nothing.
        QCoreApplication::processEvents();
        QCOMPARE(row.switchLabel()->x(), hiddenX);
        row.setPriorityIndicatorVisibility(false);
        QVERIFY(!row.getPriorityIndicatorVisibility());
    }

    void layoutKeepsItsWidthsAndSpacings()
    {
        ComboboxItem row;
        row.setLinkName(kLinkName);
        row.setCamName(kCameraName);
        row.setMicName(QStringLiteral("MIC"));
        row.setCamStatus(1, 0, QString());
        row.setMicStatus(1);
        row.setActionButtonVisibility(true);
        row.setTextColor(true);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));

        QCOMPARE(row.width(), 290);
        QLabel *link = row.linkNameLabelWidget();
        QCOMPARE(link->text(), kLinkName);
        QCOMPARE(link->width(), 166);
        QCOMPARE(row.cameraNameLabel()->width(), 124);
        QCOMPARE(row.switchLabel()->size(), QSize(28, 20));
        QCOMPARE(row.actionButtonLabel()->size(), QSize(20, 20));
        QCOMPARE(row.priorityIndicatorLabel()->size(), QSize(17, 17));
        // Left column 7 + 17 + 5, then 5 before each line's first widget.
        QCOMPARE(link->x(), 34);
        QCOMPARE(row.cameraStatusLabel()->x(), 34);
        QCOMPARE(row.actionButtonLabel()->x(), 34 + 166 + 25);
        // right() is the last pixel inside, x + width - 1, so 1 is added to get the edge: 277 for
        // a 290 wide row, which puts the 28 wide switch at x 249.
        QCOMPARE(row.switchLabel()->geometry().right() + 1, 290 - 13);
        QCOMPARE(row.cameraNameLabel()->x(),
                 row.cameraStatusLabel()->geometry().right() + 1 + 5);
        QCOMPARE(row.divider2Label()->y(), row.height() - 10);
        QCOMPARE(row.selectFrameLabel()->pos(), QPoint(0, 0));
    }

    void namesAreShownAsTyped()
    {
        ComboboxItem row;
        row.setLinkName(kLinkName);
        row.setCamName(QStringLiteral("R&lt;D <i>cam</i>"));
        QLabel *link = row.linkNameLabelWidget();
        // Plain text has to be set expressly: QLabel's default, AutoText, would take the tags in
        // these names as markup and show them as formatting.
        QCOMPARE(link->textFormat(), Qt::PlainText);
        QCOMPARE(row.cameraNameLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(row.getLinkName(), kLinkName);
    }
};

// Builds the application object the widgets need and runs the private slots. The moc file is
// included below because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestDeviceListRow)
#include "tst_devicelist_row.moc"
