// The add-device form by IP, offscreen: typed addresses and what Link sends,
// the order of the checks, Link enabling, the name cut, the pairing notice
// after the window's outcome, the overlay and the texts of a language.
#include "TestEnvironment.h"
#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/PermissionInfoWidget.h"
#include "devicelist/SuccessfullyPairedDialog.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

namespace {

using Outcome = ConnectDeviceWidgetIp::CreateOutcome;
// An address that passes the checks. address() puts it in the field that is not under test, so a
// label that appears can only come from the other one.
const QString kRight = QStringLiteral("127.0.0.1");

// Initialised by position throughout the tests, with the camera address ahead of the MIC address.
// Since the members are all QString, a swapped pair still compiles and is noticed only as a wrong
// label or a wrong argument.
struct Typed {
    QString cameraIp, micIp, account, password, name;
};

// Sends key events instead of calling setText(), because Link is re-evaluated on user edits and
// setText() does not count as one. Filled with setText() alone, a new form keeps Link disabled and
// the clicks below would do nothing.
void type(ConnectDeviceWidgetIp &form, const Typed &t)
{
    const QList<QPair<QLineEdit *, QString>> fields = {
        {form.CameraIpLineEdit, t.cameraIp}, {form.CameraAccountLineEdit, t.account},
        {form.CameraPasswordLineEdit, t.password}, {form.MicIpLineEdit, t.micIp},
        {form.DeviceNameLineEdit, t.name}};
    for (const auto &f : fields) {
        // Select and Delete empties the field first, so an empty value really leaves it empty:
        // keyClicks() with no text sends nothing.
        f.first->selectAll();
        QTest::keyClick(f.first, Qt::Key_Delete);
        QTest::keyClicks(f.first, f.second);
    }
}

// The next widget that the Tab key reaches.
QWidget *nextTabStop(QWidget *from)
{
    // Hidden and disabled widgets stay in Qt's focus chain and are not skipped here; only a widget
    // without the TabFocus bit is. That is how builtReady() reaches LinkToolButton while it is
    // still disabled. The chain is circular, so the loop ends at the starting widget if there is
    // no other stop.
    QWidget *w = from->nextInFocusChain();
    while (w != from && !(w->focusPolicy() & Qt::TabFocus))
        w = w->nextInFocusChain();
    return w;
}

// Reads the label's own hidden flag. The form is not shown in these tests, so isVisible() would be
// false even for a label that the checks have turned on. The names are joined in a fixed order,
// whatever order the form shows them in.
QString labels(const ConnectDeviceWidgetIp &form)
{
    QStringList shown;
    if (!form.CameraIpIncorrectLabel->isHidden())
        shown << QStringLiteral("camera");
    if (!form.MicIpIncorrectLabel->isHidden())
        shown << QStringLiteral("mic");
    if (!form.CameraAccountIncorrectLabel->isHidden())
        shown << QStringLiteral("account");
    if (!form.CameraPasswordIncorrectLabel->isHidden())
        shown << QStringLiteral("password");
    return shown.join(QLatin1Char(','));
}

} // namespace

// Qt Test runs the private slots in their order here, and a slot with a matching _data slot once
// per row. The tests build their own form, so nothing typed in one reaches the next.
class TestConnectForm : public QObject
{
    Q_OBJECT

private slots:
    // When this fails, Qt Test skips the test functions that follow, so no form is built outside
    // the isolated environment.
    void initTestCase() { QVERIFY(TestEnvironment::isIsolated()); }

    void builtReady()
    {
        ConnectDeviceWidgetIp form;
        QCOMPARE(form.size(), QSize(310, 634));
        // focusWidget() names the child that gets the focus once the window is active, so it can
        // be asked without showing the form.
        QCOMPARE(form.focusWidget(), form.CameraIpLineEdit);
        QVERIFY(!form.LinkToolButton->isEnabled());
        QCOMPARE(labels(form), QString());
        QVERIFY(form.RestrictedWidget->isHidden());
        QCOMPARE(form.MicBrandCombobox->count(), 8);
        // The item data is what Link sends as the brand, not the text on display: row 0 reads
        // Audio-Technica but goes out as AudioTechnica in address().
        QCOMPARE(form.MicBrandCombobox->itemData(3).toString(), QStringLiteral("Clearone"));
        QCOMPARE(form.MicBrandCombobox->itemText(0), QStringLiteral("Audio-Technica"));
        QCOMPARE(nextTabStop(form.CameraIpLineEdit), form.CameraAccountLineEdit);
        QCOMPARE(nextTabStop(form.CameraAccountLineEdit), form.CameraPasswordLineEdit);
        QCOMPARE(nextTabStop(form.CameraPasswordLineEdit), form.MicIpLineEdit);
        QCOMPARE(nextTabStop(form.MicIpLineEdit), form.DeviceNameLineEdit);
        QCOMPARE(nextTabStop(form.DeviceNameLineEdit), form.LinkToolButton);
        QCOMPARE(form.pairedDialog()->windowTitle(), QStringLiteral("Brena Camvox"));
        QVERIFY(form.pairedDialog()->isModal());
    }

