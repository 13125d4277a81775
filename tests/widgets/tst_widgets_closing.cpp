// Every dialog with close steps runs them however the user closes it: by
// its own button, by the Escape key, or by the window's close control as the
// window system sends it. A table of dialogs x ways of closing, driven by
// input events on the shown dialogs (offscreen): each row leaves the dialog
// in a state its close steps must undo or report, closes it, and looks at
// what the user or the owner sees afterwards.
#include "TestEnvironment.h"
#include "console/ConsoleDialog.h"
#include "devicelist/ComboboxItem.h"
#include "devicelist/DeleteConfirmDialog.h"
#include "devicelist/DeviceEditDialogIp.h"
#include "devicelist/DeviceEditDialogUsb.h"
#include "devicelist/MicAccountDialog.h"
#include "devicelist/PriorityInfoDialog.h"
#include "foundation/PTZDevice.h"
#include "mainwindow/AnotherLoginDialog.h"
#include "platform/PlatformPaths.h"
#include "settings/HttpRequestPasswordDialog.h"
#include "settings/HttpRequestPortDialog.h"
#include "settings/ImportConfirmDialog.h"
#include "settings/TransferDataDialog.h"
#include "setup/ChannelPickupDialog.h"
#include "setup/SettingTriggerTimeWidget.h"
#include "update/SwUpgradeDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// Travels through the data table as an int and is cast back in the test.
enum class Way { Button, Escape, Window };

