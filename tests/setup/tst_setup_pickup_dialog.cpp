// The channel pick-up dialog, offscreen: the brand table, the threshold
// typed and saved (also under a decimal-comma default locale), the Biamp and
// Shure saves, the Nureva map button and its usage events, Cancel and close.
#include "TestEnvironment.h"
#include "UsageEventRecorder.h"
#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "setup/ChannelPickupDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using Reporter = UsageEventRecorder::Reporter;

// Drives a real ChannelPickupDialog through its widgets and watches what it emits. Each test
// builds its own dialog on the stack, configures it through open(), finds children by object name,
// clicks or types, and reads the outcome from signal spies and widget state. Two things outlive a
// single test: the recorder, which is attached once and emptied before each test or data row, and
// the process-wide default locale, which is put back after each one.
class SetupPickupDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each data row as well as each plain test. nurevaMapButton() compares the whole
    // list of recorded keys, so an event left from an earlier test would make it fail.
    void init() { recorder.clear(); }
    // The default locale belongs to the whole process, and the threshold tests switch it to de_DE.
    // Qt Test calls cleanup() even after a failed check, so a failing German row can't leak its
    // locale into the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void brandTable_data();
    void brandTable();
    void threshold_data();
    void threshold();
    void storedThresholdShown_data();
    void storedThresholdShown();
    void tesiraLogicSavesTheMode();
    void shureSavesChannelInformationFirst_data();
    void shureSavesChannelInformationFirst();
    void nurevaMapButton();
    void cancelAndCloseOnlyHide();
    void retextKeepsTheModel();

private:
    // findChild() searches the whole widget tree and matches on object name and type together. A
    // base type matches too, which is why "MapButton" can be fetched as QWidget or as QToolButton.
    // With no match it returns null, so renaming a widget in the dialog means changing the name
    // here as well.
    template<typename T>
    static T *child(ChannelPickupDialog &d, const char *name)
    {
        return d.findChild<T *>(QString::fromLatin1(name));
    }
    // Configured as the window does before showing it, then shown.
    static void open(ChannelPickupDialog &d, const QString &model, int mode, int threshold, bool talkerOnly = false);
    UsageEventRecorder recorder;
};

void SetupPickupDialogTest::initTestCase()
{
    // A failed check in initTestCase() makes Qt Test skip all the test functions, so nothing is
    // clicked or reported unless the environment is isolated.
    QVERIFY(TestEnvironment::isIsolated());
    // Both reporters feed one recorder; the reporter field of each event tells them apart later.
    recorder.attach(BigData::RequireBigData());
    recorder.attach(BigDataGA4::RequireBigData());
}

// The model goes in first, the choice of mode last, then show(). Showing matters to the checks:
// isVisible() on a child is true only while its window is shown too. A mode other than 0 or 1
// skips setIndex() and leaves the dialog's own selection and threshold.
void SetupPickupDialogTest::open(ChannelPickupDialog &d, const QString &model, int mode, int threshold,
                                 bool talkerOnly)
{
    d.setMicModel(model);
    // The match is case sensitive: "Nureva hdl410" qualifies in mode 1 but not in mode 0, and a
    // model spelled "HDL410" would not qualify at all.
    d.configChannelMapBtnVisibility(mode == 1 && model.contains(QLatin1String("hdl410")));
    d.configTalkerPositionOnlyVisibility(model.contains(QLatin1String("MXA920")), talkerOnly);
    if (mode == 0 || mode == 1)
        d.setIndex(mode, threshold);
    d.show();
}