    void address_data()
    {
        QTest::addColumn<bool>("cameraField");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("right");
        // A part may be a single 0 and may go up to 255, but 01 is refused for its leading zero
        // and 256 for its size. Three parts are refused, with or without a dot at the end.
        const QList<QPair<const char *, bool>> rows = {
            {"192.168.1.10", true},   {"0.0.0.0", true},  {"255.255.255.255", true}, {"192.168.01.10", false},
            {"192.168.1.256", false}, {"1.2.3", false},   {"1.2.3.", false},         {"300.1.1.1", false}};
        // Eight addresses for two fields give 16 rows, named like "mic 1.2.3".
        for (bool camera : {true, false}) {
            for (const auto &r : rows)
                QTest::addRow("%s %s", camera ? "camera" : "mic", r.first) << camera << QString::fromLatin1(r.first) << r.second;
        }
    }

    void address()
    {
        QFETCH(bool, cameraField);
        QFETCH(QString, address);
        QFETCH(bool, right);
        ConnectDeviceWidgetIp form;
        QSignalSpy sent(&form, &ConnectDeviceWidgetIp::updatePairPresetSig);
        // The blanks around and inside the password are deliberate input: this form has to send
        // them untouched, while the IP edit dialog refuses a password with a blank.
        const Typed typed{cameraField ? address : kRight, cameraField ? kRight : address, QStringLiteral("admin"),
                          QStringLiteral(" pass word "), QStringLiteral("Room 1")};
        type(form, typed);
        // Link is enabled for a malformed address as well. The address is judged only after the
        // click.
        QVERIFY(form.LinkToolButton->isEnabled());
        QTest::mouseClick(form.LinkToolButton, Qt::LeftButton);
        QCOMPARE(labels(form), right ? QString() : (cameraField ? QStringLiteral("camera") : QStringLiteral("mic")));
        QCOMPARE(sent.count(), right ? 1 : 0);
        if (right) {
            // The signal carries the MIC address before the camera address, the reverse of Typed.
            // Both are strings, so a receiver that mixes them up gets no compiler error.
            QCOMPARE(sent.at(0), (QVariantList{QStringLiteral("AudioTechnica"), typed.micIp, typed.cameraIp,
                                              typed.account, typed.password, 8, typed.name, 0}));
        }
        // Nothing typed is lost.
        QCOMPARE(form.CameraIpLineEdit->text(), typed.cameraIp);
        QCOMPARE(form.MicIpLineEdit->text(), typed.micIp);
        QCOMPARE(form.CameraPasswordLineEdit->text(), typed.password);
        QCOMPARE(form.DeviceNameLineEdit->text(), typed.name);
        QVERIFY(form.pairedDialog()->isHidden());
    }

    // The rows pin how far a refused start gets. An empty name ends it without a label, the number
    // of address parts is judged before their values, and an empty account ends it before the
    // password is flagged.
    void orderOfChecks_data()
    {
        QTest::addColumn<QString>("camera");
        QTest::addColumn<QString>("mic");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // 1.2.3 has three parts, so the check ends with the camera label and the 300 in the MIC
        // address goes unreported. With four parts on both sides, as in the next row, 256 and 300
        // are both flagged.
        QTest::newRow("three-part camera, wrong MIC part") << "1.2.3" << "300.1.1.1" << "a" << "p" << "n" << "camera";
        QTest::newRow("two wrong parts") << "1.2.3.256" << "300.1.1.1" << "a" << "p" << "n" << "camera,mic";
        QTest::newRow("empty account and password") << "1.2.3.4" << "1.2.3.5" << "" << "" << "n" << "account";
        QTest::newRow("empty name") << "1.2.3" << "1.2" << "a" << "p" << "" << "";
    }

    void orderOfChecks()
    {
        QFETCH(QString, camera);
        QFETCH(QString, mic);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        ConnectDeviceWidgetIp form;
        QSignalSpy sent(&form, &ConnectDeviceWidgetIp::updatePairPresetSig);
        type(form, {camera, mic, account, password, name});
        // Called directly because a blank name disables Link, and a click on a disabled button
        // would not reach the empty-name row's check.
        form.prepareStart();
        QCOMPARE(labels(form), shown);
        QCOMPARE(sent.count(), 0);
    }

