// The two edit-device dialogs, offscreen: filled as the device list fills
// them, typed into, saved, cancelled and closed. The IP dialog's checks in
// their order, the stored count and brand, Save enabling across openings;
// the USB dialog's camera preselection and its camera and address checks.
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "devicelist/DeviceEditDialogIp.h"
#include "devicelist/DeviceEditDialogUsb.h"

#include <QWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// Differs from both addresses in Group, so a field that still holds the filled-in value cannot
// pass for a retyped one.
const QString kRight = QStringLiteral("192.168.1.10");

// The defaults describe a group that the IP dialog accepts as it stands, so a test changes only
// the value it is about. The channel count is text because the dialog's setter looks it up as
// text.
struct Group {
    QString cameraIp = QStringLiteral("192.168.1.20");
    QString micIp = QStringLiteral("192.168.1.30");
    QString name = QStringLiteral("Room 1");
    QString chNum = QStringLiteral("8");
    QString brand = QStringLiteral("Shure");
    QString account = QStringLiteral("admin");
    QString password = QStringLiteral("secret");
    QString uniqueId;
};

// The device list's Edit action on an IP group.
void fill(DeviceEditDialogIp &dialog, const Group &g, int row = 0)
{
    dialog.updateString();
    // These setText() calls are not user edits, so filling the dialog leaves Save as it was.
    // ipSaveEnabling() relies on this when it opens the same dialog twice.
    dialog.CameraIpLineEdit->setText(g.cameraIp);
    dialog.MicIpLineEdit->setText(g.micIp);
    dialog.DeviceNameLineEdit->setText(g.name);
    dialog.setMicChannelComboboxIndex(g.chNum);
    dialog.setMicBrandComboboxIndex(g.brand);
    dialog.CameraAccountLineEdit->setText(g.account);
    dialog.CameraPasswordLineEdit->setText(g.password);
    // The row is not used by the dialog's checks; it comes back as the first argument of
    // emitSaveEdit, which tells the receiver which group to change.
    dialog.setEditIndex(row);
    dialog.buttonHoverEvent();
    dialog.show();
}

// The main window's camera rows, then the device list's Edit action.
void setCameras(DeviceEditDialogUsb &dialog, const QStringList &models)
{
    // The prompt takes row 0 and so moves the camera with list index i to row i + 1. Adding the
    // first item to an emptied combo box also makes it the current one, so the list starts on the
    // prompt.
    dialog.SelectCameraComboBox->clear();
    dialog.SelectCameraComboBox->addItem(QStringLiteral("Select Camera"));
    for (const QString &model : models)
        dialog.SelectCameraComboBox->addItem(model);
}

void fill(DeviceEditDialogUsb &dialog, const Group &g, const QStringList &cameraIds, int row = 0)
{
    // Has to come first: in the USB dialog updateString() empties the MIC address and puts the
    // camera and channel boxes back on row 0. Called after the setters below, it would wipe what
    // they had filled in.
    dialog.updateString();
    dialog.MicIpLineEdit->setText(g.micIp);
    dialog.DeviceNameLineEdit->setText(g.name);
    dialog.setMicChannelComboboxIndex(g.chNum);
    dialog.setMicBrandComboboxIndex(g.brand);
    for (int i = 0; i < cameraIds.size(); ++i) {
        // With ids id-a and id-b, a group holding id-b matches at i = 1 and selects row 2. Without
        // a match the box stays on the prompt where updateString() left it, and Save then asks for
        // a camera.
        if (cameraIds.at(i) == g.uniqueId)
            dialog.SelectCameraComboBox->setCurrentIndex(i + 1);
    }
    dialog.setEditIndex(row);
    dialog.buttonHoverEvent();
    dialog.show();
}