// The model is the stored name and the label is what the user sees, and the two may differ: "Biamp
// Tesira" is shown as "Biamp Systems". The test opens each row in mode 0, so hints and panels are
// those of the first mode.
void SetupPickupDialogTest::brandTable_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("thresholdPanel");
    QTest::addColumn<bool>("talkerPanel");
    QTest::newRow("Shure MXA920") << "Shure MXA920" << "Shure MXA920" << QStringList{"Lobe", "Coverage"}
                                  << "Select Lobe, Autocoverage needs to be turned off" << false << true;
    QTest::newRow("Nureva hdl410") << "Nureva hdl410" << "Nureva HDL410" << QStringList{"Direction", "Coverage"}
                                   << "" << false << false;
    // Qt Test turns these literals into QString as UTF-8, so the é must stay UTF-8 in the source.
    // The hint is compared exactly, including its \r\n breaks.
    QTest::newRow("Biamp Tesira") << "Biamp Tesira" << "Biamp Systems" << QStringList{"Parle Azimuth", "Tesira Logic"}
                                  << "The Instance Tag of the block to be controlled must be:\r\nParlé microphone "
                                     "block: BrenaParleMicX (X=1-6).\r\nLogic Meter Block Parle Processing Block "
                                     "active mic output: BrenaActiveMic."
                                  << true << false;
    // A model outside the known brands keeps its own name as the label and gets no modes, hint or
    // panels.
    QTest::newRow("Yamaha X") << "Yamaha X" << "Yamaha X" << QStringList{} << "" << false << false;
    QTest::newRow("empty") << "" << "" << QStringList{} << "" << false << false;
}

void SetupPickupDialogTest::brandTable()
{
    QFETCH(QString, model);
    QFETCH(QString, label);
    QFETCH(QStringList, modes);
    QFETCH(QString, hint);
    QFETCH(bool, thresholdPanel);
    QFETCH(bool, talkerPanel);
    ChannelPickupDialog d;
    // Before a model is set the label reads "(None)". Setting an empty model is a different state:
    // the "empty" row expects an empty label.
    QCOMPARE(child<QLabel>(d, "micModelName")->text(), QStringLiteral("(None)"));
    open(d, model, 0, 80);
    QCOMPARE(child<QLabel>(d, "micModelName")->text(), label);
    // Plain text makes the label show a model name literally; with automatic format detection, a
    // name holding markup could be rendered as rich text.
    QCOMPARE(child<QLabel>(d, "micModelName")->textFormat(), Qt::PlainText);
    auto *box = child<QComboBox>(d, "PickupComboBox");
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) {
        shown.append(box->itemText(i));
        QCOMPARE(box->itemData(i, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    }
    QCOMPARE(shown, modes);
    auto *hintLabel = child<QLabel>(d, "hintLabel");
    // The hint label may be visible only when it has text, so the expected visibility is derived
    // from the hint column and has no column of its own.
    QCOMPARE(hintLabel->isVisible(), !hint.isEmpty());
    QCOMPARE(hintLabel->text(), hint);
    QCOMPARE(child<QWidget>(d, "IntensityThresholdWidget")->isVisible(), thresholdPanel);
    QCOMPARE(child<QWidget>(d, "TalkerPositionAdvancedWidget")->isVisible(), talkerPanel);
    // Holds for the Nureva row too, because its map button belongs to mode 1 and the rows open in
    // mode 0.
    QVERIFY(!child<QWidget>(d, "MapButton")->isVisible());

    QSignalSpy pickup(&d, &ChannelPickupDialog::emitSetChannelPickup);
    // Without modes the combo box has no items, so its index stays -1 although open() asked for 0.
    // Save still emits, with -1, and closes the dialog; receivers have to cope with that value.
    // Saving with modes present is left to the tests below.
    if (modes.isEmpty()) {
        QTest::mouseClick(child<QToolButton>(d, "SaveButton"), Qt::LeftButton);
        QCOMPARE(pickup.count(), 1);
        QCOMPARE(pickup.at(0).at(0).toInt(), -1);
        QVERIFY(!d.isVisible());
    }
}

// The threshold is typed as a fraction and saved in hundredths, so "0.01" becomes 1 and "1"
// becomes 100. Zero, an empty field and 1.5 are refused. The same seven inputs run under both
// locales with the same results: the dot remains the decimal sign even where the default locale
// uses a comma.
void SetupPickupDialogTest::threshold_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("saved"); // -1: refused
    for (const char *locale : {"C", "de_DE"}) {
        const QString l = QString::fromLatin1(locale);
        QTest::addRow("%s: 1", locale) << l << "1" << 100;
        QTest::addRow("%s: 1.00", locale) << l << "1.00" << 100;
        QTest::addRow("%s: 0.01", locale) << l << "0.01" << 1;
        // In double arithmetic 0.29 * 100 comes out just below 29, so truncating would save 28.
        // This row holds the conversion to rounding.
        QTest::addRow("%s: 0.29", locale) << l << "0.29" << 29;
        QTest::addRow("%s: 0", locale) << l << "0" << -1;
        QTest::addRow("%s: empty", locale) << l << "" << -1;
        QTest::addRow("%s: 1.5", locale) << l << "1.5" << -1;
    }
}