    void everyLabelThroughTheAddressCheck()
    {
        ConnectDeviceWidgetIp form;
        type(form, {QStringLiteral("1.2.3"), QStringLiteral("1.2.3"), QString(), QString(), QStringLiteral("n")});
        // Called on its own, the address check flags both short addresses and both empty
        // credentials in one pass. With good addresses, prepareStart() shows just the account
        // label for the same two empty fields.
        QVERIFY(!form.checkIPAddress());
        QCOMPARE(labels(form), QStringLiteral("camera,mic,account,password"));
    }

    void outcome_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("notice");
        // The outcome travels as an int because a QFETCH type has to be known to Qt's meta-type
        // system, which int is without any declaration.
        QTest::newRow("created") << int(Outcome::Created) << true;
        QTest::newRow("group limit") << int(Outcome::GroupLimit) << false;
        QTest::newRow("write failed") << int(Outcome::WriteFailed) << false;
    }

    void outcome()
    {
        QFETCH(int, outcome);
        QFETCH(bool, notice);
        ConnectDeviceWidgetIp form;
        const Typed typed{kRight, QStringLiteral("127.0.0.2"), QStringLiteral("admin"), QStringLiteral("pw"),
                          QStringLiteral("Room 1")};
        type(form, typed);
        // Without a Link the window's answer changes nothing.
        form.groupCreated(Outcome(outcome));
        // The form acts on an outcome only while a Link is waiting for one, so an answer that
        // arrives before the click leaves both the notice and the result label hidden.
        QVERIFY(form.pairedDialog()->isHidden());
        QVERIFY(form.LinkResultLabel->isHidden());
        QTest::mouseClick(form.LinkToolButton, Qt::LeftButton);
        QVERIFY(form.pairedDialog()->isHidden());
        form.groupCreated(Outcome(outcome));
        // Exactly one of the two is shown. Created opens the notice and keeps the result label
        // hidden; the other outcomes do the opposite.
        QCOMPARE(!form.pairedDialog()->isHidden(), notice);
        QCOMPARE(form.LinkResultLabel->isHidden(), notice);
        if (!notice)
            QVERIFY(!form.LinkResultLabel->text().isEmpty());
        QCOMPARE(form.CameraIpLineEdit->text(), typed.cameraIp);
        QCOMPARE(form.MicIpLineEdit->text(), typed.micIp);
        QCOMPARE(form.CameraAccountLineEdit->text(), typed.account);
        QCOMPARE(form.CameraPasswordLineEdit->text(), typed.password);
        QCOMPARE(form.DeviceNameLineEdit->text(), typed.name);
        form.pairedDialog()->hide();
    }

    void sameLinkAgainSendsTheSameValues()
    {
        ConnectDeviceWidgetIp form;
        QSignalSpy sent(&form, &ConnectDeviceWidgetIp::updatePairPresetSig);
        type(form, {kRight, kRight, QStringLiteral("a"), QStringLiteral("p"), QStringLiteral("n")});
        form.MicBrandCombobox->setCurrentIndex(6);
        QTest::mouseClick(form.LinkToolButton, Qt::LeftButton);
        // No groupCreated() comes between the clicks, so a Link still waiting for its answer does
        // not block the next one.
        QTest::mouseClick(form.LinkToolButton, Qt::LeftButton);
        QCOMPARE(sent.count(), 2);
        QCOMPARE(sent.at(0), sent.at(1));
        QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("Shure"));
    }

    void linkFollowsUserEditsOnly()
    {
        ConnectDeviceWidgetIp form;
        form.CameraIpLineEdit->setText(kRight);
        form.MicIpLineEdit->setText(kRight);
        form.DeviceNameLineEdit->setText(QStringLiteral("Room"));
        // setText() raises textChanged but not textEdited, so three filled fields still leave Link
        // disabled. The key presses below make the form look at its fields again, and it then
        // accepts them with account and password empty.
        QVERIFY(!form.LinkToolButton->isEnabled());
        QTest::keyClicks(form.DeviceNameLineEdit, QStringLiteral(" 2"));
        QVERIFY(form.LinkToolButton->isEnabled());
        form.DeviceNameLineEdit->clear();
        // clear() is not a user edit either, so Link stays enabled over an empty name until the
        // next key press.
        QVERIFY(form.LinkToolButton->isEnabled());
        QTest::keyClicks(form.DeviceNameLineEdit, QStringLiteral("   "));
        QVERIFY(!form.LinkToolButton->isEnabled());
        QTest::keyClicks(form.CameraAccountLineEdit, QStringLiteral("x"));
        // An edit in another field looks at the name again. It still holds three blanks, which
        // count as empty.
        QVERIFY(!form.LinkToolButton->isEnabled());
    }

    void nameIsCutByItsWidth()
    {
        ConnectDeviceWidgetIp form;
        const QString typed = QStringLiteral("Wide Conference Room West Wing");
        QTest::keyClicks(form.DeviceNameLineEdit, typed);
        // Measured with the field's own font, so the expected text follows whatever font the
        // platform supplies.
        const QFontMetrics metrics(form.DeviceNameLineEdit->font());
        // Each key press: the character goes in (at most 20), then the end
        // is cut while the text is wider than 142 pixels.
        QString expected;
        // The cut is replayed key by key instead of once at the end: after a wide letter has been
        // chopped, a narrower one typed later may still fit, so the result need not be a plain
        // prefix of the input.
        for (const QChar c : typed) {
            if (expected.size() < 20)
                expected += c;
            while (metrics.horizontalAdvance(expected) > 142)
                expected.chop(1);
        }
        QCOMPARE(form.DeviceNameLineEdit->text(), expected);
        QVERIFY(expected.size() < typed.size());
    }

    void noticeOkAndClose()
    {
        ConnectDeviceWidgetIp form;
        SuccessfullyPairedDialog *notice = form.pairedDialog();
        QSignalSpy layout(notice, &SuccessfullyPairedDialog::emitUpdateMainLayoutSign);
        QSignalSpy tour(&form, &ConnectDeviceWidgetIp::emitTourDialogShow);
        notice->show();
        notice->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        QCOMPARE(layout.count(), 1);
        QVERIFY(notice->isHidden());
        // OK emits the layout signal during the click, but the tour signal comes later from the
        // event loop. A receiver therefore finds the notice already hidden.
        QCOMPARE(tour.count(), 0);
        QTRY_COMPARE(tour.count(), 1);
        notice->show();
        notice->close();
        notice->show();
        QTest::keyClick(notice, Qt::Key_Escape);
        QVERIFY(notice->isHidden());
        // Gives a posted tour signal the chance to arrive, so the unchanged counts show that
        // closing and Escape do not act like OK.
        QCoreApplication::processEvents();
        QCOMPARE(layout.count(), 1);
        QCOMPARE(tour.count(), 1);
    }

    void overlayCoversTheForm()
    {
        ConnectDeviceWidgetIp form;
        form.permissionChange(false);
        QVERIFY(!form.RestrictedWidget->isHidden());
        QCOMPARE(form.RestrictedWidget->geometry(), form.rect());
        // Qt stacks siblings in the order of the children list, so the last child lies on top of
        // the other fields.
        QCOMPARE(form.children().last(), form.RestrictedWidget);
        form.permissionChange(true);
        QVERIFY(form.RestrictedWidget->isHidden());
    }

    void textsFollowTheLanguage()
    {
        ConnectDeviceWidgetIp form;
        PermissionInfoWidget balloon;
        QCOMPARE(balloon.pos(), QPoint(610, 36));
        QVERIFY(balloon.testAttribute(Qt::WA_TranslucentBackground));
        QTest::keyClicks(form.MicIpLineEdit, kRight);
        QTest::keyClicks(form.DeviceNameLineEdit, QStringLiteral("Room"));
        QTranslator translator;
        QVERIFY(translator.load(TestEnvironment::binaryFolder() + QStringLiteral("/Language/Camvox_zh_TW.qm")));
        QCoreApplication::installTranslator(&translator);
        // The form, its notice and the balloon each re-read their texts in their own
        // updateString(). The results are copied while the translator is installed and compared
        // after it is gone.
        form.updateString();
        form.pairedDialog()->updateString();
        balloon.updateString();
        const QString notice = form.pairedDialog()->findChild<QLabel *>(QStringLiteral("label"))->text();
        const QString message = balloon.findChild<QLabel *>(QStringLiteral("permissionInfoMessage"))->text();
        const QString link = form.LinkToolButton->text();
        QCoreApplication::removeTranslator(&translator);
        // Written as UTF-8 bytes, so the comparison does not depend on the encoding the compiler
        // assumes for the source.
        QCOMPARE(notice, QString::fromUtf8("\xE6\x82\xA8\xE7\x9A\x84\xE8\xA3\x9D\xE7\xBD\xAE\xE5\xB7\xB2\xE6\x88\x90\xE5\x8A\x9F\xE9\x85\x8D\xE5\xB0\x8D\xE3\x80\x82"));
        QVERIFY(message.startsWith(QString::fromUtf8("\xE6\x82\xA8")));
        QCOMPARE(link, QString::fromUtf8("\xE9\x80\xA3\xE7\xB5\x90"));
        QCOMPARE(form.pairedDialog()->windowTitle(), QStringLiteral("Brena Camvox"));
        // A language change keeps what every field holds.
        QCOMPARE(form.MicIpLineEdit->text(), kRight);
        QCOMPARE(form.DeviceNameLineEdit->text(), QStringLiteral("Room"));
    }
};

QTEST_MAIN(TestConnectForm)
#include "tst_devicelist_connectform.moc"