// Key events count as user edits and so drive the Save button, unlike the setText() calls in
// fill(). Delete does the emptying, because keyClicks() with an empty text sends nothing.
void retype(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// isHidden() reads the label's own flag and not whether it can be seen, so the result stays
// meaningful after the dialog itself has been hidden. A label left on by a refused Save would
// still be reported then.
QString labels(const DeviceEditDialogIp &d)
{
    QStringList shown;
    if (!d.CameraIpIncorrectLabel->isHidden())
        shown << QStringLiteral("camera");
    if (!d.MicIpIncorrectLabel->isHidden())
        shown << QStringLiteral("mic");
    if (!d.CameraAccountIncorrectLabel->isHidden())
        shown << QStringLiteral("account");
    if (!d.CameraPasswordIncorrectLabel->isHidden())
        shown << QStringLiteral("password");
    return shown.join(QLatin1Char(','));
}

// Here "camera" stands for the camera selection and not for an address: this dialog picks its
// camera from a list.
QString labels(const DeviceEditDialogUsb &d)
{
    QStringList shown;
    if (!d.CameraIncorrectLabel->isHidden())
        shown << QStringLiteral("camera");
    if (!d.MicIpIncorrectLabel->isHidden())
        shown << QStringLiteral("mic");
    return shown.join(QLatin1Char(','));
}

QWidget *nextTabStop(QWidget *from)
{
    QWidget *w = from->nextInFocusChain();
    // Passes over widgets that Tab does not stop at, such as labels and containers, and returns
    // the starting widget if the whole circle offers nothing else.
    while (w != from && !(w->focusPolicy() & Qt::TabFocus))
        w = w->nextInFocusChain();
    return w;
}

// The window's close button: a close event reaches the shown dialog.
template <class Dialog>
void closeByTheWindow(Dialog &dialog)
{
    // One template serves both dialogs because their signals share the names emitClose and
    // emitSaveEdit. A failing QVERIFY in here returns from this helper only, so the calling test
    // goes on with its next dialog.
    QSignalSpy closed(&dialog, &Dialog::emitClose);
    QSignalSpy saved(&dialog, &Dialog::emitSaveEdit);
    // windowHandle() is null until the native window exists, so the dialog must have been shown
    // before the line below can use it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The window system's close, as its close button sends it.
    QVERIFY(dialog.windowHandle()->close());
    QVERIFY(dialog.isHidden());
    // Closing by the window must report exactly one emitClose, as a successful Save does, but
    // without any emitSaveEdit before it.
    QCOMPARE(closed.count(), 1);
    QCOMPARE(saved.count(), 0);
}

} // namespace

class TestEditDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        // The capture is first touched before any dialog exists.
        MicLogCapture::instance();
    }
    // Qt Test calls this before each data row too, so storedValues() can expect exactly one log
    // line although earlier rows filled dialogs as well.
    void init() { MicLogCapture::instance().clear(); }

    void ipBuilt()
    {
        DeviceEditDialogIp dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Brena Camvox"));
        QCOMPARE(dialog.size(), QSize(400, 467));
        // Equal minimum and maximum make the height fixed.
        QCOMPARE(dialog.minimumHeight(), 467);
        QCOMPARE(dialog.maximumHeight(), 467);
        QVERIFY(dialog.isModal());
        // The channel box is hidden in this dialog but still filled and enabled, because it holds
        // the group's stored count: fill() selects a row in it and Save reads the count back for
        // the signal.
        QVERIFY(dialog.MicChannelCombobox->isHidden());
        QCOMPARE(dialog.MicChannelCombobox->count(), 17);
        QCOMPARE(dialog.MicChannelCombobox->styleSheet(), dialog.channelBoxStyleSheet());
        QVERIFY(dialog.channelBoxStyleSheet().contains(QStringLiteral("arrow1_normal.png")));
        QVERIFY(dialog.MicChannelCombobox->isEnabled());
        QCOMPARE(dialog.DeviceNameWidget->y(), 335);
        // Cancel ends at 61 + 135 = 196 and Save starts at 204, a gap of 8. Save ends at 339,
        // which leaves the same 61 pixels on the right of the 400 pixel dialog as on the left.
        QCOMPARE(dialog.SaveButton->geometry(), QRect(204, 395, 135, 34));
        QCOMPARE(dialog.CancelButton->geometry(), QRect(61, 395, 135, 34));
        // Save starts enabled over empty fields, unlike Link in the add-device form, and changes
        // only with a user edit.
        QVERIFY(dialog.SaveButton->isEnabled());
        QCOMPARE(labels(dialog), QString());
        QCOMPARE(dialog.MicBrandCombobox->count(), 8);
        QCOMPARE(dialog.MicBrandCombobox->currentData().toString(), QStringLiteral("AudioTechnica"));
        QCOMPARE(dialog.CameraPasswordLineEdit->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.DeviceNameLineEdit->maxLength(), 20);
        QCOMPARE(dialog.getEditIndex(), 0);
        QCOMPARE(nextTabStop(dialog.CameraIpLineEdit), dialog.CameraAccountLineEdit);
        QCOMPARE(nextTabStop(dialog.CameraAccountLineEdit), dialog.CameraPasswordLineEdit);
        QCOMPARE(nextTabStop(dialog.CameraPasswordLineEdit), dialog.MicIpLineEdit);
        QCOMPARE(nextTabStop(dialog.MicIpLineEdit), dialog.DeviceNameLineEdit);
        QCOMPARE(nextTabStop(dialog.DeviceNameLineEdit), dialog.CancelButton);
        QCOMPARE(nextTabStop(dialog.CancelButton), dialog.SaveButton);
    }

    // The checks run in two stages. The first looks at the number of parts in both addresses and
    // at account and password, and shows every label that applies. The second looks at the values
    // of the address parts and is reached only when the first found nothing.
    void ipChecks_data()
    {
        QTest::addColumn<QString>("camera");
        QTest::addColumn<QString>("mic");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("shown");
        QTest::newRow("right") << kRight << kRight << "admin" << "pw" << "";
        // The 300 in the MIC address belongs to the second stage. The blank in "ad min" has
        // already ended the first, so only the account label shows.
        QTest::newRow("blank in account, MIC part not looked at")
            << kRight << "300.1.1.1" << "ad min" << "pw" << "account";
        QTest::newRow("blank in password, MIC part not looked at")
            << kRight << "300.1.1.1" << "admin" << "p w" << "password";
        // A blank is refused at any position in the password, not trimmed away.
        QTest::newRow("leading blank in password") << kRight << kRight << "admin" << " pw" << "password";
        QTest::newRow("empty account and password") << kRight << kRight << "" << "" << "account,password";
        QTest::newRow("three-part MIC with account refused") << kRight << "192.168.1" << "a b" << "pw" << "mic,account";
        QTest::newRow("three-part camera") << "192.168.1" << kRight << "admin" << "pw" << "camera";
        // Each address has four parts, so the second stage runs and flags both: 01 for its leading
        // zero and 256 for exceeding 255.
        QTest::newRow("two wrong parts") << "192.168.01.10" << "192.168.1.256" << "admin" << "pw" << "camera,mic";
        QTest::newRow("camera leading zero") << "192.168.01.10" << kRight << "admin" << "pw" << "camera";
        QTest::newRow("camera 256") << "192.168.1.256" << kRight << "admin" << "pw" << "camera";
        QTest::newRow("MIC 300") << kRight << "300.1.1.1" << "admin" << "pw" << "mic";
        QTest::newRow("MIC trailing dot") << kRight << "1.2.3." << "admin" << "pw" << "mic";
        QTest::newRow("zeros") << "0.0.0.0" << "255.255.255.255" << "admin" << "pw" << "";
    }

    void ipChecks()
    {
        QFETCH(QString, camera);
        QFETCH(QString, mic);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, shown);
        DeviceEditDialogIp dialog;
        Group g;
        g.chNum = QStringLiteral("24");
        // Row 5 and count 24 differ from the defaults, so they can appear in the signal only if
        // the dialog carried them through.
        fill(dialog, g, 5);
        retype(dialog.CameraIpLineEdit, camera);
        retype(dialog.MicIpLineEdit, mic);
        dialog.CameraAccountLineEdit->setText(account);
        dialog.CameraPasswordLineEdit->setText(password);
        QSignalSpy saved(&dialog, &DeviceEditDialogIp::emitSaveEdit);
        QSignalSpy closed(&dialog, &DeviceEditDialogIp::emitClose);
        // What the receiver reads while it handles the signal.
        QStringList read;
        // The signal has no addresses, name or credentials in it, so its receiver must take them
        // from the fields. The direct connection runs inside the emit and proves that the fields
        // are intact and the dialog still open at that moment.
        connect(&dialog, &DeviceEditDialogIp::emitSaveEdit, &dialog, [&] {
            read = QStringList{dialog.CameraIpLineEdit->text(), dialog.MicIpLineEdit->text(),
                               dialog.DeviceNameLineEdit->text(), dialog.CameraAccountLineEdit->text(),
                               dialog.CameraPasswordLineEdit->text()};
            QVERIFY(dialog.isVisible());
        });
        // The slot is called directly, so the checks run whatever state the Save button is in.
        dialog.on_SaveButton_clicked();
        QCOMPARE(labels(dialog), shown);
        if (shown.isEmpty()) {
            QCOMPARE(saved.count(), 1);
            // The arguments are the edited row, true for the IP dialog (the USB dialog sends
            // false), the channel count as a number and the brand key.
            QCOMPARE(saved.at(0), (QVariantList{5, true, 24, QStringLiteral("Shure")}));
            QCOMPARE(read, (QStringList{camera, mic, g.name, account, password}));
            QVERIFY(dialog.isHidden());
            QCOMPARE(closed.count(), 1);
            return;
        }
        QCOMPARE(saved.count(), 0);
        QCOMPARE(closed.count(), 0);
        QVERIFY(dialog.isVisible());
        // A refused Save keeps the dialog open with the input as typed, so the user can correct
        // the one wrong field.
        QCOMPARE(dialog.CameraIpLineEdit->text(), camera);
        QCOMPARE(dialog.MicIpLineEdit->text(), mic);
        QCOMPARE(dialog.CameraAccountLineEdit->text(), account);
        QCOMPARE(dialog.CameraPasswordLineEdit->text(), password);
        QCOMPARE(dialog.DeviceNameLineEdit->text(), g.name);
        // Closing hides the labels again.
        dialog.close();
        QCOMPARE(labels(dialog), QString());
    }

    // Row n of the channel box stands for 8 * n channels, so 24 is row 3 and 128 is row 16. Row 0
    // is the prompt and saves as 8. Stored brands match without regard to case or to extra words,
    // and an unknown one falls back to the first brand.
    void storedValues_data()
    {
        QTest::addColumn<QString>("chNum");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<int>("channelRow");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("key");
        QTest::newRow("24, Sennheiser TCCM") << "24" << "Sennheiser TCCM" << 3 << 24 << "Sennheiser";
        QTest::newRow("empty, shure") << "" << "shure" << 0 << 8 << "Shure";
        QTest::newRow("8, empty brand") << "8" << "" << 1 << 8 << "AudioTechnica";
        QTest::newRow("128, Yamaha") << "128" << "Yamaha" << 16 << 128 << "Yamaha";
        QTest::newRow("unknown count and brand") << "six" << "Acme" << 0 << 8 << "AudioTechnica";
        // The lookup takes the first row whose text contains the stored one. The rows run 8, 16,
        // 24 and so on, and the first with a 7 in it is 72, in row 9. The stored 7 is therefore
        // saved as 72.
        QTest::newRow("first row containing the text") << "7" << "BIAMP tesira" << 9 << 72 << "Biamp";
    }

    void storedValues()
    {
        QFETCH(QString, chNum);
        QFETCH(QString, brand);
        QFETCH(int, channelRow);
        QFETCH(int, count);
        QFETCH(QString, key);
        Group g;
        g.chNum = chNum;
        g.brand = brand;
        {
            DeviceEditDialogIp dialog;
            fill(dialog, g, 2);
            QCOMPARE(dialog.MicChannelCombobox->currentIndex(), channelRow);
            QCOMPARE(dialog.MicBrandCombobox->currentData().toString(), key);
            const QString line = QStringLiteral("DeviceEditDialogIp setMicBrandComboboxIndex .. micBrand=") + brand;
            const auto lines = MicLogCapture::instance().matching(line);
            // fill() sets the brand once, so a second line would mean that the dialog sets it
            // again by itself.
            QCOMPARE(lines.size(), 1);
            QCOMPARE(lines.at(0).level, 4);
            QCOMPARE(lines.at(0).function, QStringLiteral("setMicBrandComboboxIndex"));
            QSignalSpy saved(&dialog, &DeviceEditDialogIp::emitSaveEdit);
            QTest::mouseClick(dialog.SaveButton, Qt::LeftButton);
            QCOMPARE(saved.count(), 1);
            // Saving without touching anything still rewrites the group: the signal carries the
            // count and key of the selected rows, not the stored texts. "Sennheiser TCCM" goes out
            // as Sennheiser.
            QCOMPARE(saved.at(0), (QVariantList{2, true, count, key}));
        }
        {
            DeviceEditDialogUsb dialog;
            // The USB dialog needs a selected camera before it saves, so the same values are tried
            // with one camera that matches the group's id.
            setCameras(dialog, {QStringLiteral("VC-A71P")});
            g.uniqueId = QStringLiteral("cam-1");
            fill(dialog, g, {QStringLiteral("cam-1")}, 3);
            QCOMPARE(dialog.MicChannelCombobox->currentIndex(), channelRow);
            QCOMPARE(MicLogCapture::instance()
                         .matching(QStringLiteral("DeviceEditDialogUsb setMicBrandComboboxIndex .. micBrand=") + brand)
                         .size(),
                     1);
            QSignalSpy saved(&dialog, &DeviceEditDialogUsb::emitSaveEdit);
            dialog.on_SaveButton_clicked();
            QCOMPARE(saved.count(), 1);
            QCOMPARE(saved.at(0), (QVariantList{3, false, count, key}));
        }
    }

    void ipSaveEnabling_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        // The position in this array is the field number of the row. It must match the order of
        // the fields array in ipSaveEnabling(), or a row would be named after the wrong field.
        const char *names[] = {"camera", "mic", "account", "password", "name"};
        for (int f = 0; f < 5; ++f)
            QTest::addRow("%s emptied", names[f]) << f << QString() << false;
        QTest::newRow("name of blanks") << 4 << "   " << false;
        QTest::newRow("name retyped") << 4 << "Hall" << true;
        QTest::newRow("account retyped") << 2 << "root" << true;
    }

    void ipSaveEnabling()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        DeviceEditDialogIp dialog;
        fill(dialog, Group());
        QLineEdit *fields[] = {dialog.CameraIpLineEdit, dialog.MicIpLineEdit, dialog.CameraAccountLineEdit,
                               dialog.CameraPasswordLineEdit, dialog.DeviceNameLineEdit};
        // For an emptied field the Delete key is the one user edit, and it is what makes the
        // dialog look at its fields again.
        retype(fields[field], text);
        QCOMPARE(dialog.SaveButton->isEnabled(), enabled);
        // Cancelled: the next opening keeps the state until a user edit.
        QSignalSpy saved(&dialog, &DeviceEditDialogIp::emitSaveEdit);
        QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
        QVERIFY(dialog.isHidden());
        fill(dialog, Group(), 1);
        // In the row "name emptied" Save goes off, and the second opening fills in "Room 1"
        // without turning it on again, since that is done by setText(). The typed x is the first
        // user edit; it finds five filled fields and enables Save.
        QCOMPARE(dialog.SaveButton->isEnabled(), enabled);
        QTest::keyClicks(dialog.DeviceNameLineEdit, QStringLiteral("x"));
        QVERIFY(dialog.SaveButton->isEnabled());
        QCOMPARE(saved.count(), 0);
    }

    void ipNameFit()
    {
        DeviceEditDialogIp dialog;
        fill(dialog, Group());
        retype(dialog.DeviceNameLineEdit, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW"));
        const QString name = dialog.DeviceNameLineEdit->text();
        QVERIFY(!name.isEmpty());
        // The name is cut to at most 142 pixels, and the next line checks that no more than needed
        // was lost. With a W of 12 pixels, 11 of them take 132 and stay, while a twelfth would
        // make 144.
        QVERIFY(QFontMetrics(dialog.DeviceNameLineEdit->font()).horizontalAdvance(name) <= 142);
        QVERIFY(QFontMetrics(dialog.DeviceNameLineEdit->font()).horizontalAdvance(name + QLatin1Char('W')) > 142);
        retype(dialog.DeviceNameLineEdit, QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiii"));
        // Narrow letters may stay below the pixel limit, so here the 20 character limit of the
        // field has to hold.
        QVERIFY(dialog.DeviceNameLineEdit->text().size() <= 20);
    }

    void closingByTheWindow()
    {
        DeviceEditDialogIp ip;
        fill(ip, Group());
        closeByTheWindow(ip);
        DeviceEditDialogUsb usb;
        setCameras(usb, {QStringLiteral("VC-A71P")});
        Group g;
        g.uniqueId = QStringLiteral("a");
        fill(usb, g, {QStringLiteral("a")});
        closeByTheWindow(usb);
    }

    void usbBuilt()
    {
        DeviceEditDialogUsb dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Brena Camvox"));
        QCOMPARE(dialog.size(), QSize(400, 394));
        QVERIFY(dialog.isModal());
        // The prompt is there from the start, so row 0 means "no camera chosen" even before a
        // camera list has arrived.
        QCOMPARE(dialog.SelectCameraComboBox->count(), 1);
        QCOMPARE(dialog.SelectCameraComboBox->currentIndex(), 0);
        QCOMPARE(dialog.SelectCameraComboBox->currentText(), QStringLiteral("Select Camera"));
        // Unlike in the IP dialog, the channel count can be chosen by the user here.
        QVERIFY(!dialog.MicChannelCombobox->isHidden());
        QCOMPARE(dialog.MicChannelCombobox->count(), 17);
        // The row texts begin with a blank. The setter searches these texts, so rewording them can
        // change which row a stored count selects.
        QCOMPARE(dialog.MicChannelCombobox->itemText(0), QStringLiteral(" Select your MIC channels"));
        QCOMPARE(dialog.MicChannelCombobox->itemText(1), QStringLiteral(" 8 Channels (Default)"));
        QCOMPARE(dialog.MicChannelCombobox->itemText(16), QStringLiteral(" 128 Channels"));
        QCOMPARE(dialog.MicChannelCombobox->styleSheet(), dialog.channelBoxStyleSheet());
        QCOMPARE(dialog.MicBrandCombobox->count(), 8);
        QCOMPARE(labels(dialog), QString());
        QVERIFY(dialog.SaveButton->isEnabled());
        QCOMPARE(nextTabStop(dialog.MicIpLineEdit), dialog.DeviceNameLineEdit);
        QCOMPARE(nextTabStop(dialog.DeviceNameLineEdit), dialog.CancelButton);
        QCOMPARE(nextTabStop(dialog.CancelButton), dialog.SaveButton);
        // Before any camera list: Save always asks for a camera.
        Group g;
        fill(dialog, g, {});
        QSignalSpy saved(&dialog, &DeviceEditDialogUsb::emitSaveEdit);
        dialog.on_SaveButton_clicked();
        QCOMPARE(labels(dialog), QStringLiteral("camera"));
        QCOMPARE(saved.count(), 0);
    }

    void usbCamera_data()
    {
        QTest::addColumn<QString>("uniqueId");
        // -1 cannot serve as the marker because it is a real combo box value, the one for no
        // current row, and has a test row of its own.
        QTest::addColumn<int>("pick"); // -2: leave as opened
        QTest::addColumn<int>("openRow");
        QTest::addColumn<QString>("shown");
        // Save needs a current row of 1 or more. The prompt in row 0 and the missing row -1 are
        // both refused with the camera label.
        QTest::newRow("group's camera preselected") << "id-b" << -2 << 2 << "";
        QTest::newRow("camera not in the list") << "id-x" << -2 << 0 << "camera";
        QTest::newRow("another camera chosen") << "id-b" << 1 << 2 << "";
        QTest::newRow("no current row") << "id-a" << -1 << 1 << "camera";
        QTest::newRow("prompt chosen") << "id-a" << 0 << 1 << "camera";
    }

    void usbCamera()
    {
        QFETCH(QString, uniqueId);
        QFETCH(int, pick);
        QFETCH(int, openRow);
        QFETCH(QString, shown);
        DeviceEditDialogUsb dialog;
        setCameras(dialog, {QStringLiteral("VC-A71P"), QStringLiteral("VC-B30U")});
        // An earlier opening left another camera selected.
        dialog.SelectCameraComboBox->setCurrentIndex(1);
        Group g;
        g.uniqueId = uniqueId;
        g.chNum = QStringLiteral("16");
        fill(dialog, g, {QStringLiteral("id-a"), QStringLiteral("id-b")}, 4);
        QCOMPARE(dialog.SelectCameraComboBox->currentIndex(), openRow);
        if (pick != -2)
            dialog.SelectCameraComboBox->setCurrentIndex(pick);
        QSignalSpy saved(&dialog, &DeviceEditDialogUsb::emitSaveEdit);
        QTest::mouseClick(dialog.SaveButton, Qt::LeftButton);
        QCOMPARE(labels(dialog), shown);
        if (shown.isEmpty()) {
            // The camera is not in the signal: the group keeps its own.
            QCOMPARE(saved.count(), 1);
            // Choosing row 1 in place of the preselected row 2 gives the very same arguments, so a
            // receiver cannot learn of the new choice from the signal.
            QCOMPARE(saved.at(0), (QVariantList{4, false, 16, QStringLiteral("Shure")}));
            QVERIFY(dialog.isHidden());
        } else {
            QCOMPARE(saved.count(), 0);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.MicIpLineEdit->text(), g.micIp);
            QCOMPARE(dialog.DeviceNameLineEdit->text(), g.name);
        }
    }

    // Row 4 saves as 4 * 8 = 32 and row 16 as 128, while the prompt and row 1 both give 8. The
    // refused rows carry a count of 0 that is not compared, as no signal is sent.
    void usbSave_data()
    {
        QTest::addColumn<int>("channelRow");
        QTest::addColumn<QString>("mic");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("count");
        QTest::newRow("row 4") << 4 << kRight << "" << 32;
        QTest::newRow("prompt row") << 0 << kRight << "" << 8;
        QTest::newRow("default row") << 1 << kRight << "" << 8;
        QTest::newRow("row 16") << 16 << kRight << "" << 128;
        QTest::newRow("MIC 256, no camera") << 4 << "10.0.0.256" << "mic" << 0;
        QTest::newRow("MIC three parts") << 4 << "10.0.0" << "mic" << 0;
    }

    void usbSave()
    {
        QFETCH(int, channelRow);
        QFETCH(QString, mic);
        QFETCH(QString, shown);
        QFETCH(int, count);
        DeviceEditDialogUsb dialog;
        setCameras(dialog, {QStringLiteral("VC-A71P")});
        Group g;
        g.uniqueId = QStringLiteral("id-a");
        // A wrong address stops Save before the camera is looked at.
        fill(dialog, g, shown.isEmpty() ? QStringList{QStringLiteral("id-a")} : QStringList{}, 1);
        // Replaces the row that fill() selected for the stored 8, so the count in the signal comes
        // from the user's choice.
        dialog.MicChannelCombobox->setCurrentIndex(channelRow);
        retype(dialog.MicIpLineEdit, mic);
        QSignalSpy saved(&dialog, &DeviceEditDialogUsb::emitSaveEdit);
        dialog.on_SaveButton_clicked();
        // In the refused rows no camera is selected either. The lone "mic" shows that the address
        // ended the Save first; otherwise "camera" would be in the list.
        QCOMPARE(labels(dialog), shown);
        QCOMPARE(saved.count(), shown.isEmpty() ? 1 : 0);
        if (shown.isEmpty())
            QCOMPARE(saved.at(0), (QVariantList{1, false, count, QStringLiteral("Shure")}));
    }

    // Only the MIC address and the name decide about Save here. "name retyped" enables it with the
    // camera box still on the prompt, so a missing camera is found only after the click.
    void usbSaveEnabling_data()
    {
        QTest::addColumn<bool>("micField");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("MIC emptied") << true << "" << false;
        QTest::newRow("name emptied") << false << "" << false;
        QTest::newRow("name of blanks") << false << "  " << false;
        QTest::newRow("name retyped") << false << "Hall" << true;
    }

    void usbSaveEnabling()
    {
        QFETCH(bool, micField);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        DeviceEditDialogUsb dialog;
        fill(dialog, Group(), {});
        retype(micField ? dialog.MicIpLineEdit : dialog.DeviceNameLineEdit, text);
        QCOMPARE(dialog.SaveButton->isEnabled(), enabled);
        dialog.on_CancelButton_clicked();
        fill(dialog, Group(), {});
        // fill() empties and refills the fields by program, which is no user edit, so the second
        // opening shows Save as the first one left it.
        QCOMPARE(dialog.SaveButton->isEnabled(), enabled);
    }

    void usbUpdateStringStartsOnPrompt()
    {
        DeviceEditDialogUsb dialog;
        setCameras(dialog, {QStringLiteral("VC-A71P"), QStringLiteral("VC-B30U")});
        dialog.SelectCameraComboBox->setCurrentIndex(2);
        dialog.MicChannelCombobox->setCurrentIndex(5);
        dialog.MicIpLineEdit->setText(kRight);
        dialog.updateString();
        // The camera list survives with its prompt and two models; only the selection returns to
        // the prompt. The channel row and the MIC address are reset too, so a caller has to fill
        // in the group after updateString() and not before.
        QCOMPARE(dialog.SelectCameraComboBox->count(), 3);
        QCOMPARE(dialog.SelectCameraComboBox->currentIndex(), 0);
        QCOMPARE(dialog.SelectCameraComboBox->itemText(2), QStringLiteral("VC-B30U"));
        QCOMPARE(dialog.MicChannelCombobox->currentIndex(), 0);
        QVERIFY(dialog.MicIpLineEdit->text().isEmpty());
    }
};

// Creates the QApplication that the dialogs need and runs the slots. The moc include below it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestEditDialog)
#include "tst_devicelist_editdialog.moc"