// Searches by object name at any depth below the parent. A missing child gives a warning with its
// name and a null pointer, which click() turns into a failure.
template <typename T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// A failing QVERIFY returns from this helper only. The failure is recorded, but the calling test
// carries on to its next check.
void click(QWidget *parent, const char *name)
{
    QAbstractButton *button = child<QAbstractButton>(parent, name);
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// One dialog of the table: made and shown in a state its close steps
// change; `button` is the name of its own closing button (null: none);
// `spy` listens for the close report the owner relies on, whose first value
// must be `reported` when it carries one; `check` says, after the close,
// whether what the user sees was put right.
struct Case
{
    // Owns the dialog. The spy and check use raw pointers to it, which stay valid when the Case is
    // moved, because moving a unique_ptr does not move the object. They must not be used after the
    // Case is gone.
    std::unique_ptr<QDialog> dialog;
    const char *button = nullptr;
    std::unique_ptr<QSignalSpy> spy;
    // Left invalid when only the arrival of the report matters; the test then compares no value.
    QVariant reported;
    std::function<bool()> check;
};

// Reads through a fresh QSettings object, and gives an invalid QVariant when the key is not
// stored.
QVariant storedUpdateBox()
{
    QSettings s(PlatformPaths::settingsFile(), QSettings::IniFormat);
    return s.value(QStringLiteral("Update/UpdateNotRemindChecked"));
}

// Prepares a dialog with a red text from a failed Save. A new Case function follows the same
// order: create, fill, show, provoke, and only then attach the spy.
Case editIp()
{
    Case c;
    auto *d = new DeviceEditDialogIp;
    c.dialog.reset(d);
    d->updateString();
    // Both addresses and the name are well formed, which leaves the empty account as the reason
    // for Save to fail.
    d->CameraIpLineEdit->setText(QStringLiteral("192.0.2.10"));
    d->MicIpLineEdit->setText(QStringLiteral("192.0.2.11"));
    d->DeviceNameLineEdit->setText(QStringLiteral("Room"));
    d->show();
    // A failed Save: the account is empty.
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    // Only a warning, because QVERIFY expands to a plain return and cannot be used in a function
    // that returns a Case.
    if (d->CameraAccountIncorrectLabel->isHidden())
        qWarning("the failed Save showed no red text");
    c.button = "CancelButton";
    // Attached after the failed Save, so it counts only signals sent from here on.
    c.spy = std::make_unique<QSignalSpy>(d, &DeviceEditDialogIp::emitClose);
    c.check = [d] {
        // Shown again, as the next Edit shows it: no red text left over.
        d->show();
        // isHidden() reports a label's own state, whereas isVisible() is also false whenever the
        // dialog around it is not shown.
        const bool clear = d->CameraAccountIncorrectLabel->isHidden() && d->CameraPasswordIncorrectLabel->isHidden();
        // hide() puts the dialog away without sending another close event.
        d->hide();
        return clear;
    };
    return c;
}

Case editUsb()
{
    Case c;
    auto *d = new DeviceEditDialogUsb;
    c.dialog.reset(d);
    d->updateString();
    // 256 is above the 255 an address part can hold, so Save has to reject the microphone address.
    d->MicIpLineEdit->setText(QStringLiteral("10.0.0.256"));
    d->DeviceNameLineEdit->setText(QStringLiteral("Room"));
    d->show();
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    if (d->MicIpIncorrectLabel->isHidden())
        qWarning("the failed Save showed no red text");
    c.button = "CancelButton";
    c.spy = std::make_unique<QSignalSpy>(d, &DeviceEditDialogUsb::emitClose);
    c.check = [d] {
        d->show();
        const bool clear = d->MicIpIncorrectLabel->isHidden() && d->CameraIncorrectLabel->isHidden();
        d->hide();
        return clear;
    };
    return c;
}

// Leaves two things open at once, red texts from a failed Save and an explanation panel, and
// expects both gone when the dialog is shown again. There is no spy, so the check alone decides.
Case triggerTime()
{
    Case c;
    auto *d = new SettingTriggerTimeWidget;
    c.dialog.reset(d);
    PTZDevice group;
    group.deviceName = QStringLiteral("Room");
    group.goPresetTime = QStringLiteral("1000");
    group.goBackDefaultTime = QStringLiteral("0");
    group.channelPickupMicModel = QStringLiteral("Shure");
    group.modePage = QStringLiteral("0");
    // The list has to be set before loadDeviceTriggerTime(0), since index 0 refers to the one
    // group in it.
    d->setDeviceList({group});
    d->updateString();
    d->loadDeviceTriggerTime(0);
    d->show();
    // Go-back on with both fields empty: the failed Save's red texts; then
    // the multiple-speaker explanation opened.
    d->triggerGoDefaultPresetTimeComboBox->setCurrentIndex(1);
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    QTest::mouseClick(d->labelMultipleSpeakerInfo, Qt::LeftButton);
    if (d->MinuteIncorrectLabel->isHidden() || d->MultipleSpeakerInfoWidget->isHidden())
        qWarning("the dialog was not prepared");
    c.button = "CancelButton";
    c.check = [d] {
        d->show();
        const bool clear = d->MinuteIncorrectLabel->isHidden() && d->SecondIncorrectLabel->isHidden()
                           && d->MultipleSpeakerInfoWidget->isHidden();
        d->hide();
        return clear;
    };
    return c;
}

Case pickup()
{
    Case c;
    auto *d = new ChannelPickupDialog;
    c.dialog.reset(d);
    d->setMicModel(QStringLiteral("Nureva hdl410"));
    d->configChannelMapBtnVisibility(true);
    d->setIndex(1, 80);
    d->show();
    // The explanation opens from a click on a label, so a mouse event is sent to it as to a
    // button.
    QTest::mouseClick(child<QWidget>(d, "labelCoverageMapInfo"), Qt::LeftButton);
    QWidget *popup = child<QWidget>(d, "CoverageMapInfoWidget");
    if (popup->isHidden())
        qWarning("the info pop-up did not open");
    c.button = "CancelButton";
    // The pop-up is a child of the dialog and lives as long as it does, so the lambda can keep a
    // plain pointer to it.
    c.check = [d, popup] {
        d->show();
        const bool closed = popup->isHidden();
        d->hide();
        return closed;
    };
    return c;
}

Case priority()
{
    Case c;
    auto *d = new PriorityInfoDialog;
    c.dialog.reset(d);
    d->updateString();
    d->show();
    c.button = "OkButton";
    c.spy = std::make_unique<QSignalSpy>(d, &PriorityInfoDialog::emitHoverChangeAllow);
    // The last signal before the test looks must carry true. Ending on false would leave the owner
    // with hover changes still disallowed.
    c.reported = true;
    return c;
}

Case deleteQuestion()
{
    Case c;
    auto *d = new DeleteConfirmDialog;
    c.dialog.reset(d);
    d->show();
    c.button = "CancelButton";
    c.spy = std::make_unique<QSignalSpy>(d, &DeleteConfirmDialog::emitHoverChangeAllow);
    // The same rule as in priority(): however the question is dismissed, the report must end with
    // true.
    c.reported = true;
    return c;
}

// The button row closes through UpdateButton, not a cancel button, with both fields filled in by
// key events as a user would type them.
Case micAccount()
{
    Case c;
    auto *d = new MicAccountDialog;
    c.dialog.reset(d);
    d->setInfo(4, QStringLiteral("Room"), QStringLiteral("127.0.0.5"));
    d->show();
    QTest::keyClicks(child<QLineEdit>(d, "MicUsernameLineEdit"), QStringLiteral("admin"));
    QTest::keyClicks(child<QLineEdit>(d, "MicPasswordLineEdit"), QStringLiteral("pw"));
    c.button = "UpdateButton";
    c.spy = std::make_unique<QSignalSpy>(d, &MicAccountDialog::emitMicAccountDialogClosed);
    // This is the first value given to setInfo(), and the close report must hand the same 4 back.
    c.reported = 4;
    return c;
}

// Leaves a red text and a half-typed password behind. On the next showing the field must be empty,
// holding neither "Stored1" nor "Typed2".
Case password()
{
    Case c;
    auto *d = new HttpRequestPasswordDialog;
    c.dialog.reset(d);
    d->setPasswordLineEdit(QStringLiteral("Stored1"));
    d->show();
    QTest::mouseClick(d->saveButton(), Qt::LeftButton); // empty: red text
    QTest::keyClicks(d->passwordLineEdit(), QStringLiteral("Typed2"));
    c.button = "CancelButton";
    c.check = [d] {
        d->show();
        const bool clear = d->passwordLineEdit()->text().isEmpty() && d->incorrectLabel()->isHidden();
        d->hide();
        return clear;
    };
    return c;
}

// The port is set to 80, cleared, refused by Save and then typed as 81. Closing without saving
// must bring back 80 and remove the red text.
Case port()
{
    Case c;
    auto *d = new HttpRequestPortDialog;
    c.dialog.reset(d);
    d->setPortLineEdit(QStringLiteral("80"));
    d->show();
    d->portLineEdit()->clear();
    QTest::mouseClick(d->saveButton(), Qt::LeftButton); // empty: red text
    QTest::keyClicks(d->portLineEdit(), QStringLiteral("81"));
    c.button = "CancelButton";
    c.spy = std::make_unique<QSignalSpy>(d, &HttpRequestPortDialog::emitCloseSubDialog);
    c.reported = 2;
    c.check = [d] {
        d->show();
        const bool restored = d->portLineEdit()->text() == QLatin1String("80") && d->incorrectLabel()->isHidden();
        d->hide();
        return restored;
    };
    return c;
}

// The signal is only counted here; no value in it is compared.
Case importQuestion()
{
    Case c;
    auto *d = new ImportConfirmDialog;
    c.dialog.reset(d);
    d->show();
    c.button = "CancelButton";
    c.spy = std::make_unique<QSignalSpy>(d, &ImportConfirmDialog::emitCloseSubDialog);
    return c;
}

Case transferResult()
{
    Case c;
    auto *d = new TransferDataDialog;
    c.dialog.reset(d);
    d->setDialogType(3);
    d->show();
    c.button = "button";
    c.spy = std::make_unique<QSignalSpy>(d, &TransferDataDialog::emitCloseSubDialog);
    return c;
}

// Checks a stored setting instead of a signal: closing the dialog must write the state of its
// check box.
Case update()
{
    Case c;
    {
        QSettings s(PlatformPaths::settingsFile(), QSettings::IniFormat);
        // The rows share one settings file, so a value stored by an earlier row would satisfy the
        // check. Removing the group means that whatever is found later was written during this
        // row.
        s.remove(QStringLiteral("Update"));
    }
    auto *d = new SwUpgradeDialog;
    c.dialog.reset(d);
    d->setupDialog(); // no update server answers here
    d->show();
    c.button = "btnOk";
    // Only the presence of the key counts; checked and unchecked are both accepted.
    c.check = [] { return storedUpdateBox().isValid(); };
    return c;
}

Case anotherLogin()
{
    Case c;
    auto *d = new AnotherLoginDialog;
    c.dialog.reset(d);
    d->show();
    c.button = "OkButton";
    // Escape and the window close must send the same OK signal as the button.
    c.spy = std::make_unique<QSignalSpy>(d, &AnotherLoginDialog::emitAnotherLoginOk);
    return c;
}

// This dialog has no closing button in the table, so `button` stays null and the data function
// adds no button row for it.
Case console()
{
    Case c;
    auto *d = new ConsoleDialog;
    c.dialog.reset(d);
    d->show();
    // Gives the buffer something to lose; an empty one would pass the check even if closing
    // cleared nothing.
    d->appendToConsole(QStringLiteral("a line"));
    c.spy = std::make_unique<QSignalSpy>(d, &ConsoleDialog::enableConsole);
    c.reported = false;
    c.check = [d] { return d->bufferLines().isEmpty() && !d->isRunning(); };
    return c;
}

// Maps names to functions, not to finished dialogs, so each row builds a fresh one and no widget
// exists before the application object does. The name serves as both row title and lookup key, and
// a new dialog needs an entry here to be tested.
const QMap<QString, std::function<Case()>> &cases()
{
    static const QMap<QString, std::function<Case()>> all = {
        {QStringLiteral("DeviceEditDialogIp"), editIp},
        {QStringLiteral("DeviceEditDialogUsb"), editUsb},
        {QStringLiteral("SettingTriggerTimeWidget"), triggerTime},
        {QStringLiteral("ChannelPickupDialog"), pickup},
        {QStringLiteral("PriorityInfoDialog"), priority},
        {QStringLiteral("DeleteConfirmDialog"), deleteQuestion},
        {QStringLiteral("MicAccountDialog"), micAccount},
        {QStringLiteral("HttpRequestPasswordDialog"), password},
        {QStringLiteral("HttpRequestPortDialog"), port},
        {QStringLiteral("ImportConfirmDialog"), importQuestion},
        {QStringLiteral("TransferDataDialog"), transferResult},
        {QStringLiteral("SwUpgradeDialog"), update},
        {QStringLiteral("AnotherLoginDialog"), anotherLogin},
        {QStringLiteral("ConsoleDialog"), console},
    };
    return all;
}

} // namespace

