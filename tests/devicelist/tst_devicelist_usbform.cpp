// The add-device form for USB cameras, offscreen: the camera list the main
// window fills, the order of a Link's checks, what Link sends, the reset
// after Link, the pairing notice after the window's outcome and a language
// change.
#include "TestEnvironment.h"
#include "devicelist/ConnectDeviceWidgetUsb.h"
#include "devicelist/SuccessfullyPairedDialog.h"
#include "widgets/ConnectTypeItem.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kRight = QStringLiteral("192.168.1.10");

// The main window's filling: emptied, the prompt again, one row a camera.
void setCameras(ConnectDeviceWidgetUsb &form, const QStringList &models)
{
    // Row 0 is the prompt, so model n of the list, counted from 1, lands on row n: VC-TR40 is on
    // row 3. Clearing also loses the selection, which is why it is set again at the end.
    form.clearCameraList();
    form.createItem(QStringLiteral("Select Camera"));
    for (const QString &model : models)
        form.createItem(model);
    form.setCurrentRow(0);
}

// Sends real key presses, so the form reacts as it would to a user. The old text is deleted first,
// because keyClicks() adds at the cursor; with empty text the field ends up blank.
void type(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Names the warnings in a fixed order, whichever appeared first: both give "camera,mic", none an
// empty string.
QString labels(const ConnectDeviceWidgetUsb &form)
{
    QStringList shown;
    if (!form.CameraIncorrectLabel->isHidden())
        shown << QStringLiteral("camera");
    if (!form.MicIpIncorrectLabel->isHidden())
        shown << QStringLiteral("mic");
    return shown.join(QLatin1Char(','));
}

// Follows the focus chain past widgets that do not take Tab. The chain is a ring, so the loop ends
// at the start widget when nothing else qualifies. It looks at the focus policy alone, so a
// disabled widget counts.
QWidget *nextTabStop(QWidget *from)
{
    QWidget *w = from->nextInFocusChain();
    while (w != from && !(w->focusPolicy() & Qt::TabFocus))
        w = w->nextInFocusChain();
    return w;
}

const QStringList kCameras = {QStringLiteral("VC-A71P"), QStringLiteral("VC-B30U"), QStringLiteral("VC-TR40")};

} // namespace

class TestUsbForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(TestEnvironment::isIsolated()); }

    void builtReady()
    {
        ConnectDeviceWidgetUsb form;
        QCOMPARE(form.size(), QSize(310, 408));
        QVERIFY(!form.LinkToolButton->isEnabled());
        QCOMPARE(labels(form), QString());
        QCOMPARE(form.cameraList()->count(), 1);
        QCOMPARE(form.cameraList()->currentRow(), 0);
        QCOMPARE(form.getCameraModelName(0), QStringLiteral("Select Camera"));
        QCOMPARE(form.getCameraModelName(1), QString());
        QCOMPARE(form.getCameraModelName(-1), QString());
        QCOMPARE(form.SelectCameraComboBox->getCurrentTypeString(), QStringLiteral("Select Camera"));
        // The combo box shows the list itself as its pop-up, so both work on the same rows.
        QCOMPARE(form.SelectCameraComboBox->view(), form.cameraList());
        QVERIFY(!form.MicChannelCombobox->isHidden());
        // The prompt plus 16 steps of 8: row n offers n * 8 channels, from 8 on row 1 to 128 on
        // row 16.
        QCOMPARE(form.MicChannelCombobox->count(), 17);
        QCOMPARE(form.MicChannelCombobox->itemText(0), QStringLiteral(" Select your MIC channels"));
        QCOMPARE(form.MicChannelCombobox->itemText(1), QStringLiteral(" 8 Channels (Default)"));
        QCOMPARE(form.MicChannelCombobox->itemText(16), QStringLiteral(" 128 Channels"));
        QCOMPARE(form.MicBrandCombobox->count(), 8);
        QCOMPARE(nextTabStop(form.MicIpLineEdit), form.DeviceNameLineEdit);
        // Found although the button is still disabled at this point, since nextTabStop() does not
        // ask for that.
        QCOMPARE(nextTabStop(form.DeviceNameLineEdit), form.LinkToolButton);
        QVERIFY(form.pairedDialog()->isHidden());
        QVERIFY(form.findChild<QWidget *>(QStringLiteral("MicIpLineEdit")));
        QVERIFY(form.findChild<QWidget *>(QStringLiteral("DeviceNameLineEdit")));
    }

    void cameraRows()
    {
        ConnectDeviceWidgetUsb form;
        setCameras(form, kCameras);
        QCOMPARE(form.cameraList()->count(), 4);
        QCOMPARE(form.getCameraModelName(3), QStringLiteral("VC-TR40"));
        auto *row = qobject_cast<ConnectTypeItem *>(form.cameraList()->itemWidget(form.cameraList()->item(2)));
        QVERIFY(row);
        QCOMPARE(row->getLabel(), QStringLiteral("VC-B30U"));
        // setCurrentRow() moves the list and the combo box together; the signal below tests the
        // opposite direction, from the combo box to the list.
        form.setCurrentRow(2);
        QCOMPARE(form.SelectCameraComboBox->getCurrentTypeString(), QStringLiteral("VC-B30U"));
        QCOMPARE(form.SelectCameraComboBox->currentIndex(), 2);
        // Picking in the pop-up moves the list's row.
        emit form.SelectCameraComboBox->activated(3);
        QCOMPARE(form.cameraList()->currentRow(), 3);
        QCOMPARE(form.SelectCameraComboBox->getCurrentTypeString(), QStringLiteral("VC-TR40"));
    }

    // The button asks for a MIC IP that is not empty and a name that is not just blanks. Whether
    // the address is valid is left to prepareStart(), so "1.2" still enables it.
    void linkEnabling_data()
    {
        QTest::addColumn<QString>("mic");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("both") << kRight << "Room" << true;
        QTest::newRow("no MIC IP") << "" << "Room" << false;
        QTest::newRow("name of blanks") << kRight << "   " << false;
        QTest::newRow("wrong MIC IP still enables") << "1.2" << "Room" << true;
    }

    void linkEnabling()
    {
        QFETCH(QString, mic);
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        ConnectDeviceWidgetUsb form;
        type(form.MicIpLineEdit, mic);
        type(form.DeviceNameLineEdit, name);
        // The camera selection does not take part.
        QCOMPARE(form.LinkToolButton->isEnabled(), enabled);
    }

    // A positive count is the channel number to be sent. 0 and -1 both mean that nothing is sent;
    // the test treats them alike, and -1 marks the refusal without a label.
    void link_data()
    {
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("channelRow");
        QTest::addColumn<QString>("mic");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("count");
        QTest::newRow("third row, prompt channels") << 2 << 0 << kRight << "Room 1" << "" << 8;
        QTest::newRow("row 8 sends 64") << 1 << 8 << kRight << "Room 1" << "" << 64;
        QTest::newRow("row 1 sends 8") << 1 << 1 << kRight << "Room 1" << "" << 8;
        QTest::newRow("row 16 sends 128") << 3 << 16 << kRight << "Room 1" << "" << 128;
        QTest::newRow("Select Camera, all else right") << 0 << 8 << kRight << "Room 1" << "camera" << 0;
        // The camera is checked first and ends the run of checks, so the wrong MIC IP gets no
        // label of its own.
        QTest::newRow("Select Camera, MIC wrong") << 0 << 8 << "300.1.1.1" << "Room 1" << "camera" << 0;
        QTest::newRow("no row at all") << -1 << 8 << kRight << "Room 1" << "camera" << 0;
        QTest::newRow("empty MIC IP") << 1 << 0 << "" << "Room 1" << "mic" << 0;
        QTest::newRow("empty name, no label") << 1 << 0 << kRight << "" << "" << -1;
        QTest::newRow("MIC 256") << 1 << 0 << "192.168.1.256" << "Room 1" << "mic" << 0;
        QTest::newRow("MIC leading zero") << 1 << 0 << "192.168.01.10" << "Room 1" << "mic" << 0;
    }

    void link()
    {
        QFETCH(int, camera);
        QFETCH(int, channelRow);
        QFETCH(QString, mic);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(int, count);
        ConnectDeviceWidgetUsb form;
        setCameras(form, kCameras);
        form.setCurrentRow(camera);
        form.MicChannelCombobox->setCurrentIndex(channelRow);
        form.MicBrandCombobox->setCurrentIndex(6);
        type(form.MicIpLineEdit, mic);
        type(form.DeviceNameLineEdit, name);
        QSignalSpy sent(&form, &ConnectDeviceWidgetUsb::updatePairPresetSig);
        // Called directly rather than through the button, so cases in which the button would be
        // disabled, such as an empty name, reach the checks too.
        form.prepareStart();
        QCOMPARE(labels(form), shown);
        const QString brand = form.MicBrandCombobox->itemData(6).toString();
        // A refused Link must leave the entries as they were, so that the user can correct the one
        // that is wrong.
        if (count <= 0) {
            QCOMPARE(sent.count(), 0);
            QCOMPARE(form.cameraList()->currentRow(), camera);
            QCOMPARE(form.MicChannelCombobox->currentIndex(), channelRow);
            QCOMPARE(form.MicIpLineEdit->text(), mic);
            QCOMPARE(form.DeviceNameLineEdit->text(), name);
            return;
        }
        QCOMPARE(sent.count(), 1);
        // Brand data, MIC IP, three empty strings, channel count, name, camera row. For "row 8
        // sends 64" the count is 64 and the camera 1. The row sent is the one picked, so it has to
        // be read before the reset to 0.
        QCOMPARE(sent.at(0), (QVariantList{brand, mic, QString(), QString(), QString(), count, name, camera}));
        // Camera and channel rows back on 0; brand, MIC IP and name stay.
        QCOMPARE(form.cameraList()->currentRow(), 0);
        QCOMPARE(form.SelectCameraComboBox->getCurrentTypeString(), QStringLiteral("Select Camera"));
        QCOMPARE(form.MicChannelCombobox->currentIndex(), 0);
        QCOMPARE(form.MicBrandCombobox->currentIndex(), 6);
        QCOMPARE(form.MicIpLineEdit->text(), mic);
        QCOMPARE(form.DeviceNameLineEdit->text(), name);
    }

    void cameraLabelStaysUntilAcceptedLink()
    {
        ConnectDeviceWidgetUsb form;
        setCameras(form, kCameras);
        type(form.MicIpLineEdit, QStringLiteral("1.2.3"));
        type(form.DeviceNameLineEdit, QStringLiteral("Room"));
        form.prepareStart();
        // MIC IP "1.2.3" is wrong as well, but the camera check stops the first attempt before it
        // gets there.
        QCOMPARE(labels(form), QStringLiteral("camera"));
        form.setCurrentRow(1);
        form.prepareStart();
        // A failed attempt adds its own warning and does not take back an earlier one, so the
        // camera label stays although a camera is now picked. The accepted Link below clears both.
        QCOMPARE(labels(form), QStringLiteral("camera,mic"));
        type(form.MicIpLineEdit, kRight);
        form.prepareStart();
        QCOMPARE(labels(form), QString());
    }

    // Here even the prompt row is gone, so the list has no current row; the form has to refuse
    // this like an unpicked camera.
    void emptyCameraList()
    {
        ConnectDeviceWidgetUsb form;
        form.clearCameraList();
        type(form.MicIpLineEdit, kRight);
        type(form.DeviceNameLineEdit, QStringLiteral("Room"));
        QSignalSpy sent(&form, &ConnectDeviceWidgetUsb::updatePairPresetSig);
        form.prepareStart();
        QCOMPARE(labels(form), QStringLiteral("camera"));
        QCOMPARE(sent.count(), 0);
        QCOMPARE(form.getCameraModelName(0), QString());
    }

    void outcome_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("notice");
        QTest::newRow("created") << 0 << true;
        QTest::newRow("not stored") << -1 << false;
        QTest::newRow("all groups used") << -2 << false;
    }

    void outcome()
    {
        QFETCH(int, result);
        QFETCH(bool, notice);
        ConnectDeviceWidgetUsb form;
        setCameras(form, kCameras);
        // An answer without a Link does nothing.
        form.handleCreateGroupResult(0);
        QVERIFY(form.pairedDialog()->isHidden());
        form.setCurrentRow(1);
        type(form.MicIpLineEdit, kRight);
        type(form.DeviceNameLineEdit, QStringLiteral("Room"));
        // handleCreateGroupResult() takes an answer up only after a Link, so a complete one is
        // sent first.
        form.prepareStart();
        form.handleCreateGroupResult(result);
        QCOMPARE(form.getLastCreateGroupResult(), result);
        QCOMPARE(form.pairedDialog()->isVisible(), notice);
        // The label is hidden exactly when the notice shows, so each result gives one of the two:
        // 0 the notice, -1 and -2 the label.
        QCOMPARE(form.LinkResultLabel->isHidden(), notice);
        QCOMPARE(form.DeviceNameLineEdit->text(), QStringLiteral("Room"));
        if (notice) {
            QSignalSpy tour(&form, &ConnectDeviceWidgetUsb::emitTourDialogShow);
            form.updateMainLayoutSign();
            QCOMPARE(tour.count(), 1);
        }
    }

    void languageChangeKeepsTheCamera()
    {
        ConnectDeviceWidgetUsb form;
        setCameras(form, kCameras);
        form.setCurrentRow(3);
        form.MicChannelCombobox->setCurrentIndex(4);
        type(form.MicIpLineEdit, kRight);
        type(form.DeviceNameLineEdit, QStringLiteral("Room"));
        form.updateString();
        QCOMPARE(form.MicIpLineEdit->text(), kRight);
        QCOMPARE(form.DeviceNameLineEdit->text(), QStringLiteral("Room"));
        QCOMPARE(form.cameraList()->currentRow(), 3);
        QCOMPARE(form.SelectCameraComboBox->getCurrentTypeString(), QStringLiteral("VC-TR40"));
        // The language change sets the channels back to the prompt, from row 4 to 0, while camera,
        // MIC IP and name stay. The Link that follows therefore sends 8 and not 32.
        QCOMPARE(form.MicChannelCombobox->currentIndex(), 0);
        QCOMPARE(form.getCameraModelName(0), QStringLiteral("Select Camera"));
        QSignalSpy sent(&form, &ConnectDeviceWidgetUsb::updatePairPresetSig);
        form.prepareStart();
        QCOMPARE(sent.count(), 1);
        // Arguments 7 and 5 are the camera row and the channel count, in the order checked in
        // link().
        QCOMPARE(sent.at(0).at(7).toInt(), 3);
        QCOMPARE(sent.at(0).at(5).toInt(), 8);
    }
};

QTEST_MAIN(TestUsbForm)
#include "tst_devicelist_usbform.moc"