void SetupPickupDialogTest::threshold()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(int, saved);
    // Has to come before the dialog is built, because widgets and validators take the default
    // locale when they are constructed.
    QLocale::setDefault(QLocale(locale));
    ChannelPickupDialog d;
    open(d, QStringLiteral("Biamp Tesira"), 0, 80);
    auto *field = child<QLineEdit>(d, "IntensityThresholdLineEdit");
    // open() has already put 0.8 in the field, and typing would add to it.
    field->clear();
    // Key clicks pass through any validator on the field, which setText() would bypass. The
    // comparison after it proves that no character was swallowed, so "1.5" can be typed and is
    // turned down only by Save.
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), typed);
    QSignalSpy pickup(&d, &ChannelPickupDialog::emitSetChannelPickup);
    QSignalSpy threshold(&d, &ChannelPickupDialog::emitSetIntensityThreshold);
    QTest::mouseClick(child<QToolButton>(d, "SaveButton"), Qt::LeftButton);
    auto *error = child<QLabel>(d, "IntensityThresholdIncorrectLabel");
    // A refusal shows the error, emits neither signal, keeps the typed text and leaves the dialog
    // open for a correction.
    if (saved < 0) {
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Please enter the correct intensity threshold"));
        QCOMPARE(pickup.count() + threshold.count(), 0);
        QCOMPARE(field->text(), typed);
        QVERIFY(d.isVisible());
        return;
    }
    QCOMPARE(pickup.count(), 1);
    QCOMPARE(pickup.at(0).at(0).toInt(), 0);
    QCOMPARE(threshold.count(), 1);
    QCOMPARE(threshold.at(0).at(0).toInt(), saved);
    QVERIFY(!d.isVisible());
}

// The way back from hundredths to text: 80 shows as "0.8" and 5 as "0.05", without padding zeros
// and with a dot under either locale.
void SetupPickupDialogTest::storedThresholdShown_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    for (const char *locale : {"C", "de_DE"}) {
        QTest::addRow("%s: 80", locale) << QString::fromLatin1(locale) << 80 << "0.8";
        QTest::addRow("%s: 100", locale) << QString::fromLatin1(locale) << 100 << "1";
        QTest::addRow("%s: 5", locale) << QString::fromLatin1(locale) << 5 << "0.05";
    }
}

void SetupPickupDialogTest::storedThresholdShown()
{
    QFETCH(QString, locale);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QLocale::setDefault(QLocale(locale));
    ChannelPickupDialog d;
    open(d, QStringLiteral("Biamp Tesira"), 0, stored);
    QCOMPARE(child<QLineEdit>(d, "IntensityThresholdLineEdit")->text(), shown);
    // Reading the value back must return the stored integer exactly, so opening a dialog and
    // reading it changes nothing.
    QCOMPARE(d.getIntensityThreshold(), stored);
}

// In mode 1 the threshold plays no part. The field holds "0", which Save refuses in mode 0, yet
// here the panel is hidden, the save goes through and no threshold is emitted.
void SetupPickupDialogTest::tesiraLogicSavesTheMode()
{
    ChannelPickupDialog d;
    open(d, QStringLiteral("Biamp Tesira"), 1, 0);
    QCOMPARE(child<QLineEdit>(d, "IntensityThresholdLineEdit")->text(), QStringLiteral("0"));
    QVERIFY(!child<QWidget>(d, "IntensityThresholdWidget")->isVisible());
    QCOMPARE(child<QLabel>(d, "hintLabel")->text(),
             QStringLiteral("The Instance Tag of the block to be controlled must be:\r\nLogic Meter block: "
                            "BrenaMeterX (X=1-4)."));
    QSignalSpy pickup(&d, &ChannelPickupDialog::emitSetChannelPickup);
    QSignalSpy threshold(&d, &ChannelPickupDialog::emitSetIntensityThreshold);
    QTest::mouseClick(child<QToolButton>(d, "SaveButton"), Qt::LeftButton);
    QCOMPARE(pickup.count(), 1);
    QCOMPARE(pickup.at(0).at(0).toInt(), 1);
    QCOMPARE(threshold.count(), 0);
    QVERIFY(!d.isVisible());
}

