// The device list's pop-ups: the microphone account prompt, the priority
// explanation with its settings key, and the status legend.
#include "TestEnvironment.h"
#include "devicelist/HelpInfoWidget.h"
#include "devicelist/MicAccountDialog.h"
#include "devicelist/PriorityInfoDialog.h"
#include "platform/PlatformPaths.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Returns "(absent)" for a missing key, so that it differs from a stored "0". A new QSettings
// object still sees values that another one in this process has set but not yet written to disk.
QString infoChecked()
{
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Priority/InfoChecked"), QStringLiteral("(absent)")).toString();
}

// Finds a widget by object name and type, at any depth. The result is null if either differs, so
// the names used here must match those the dialogs set.
template <typename T>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

} // namespace

// Each test builds its own pop-up, so the settings file is the only state they share. The priority
// test expects to start unchecked and leaves "0" behind.
class TestDeviceListPopups : public QObject
{
    Q_OBJECT

private slots:
    // One test writes to the settings file, so the run must not start outside the isolated
    // environment.
    void initTestCase() { QVERIFY(TestEnvironment::isIsolated()); }

    // The two error columns are independent: each label must appear for its own empty field only.
    void accountPromptRefusesEmptyFields_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("userError");
        QTest::addColumn<bool>("passwordError");
        QTest::newRow("both empty") << QString() << QString() << true << true;
        QTest::newRow("password empty") << QStringLiteral("admin") << QString() << false << true;
        QTest::newRow("user empty") << QString() << QStringLiteral("pw") << true << false;
    }

    void accountPromptRefusesEmptyFields()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        MicAccountDialog dialog;
        dialog.setInfo(7, QStringLiteral("Room <b>2</b>"), QStringLiteral("127.0.0.5"));
        dialog.show();
        QSignalSpy update(&dialog, &MicAccountDialog::emitUpdateMicAccount);
        QSignalSpy closed(&dialog, &MicAccountDialog::emitMicAccountDialogClosed);
        // For an empty string keyClicks types nothing, so the field stays as the dialog left it.
        QTest::keyClicks(child<QLineEdit>(&dialog, "MicUsernameLineEdit"), user);
        QTest::keyClicks(child<QLineEdit>(&dialog, "MicPasswordLineEdit"), password);
        QTest::mouseClick(child<QToolButton>(&dialog, "UpdateButton"), Qt::LeftButton);
        // isHidden gives the label's own state, whether or not the window is on screen yet.
        QTEST(!child<QLabel>(&dialog, "UsernameIncorrectLabel")->isHidden(), "userError");
        QTEST(!child<QLabel>(&dialog, "PasswordIncorrectLabel")->isHidden(), "passwordError");
        // A refused update sends neither signal and keeps the dialog open, so the user can correct
        // the input.
        QCOMPARE(update.count(), 0);
        QCOMPARE(closed.count(), 0);
        QVERIFY(dialog.isVisible());
    }

    // The first click, on empty fields, raises the error labels. The second has to succeed and
    // hide them again, so an earlier refusal leaves no trace.
    void accountPromptSendsWhatWasTyped()
    {
        MicAccountDialog dialog;
        dialog.setInfo(7, QStringLiteral("Room <b>2</b>"), QStringLiteral("127.0.0.5"));
        QLabel *info = child<QLabel>(&dialog, "deviceInfo");
        // The group name is free text. Plain text format shows its tags as typed instead of
        // turning them into bold.
        QCOMPARE(info->textFormat(), Qt::PlainText);
        QCOMPARE(info->text(), QStringLiteral("Group: Room <b>2</b>\nMIC: 127.0.0.5"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Brena Camvox"));
        QCOMPARE(dialog.size(), QSize(400, 390));
        dialog.show();
        QSignalSpy update(&dialog, &MicAccountDialog::emitUpdateMicAccount);
        QSignalSpy closed(&dialog, &MicAccountDialog::emitMicAccountDialogClosed);
        QTest::mouseClick(child<QToolButton>(&dialog, "UpdateButton"), Qt::LeftButton);
        // A single space counts as input, and the trailing space of the password is kept: the
        // dialog tests for empty fields and does not trim.
        QTest::keyClicks(child<QLineEdit>(&dialog, "MicUsernameLineEdit"), QStringLiteral(" "));
        QTest::keyClicks(child<QLineEdit>(&dialog, "MicPasswordLineEdit"), QStringLiteral("s3cret "));
        QTest::mouseClick(child<QToolButton>(&dialog, "UpdateButton"), Qt::LeftButton);
        QCOMPARE(update.count(), 1);
        QCOMPARE(update.at(0), (QList<QVariant>{7, QStringLiteral(" "), QStringLiteral("s3cret "), true}));
        // A successful update reports the close as well, with the id from setInfo, so a listener
        // gets both signals.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toInt(), 7);
        QVERIFY(child<QLabel>(&dialog, "UsernameIncorrectLabel")->isHidden());
        QVERIFY(!dialog.isVisible());
    }

    // Checks the colours twice, in the palette and in the drawn pixels, because a style sheet can
    // make the drawing differ from what the palette says.
    void accountPromptPlaceholdersLookLikePrompts()
    {
        MicAccountDialog dialog;
        dialog.setInfo(3, QStringLiteral("a"), QStringLiteral("127.0.0.5"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The brightest pixel of a field: its prompt is grey, typed text white.
        auto brightest = [](QWidget *field) {
            const QImage image = field->grab().toImage();
            int best = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    best = qMax(best, qGray(image.pixel(x, y)));
            }
            return best;
        };
        for (const char *name : {"MicUsernameLineEdit", "MicPasswordLineEdit"}) {
            QLineEdit *field = child<QLineEdit>(&dialog, name);
            QVERIFY(!field->placeholderText().isEmpty());
            QCOMPARE(field->palette().color(QPalette::PlaceholderText), QColor(0x76, 0x76, 0x76));
            QCOMPARE(field->palette().color(QPalette::Text), QColor(Qt::white));
        }
        // The password field has no focus, so no cursor: only its prompt shows.
        QLineEdit *password = child<QLineEdit>(&dialog, "MicPasswordLineEdit");
        // A blinking cursor would be drawn as well and could raise the brightest value above that
        // of the prompt.
        QVERIFY(!password->hasFocus());
        const int prompt = brightest(password);
        // The prompt colour 0x76 is 118. The range from 65 to 128 leaves room for smoothed glyph
        // edges that do not reach the full colour, and still excludes white text.
        QVERIFY2(prompt > 0x40 && prompt <= 0x80, qPrintable(QString::number(prompt)));
        password->setText(QStringLiteral("pw"));
        // White is 255, so 240 leaves a small margin for smoothing.
        QVERIFY(brightest(password) >= 0xF0);
    }

    void accountPromptWindowCloseReportsOnlyTheClose_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("window button") << false;
        QTest::newRow("Esc") << true;
    }

    // Esc and close() reach the dialog by different ways, and both must report the close exactly
    // once, with the id from setInfo.
    void accountPromptWindowCloseReportsOnlyTheClose()
    {
        QFETCH(bool, byEscape);
        MicAccountDialog dialog;
        dialog.setInfo(12, QStringLiteral("a"), QStringLiteral("127.0.0.5"));
        dialog.show();
        // Typed but not confirmed, this name must not be sent when the dialog closes.
        QTest::keyClicks(child<QLineEdit>(&dialog, "MicUsernameLineEdit"), QStringLiteral("admin"));
        QSignalSpy update(&dialog, &MicAccountDialog::emitUpdateMicAccount);
        QSignalSpy closed(&dialog, &MicAccountDialog::emitMicAccountDialogClosed);
        if (byEscape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(update.count(), 0);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toInt(), 12);
    }

    // The key changes with each click, without OK being pressed. Unchecking stores "0" and does
    // not remove the key.
    void priorityBoxWritesAtOnce()
    {
        PriorityInfoDialog dialog;
        dialog.show();
        QCheckBox *box = child<QCheckBox>(&dialog, "priorityCheckBox");
        QVERIFY(!box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(infoChecked(), QStringLiteral("1"));
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(infoChecked(), QStringLiteral("0"));
        QCOMPARE(dialog.size(), QSize(450, 304));
    }

    void priorityDialogCloseAllowsHover_data()
    {
        QTest::addColumn<bool>("byOk");
        QTest::newRow("OK") << true;
        QTest::newRow("window button") << false;
    }

    // Both ways of closing must send the signal once with true. A close that sent nothing would
    // leave its receiver without the permission to react to hovering again.
    void priorityDialogCloseAllowsHover()
    {
        QFETCH(bool, byOk);
        PriorityInfoDialog dialog;
        dialog.show();
        QSignalSpy allow(&dialog, &PriorityInfoDialog::emitHoverChangeAllow);
        if (byOk)
            QTest::mouseClick(child<QPushButton>(&dialog, "OkButton"), Qt::LeftButton);
        else
            dialog.close();
        QCOMPARE(allow.count(), 1);
        QCOMPARE(allow.at(0).at(0).toBool(), true);
        QVERIFY(!dialog.isVisible());
    }

    void legendShowsThreeRowsAndOkHides()
    {
        // Declared before the legend, so the legend is destroyed first and takes itself off its
        // parent. In the other order the parent would delete a child that lives on the stack.
        QWidget parent;
        parent.resize(600, 600);
        HelpInfoWidget legend(&parent);
        parent.show();
        legend.show();
        // The position is relative to the parent, since the legend is a child widget and not a
        // window.
        QCOMPARE(legend.pos(), QPoint(0, 115));
        int shownRows = 0;
        // Five labels exist but only three may show. The count does not say which three.
        for (const char *name : {"labelIpOnline", "labelIpUsbOffline", "labelIpAccountPassword", "labelUsbEnable",
                                 "labelUsbThirdParty"}) {
            if (child<QLabel>(&legend, name)->isVisibleTo(&legend))
                ++shownRows;
        }
        QCOMPARE(shownRows, 3);
        // The two icons are 39 pixels apart, from 102 to 141, so a hidden row leaves no gap
        // between them.
        QCOMPARE(child<QLabel>(&legend, "iconIpUsbOffline")->y(), 102);
        QCOMPARE(child<QLabel>(&legend, "iconIpAccountPassword")->y(), 141);
        QTest::mouseClick(child<QPushButton>(&legend, "btnOk"), Qt::LeftButton);
        QVERIFY(legend.isHidden());
        // OK hides the legend alone and must not close the window it sits in.
        QVERIFY(parent.isVisible());
    }
};

QTEST_MAIN(TestDeviceListPopups)
#include "tst_devicelist_popups.moc"