class TestClosing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        QVERIFY(QDir().mkpath(PlatformPaths::productFolder()));
    }

    // Thirteen dialogs with three ways each and the console with two make 41 rows. QMap keeps its
    // keys sorted, so the rows run in order of name and not in the order of the list.
    void everyWayRunsTheCloseSteps_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("way");
        for (const QString &name : cases().keys()) {
            // The console closes only through its window.
            if (name != QLatin1String("ConsoleDialog"))
                QTest::newRow(qPrintable(name + QStringLiteral(" / button"))) << name << int(Way::Button);
            QTest::newRow(qPrintable(name + QStringLiteral(" / Escape"))) << name << int(Way::Escape);
            QTest::newRow(qPrintable(name + QStringLiteral(" / window close"))) << name << int(Way::Window);
        }
    }

    void everyWayRunsTheCloseSteps()
    {
        QFETCH(QString, dialog);
        QFETCH(int, way);
        // The second pair of parentheses calls the function found, which builds, prepares and
        // shows the dialog. `c` then owns it until the row ends.
        Case c = cases().value(dialog)();
        QDialog *d = c.dialog.get();
        // Input events and windowHandle() below need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(d));
        // Without a spy or a check, a row would pass merely because the dialog disappeared.
        if (!c.spy && !c.check)
            QFAIL("a row that observes nothing");
        switch (Way(way)) {
        case Way::Button:
            click(d, c.button);
            break;
        case Way::Escape: {
            // Where the keyboard focus is, as a user's key press goes.
            QWidget *focus = QApplication::focusWidget();
            // Falls back to the dialog when nothing has the focus or the focus is in another
            // window. A key that a child does not use is passed up to the dialog.
            QTest::keyClick(focus && d->isAncestorOf(focus) ? focus : d, Qt::Key_Escape);
            break;
        }
        // Closing the QWindow takes the path of a request from outside, and a false result means
        // that the dialog refused it.
        case Way::Window:
            // The window system's close, as its close control sends it.
            QVERIFY(d->windowHandle()->close());
            break;
        }
        QVERIFY(d->isHidden());
        if (c.spy) {
            // More than one report is allowed, and the value compared below is that of the last.
            QVERIFY2(c.spy->count() >= 1, "the close was not reported");
            if (c.reported.isValid())
                QCOMPARE(c.spy->last().value(0), c.reported);
        }
        // Runs after the signals have been examined, because many checks show the dialog again and
        // could cause further ones.
        if (c.check)
            QVERIFY2(c.check(), "the close steps did not run");
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestClosing)
#include "tst_widgets_closing.moc"