void SetupPickupDialogTest::shureSavesChannelInformationFirst_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("talkerOnly");
    // In the first two rows the chosen entry contradicts the stored flag, which proves that Save
    // reads the combo box and not the value passed to open(). Row 1 means true and row 0 false.
    // With the panel hidden, false is emitted even though true was stored.
    QTest::addColumn<int>("row"); // the row chosen in the shown panel; -1 hidden
    QTest::addColumn<bool>("emitted");
    QTest::newRow("MXA920, Talker Position") << "Shure MXA920" << false << 1 << true;
    QTest::newRow("MXA920, Automixer Gate Out") << "Shure MXA920" << true << 0 << false;
    QTest::newRow("panel hidden, stored true") << "Shure MXA910" << true << -1 << false;
}

void SetupPickupDialogTest::shureSavesChannelInformationFirst()
{
    QFETCH(QString, model);
    QFETCH(bool, talkerOnly);
    QFETCH(int, row);
    QFETCH(bool, emitted);
    ChannelPickupDialog d;
    open(d, model, 1, 80, talkerOnly);
    auto *box = child<QComboBox>(d, "TalkerPositionAdvancedComboBox");
    QCOMPARE(box->isVisible(), row >= 0);
    if (row >= 0)
        box->setCurrentIndex(row);
    // Both handlers append to one list because the order across two signals matters here, and two
    // separate spies could not show it. The talker flag has to arrive before the mode.
    QStringList order;
    connect(&d, &ChannelPickupDialog::emitSetTalkerPositionOnly, this,
            [&order](bool on) { order.append(on ? QStringLiteral("talker:true") : QStringLiteral("talker:false")); });
    connect(&d, &ChannelPickupDialog::emitSetChannelPickup, this,
            [&order](int idx) { order.append(QStringLiteral("mode:%1").arg(idx)); });
    QTest::mouseClick(child<QToolButton>(d, "SaveButton"), Qt::LeftButton);
    QCOMPARE(order, (QStringList{emitted ? QStringLiteral("talker:true") : QStringLiteral("talker:false"),
                                 QStringLiteral("mode:1")}));
}

void SetupPickupDialogTest::nurevaMapButton()
{
    ChannelPickupDialog d;
    open(d, QStringLiteral("Nureva hdl410"), 0, 80);
    auto *map = child<QToolButton>(d, "MapButton");
    auto *info = child<QPushButton>(d, "labelCoverageMapInfo");
    auto *popup = child<QWidget>(d, "CoverageMapInfoWidget");
    auto *modes = child<QComboBox>(d, "PickupComboBox");
    QVERIFY(!map->isVisible() && !info->isVisible());
    // setCurrentIndex() emits currentIndexChanged but not activated, so the button and icon have
    // to follow the index itself, not just a pick made by the user.
    modes->setCurrentIndex(1);
    QVERIFY(map->isVisible() && info->isVisible());
    QVERIFY(!child<QLabel>(d, "hintLabel")->isVisible());

    QTest::mouseClick(info, Qt::LeftButton);
    QVERIFY(popup->isVisible());
    QTest::mouseClick(child<QPushButton>(d, "okBtn"), Qt::LeftButton);
    QVERIFY(!popup->isVisible());
    QTest::mouseClick(info, Qt::LeftButton);
    QVERIFY(popup->isVisible());
    // Row 0 hides the button and icon; the open pop-up stays until "OK".
    modes->setCurrentIndex(0);
    QVERIFY(!map->isVisible() && !info->isVisible());
    QVERIFY(popup->isVisible());
    modes->setCurrentIndex(1);

    QSignalSpy shown(&d, &ChannelPickupDialog::emitShowChannelMapDialog);
    QSignalSpy older(&d, &ChannelPickupDialog::emitSendUsageData);
    QTest::mouseClick(map, Qt::LeftButton);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(older.count(), 1);
    QCOMPARE(older.at(0).at(0).toInt(), int(BigData::Event_ChannelMapSetting));
    // The number is pinned beside the enum name, so renumbering the enum fails here even though
    // the line above would still pass.
    QCOMPARE(older.at(0).at(0).toInt(), 0x11000060);
    // The six arguments after the code are all -1; index 0 is the code itself, so the loop starts
    // at 1.
    for (int v = 1; v <= 6; ++v)
        QCOMPARE(older.at(0).at(v).toInt(), -1);
    const QList<UsageEventRecorder::Event> events = recorder.events;
    QCOMPARE(recorder.keys(Reporter::Ga4), QStringList{QStringLiteral("Event_ChannelMapSetting")});
    for (const UsageEventRecorder::Event &e : events) {
        if (e.reporter == Reporter::Ga4) {
            // The same event name carries a different code on each path: 0x11000063 for GA4 and
            // 0x11000060 on the dialog's own signal. They must not be merged.
            QCOMPARE(e.command, 0x11000063);
            QCOMPARE(e.values, (QVariantList{-1, -1, -1, -1, -1, -1}));
        }
    }
    // Opening the map leaves this dialog up. Closing the dialog, unlike changing the row, does
    // take the pop-up down with it.
    QVERIFY(d.isVisible());
    d.close();
    QVERIFY(!popup->isVisible());
}

// Cancel hides the dialog without undoing edits: shown again, it still has 0.42 and row 1. Whoever
// reuses a dialog must therefore configure it again before showing it.
void SetupPickupDialogTest::cancelAndCloseOnlyHide()
{
    ChannelPickupDialog d;
    open(d, QStringLiteral("Biamp Tesira"), 0, 80);
    auto *field = child<QLineEdit>(d, "IntensityThresholdLineEdit");
    field->setText(QStringLiteral("0.42"));
    child<QComboBox>(d, "PickupComboBox")->setCurrentIndex(1);
    QSignalSpy pickup(&d, &ChannelPickupDialog::emitSetChannelPickup);
    QSignalSpy threshold(&d, &ChannelPickupDialog::emitSetIntensityThreshold);
    QSignalSpy talker(&d, &ChannelPickupDialog::emitSetTalkerPositionOnly);
    QTest::mouseClick(child<QToolButton>(d, "CancelButton"), Qt::LeftButton);
    QVERIFY(!d.isVisible());
    d.show();
    QCOMPARE(field->text(), QStringLiteral("0.42"));
    QCOMPARE(d.getPickupMode(), 1);
    d.close();
    QVERIFY(!d.isVisible());
    QCOMPARE(pickup.count() + threshold.count() + talker.count(), 0);
    // With this attribute close() would delete the dialog, while its owner expects to show the
    // same object again.
    QVERIFY(!d.testAttribute(Qt::WA_DeleteOnClose));
}

// updateString() rebuilds the texts. The stored model survives in its raw form, the mode list is
// refilled without duplicates (still 2 entries), and the selection falls back from 1 to 0, so a
// caller that needs the old mode must set it again.
void SetupPickupDialogTest::retextKeepsTheModel()
{
    ChannelPickupDialog d;
    open(d, QStringLiteral("Biamp Tesira"), 1, 80);
    d.updateString();
    QCOMPARE(d.getMicModel(), QStringLiteral("Biamp Tesira"));
    QCOMPARE(child<QLabel>(d, "micModelName")->text(), QStringLiteral("Biamp Systems"));
    QCOMPARE(d.getPickupMode(), 0);
    QCOMPARE(child<QComboBox>(d, "PickupComboBox")->count(), 2);
}

QTEST_MAIN(SetupPickupDialogTest)
#include "tst_setup_pickup_dialog.moc"
