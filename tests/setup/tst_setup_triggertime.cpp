// The trigger-time dialog offscreen: loading with its normalisation, the
// far-end section by model, Save with its checks, usage events and signals,
// Cancel and closing, the unseen loader and setDeviceTriggerTime.
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "UsageEventRecorder.h"
#include "analytics/BigDataGA4.h"
#include "setup/SettingTriggerTimeWidget.h"

#include <QSignalSpy>
#include <QTest>

using Reporter = UsageEventRecorder::Reporter;

namespace {

// Builds one stored group in the form the dialog loads. Preset and go-back times are strings in
// milliseconds, so a test can also pass text that is not a number. The windows and the far-end
// time are plain integers in milliseconds.
PTZDevice group(const QString &preset, const QString &goBack, int multiple, int trigger, int quit, int farEnd,
                const QString &model = QStringLiteral("Shure"), const QString &modePage = QStringLiteral("0"))
{
    PTZDevice g;
    g.deviceName = QStringLiteral("Room");
    g.goPresetTime = preset;
    g.goBackDefaultTime = goBack;
    g.multipleSpeaker = multiple;
    g.multipleSpeakerTriggerTime = trigger;
    g.multipleSpeakerQuitTime = quit;
    g.farEndSpeakerTriggerTime = farEnd;
    g.channelPickupMicModel = model;
    g.modePage = modePage;
    return g;
}

} // namespace

// Each test function builds its own dialog on the stack, so widget state does not carry over
// between rows. The event recorder and the log capture are shared, which is why init() has to
// empty both.
class TriggerTimeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, so no dialog is created in a run
        // that is not isolated.
        QVERIFY(TestEnvironment::isIsolated());
        MicLogCapture::instance();
        recorder.attach(BigDataGA4::RequireBigData());
    }
    // Qt Test calls this before each data row, not just once per function. Without it, a log line
    // or event left by an earlier row could satisfy a check in a later one.
    void init()
    {
        recorder.clear();
        MicLogCapture::instance().clear();
    }
    void load_data();
    void load();
    void farEndByModel_data();
    void farEndByModel();
    void saveThreeTimes_data();
    void saveThreeTimes();
    void saveGoBack_data();
    void saveGoBack();
    void usageEventsInOrder();
    void cancelAndClose();
    void unseenLoaderAndSetter();

private:
    UsageEventRecorder recorder;
};

// The socket column lists the signal's arguments in order: group index, preset time, go-back time,
// multiple-speaker mode, trigger window, quit window and far-end time.
void TriggerTimeTest::load_data()
{
    QTest::addColumn<PTZDevice>("g");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("goBack");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QVariantList>("socket");
    // 1500 ms is not kept: it loads as "1 sec" and goes out as 1000.
    QTest::newRow("1500") << group("1500", "0", 0, 5000, 5000, 0) << "1 sec" << "Disable" << "" << ""
                          << QVariantList{0, 1000, 0, 0, 5000, 5000, 0};
    // 900000 ms divides into 15 whole minutes with 0 seconds left over.
    QTest::newRow("900000") << group("500", "900000", 0, 5000, 5000, 0) << "0.5 sec"
                            << "Enable after below time interval" << "15" << "0"
                            << QVariantList{0, 500, 900000, 0, 5000, 5000, 0};
    // Below one minute the minute field shows "0" and is not left empty. It is empty only when
    // go-back is disabled.
    QTest::newRow("30000") << group("2000", "30000", 0, 5000, 5000, 0) << "2 sec"
                           << "Enable after below time interval" << "0" << "30"
                           << QVariantList{0, 2000, 30000, 0, 5000, 5000, 0};
    // Each unusable value falls back on its own: "x" to 1000, the empty go-back to 0, windows 7000
    // and 1 to 5000, and far-end 1234 to 0. The mode 0x01 still reaches the socket as it was
    // loaded.
    QTest::newRow("0x01, unknown windows and far-end") << group("x", "", 0x01, 7000, 1, 1234) << "1 sec" << "Disable"
                                                       << "" << "" << QVariantList{0, 1000, 0, 0x01, 5000, 5000, 0};
}

// Checks what loading puts in the widgets, then what the socket signal carries without a Save. The
// dialog must stay hidden throughout, because loading may not open it.
void TriggerTimeTest::load()
{
    QFETCH(PTZDevice, g);
    SettingTriggerTimeWidget dialog;
    dialog.setDeviceList({g});
    dialog.loadDeviceTriggerTime(0);
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("SettingTriggerTimeWidget .. loadDeviceTriggerTime .. currentIdx=0")));
    QTEST(dialog.triggerPresetTimeComboBox->currentText(), "trigger");
    QTEST(dialog.triggerGoDefaultPresetTimeComboBox->currentText(), "goBack");
    QTEST(dialog.goDefaultPresetMinuteLineEdit->text(), "minutes");
    QTEST(dialog.goDefaultPresetSecondLineEdit->text(), "seconds");
    QVERIFY(dialog.isHidden());
    // The spy is made after loading, so the single emission counted below belongs to the explicit
    // call.
    QSignalSpy socket(&dialog, &SettingTriggerTimeWidget::emitUpdateTimeSocket);
    dialog.setTriggerTimeToSocketControl();
    QCOMPARE(socket.count(), 1);
    QTEST(QVariantList(socket.at(0)), "socket");
    // Save builds the mode from the widgets instead of passing the loaded number on. With both
    // boxes clear, 0x01 therefore becomes 0x11 in the store signal although the socket call above
    // sent 0x01.
    if (g.multipleSpeaker == 0x01) {
        QCOMPARE(dialog.multipleSpeakerComboBox->currentText(), QStringLiteral("Back to Preset 0"));
        QVERIFY(!dialog.countByAudioSignalCheckBox->isChecked());
        QVERIFY(!dialog.checkPresetPointCheckBox->isChecked());
        // Saved as 0x11.
        QSignalSpy saved(&dialog, &SettingTriggerTimeWidget::emitUpdateTime);
        dialog.on_SaveButton_clicked();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(3).toInt(), 0x11);
    } else if (g.goPresetTime == QLatin1String("1500") || g.goBackDefaultTime == QLatin1String("900000")) {
        // Saved unchanged: no trigger or go-back event.
        QSignalSpy saved(&dialog, &SettingTriggerTimeWidget::emitUpdateTime);
        dialog.on_SaveButton_clicked();
        QCOMPARE(saved.count(), 1);
        // The value after normalisation is what gets saved and what counts as unchanged. The first
        // row loads 1500 as 1000 and saves 1000, yet records no event.
        QCOMPARE(saved.at(0).at(1).toInt(), g.goPresetTime == QLatin1String("1500") ? 1000 : 500);
        QCOMPARE(saved.at(0).at(2).toInt(), g.goBackDefaultTime.toInt());
        QVERIFY(recorder.keys(Reporter::Ga4).isEmpty());
    }
    // A position outside the list keeps the loaded group.
    dialog.loadDeviceTriggerTime(4);
    // The list holds one group, so position 4 is refused with a log line and the current index
    // stays at 0.
    QCOMPARE(dialog.getCurrentIndex(), 0);
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("no group at 4")));
}

// The rows show that the model match ignores case and accepts further text after the name, while
// an empty model gets the short dialog.
void TriggerTimeTest::farEndByModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("height");
    QTest::newRow("Sennheiser") << "Sennheiser" << 647;
    QTest::newRow("sennheiser TCC2") << "sennheiser TCC2" << 647;
    QTest::newRow("SENNHEISER") << "SENNHEISER" << 647;
    QTest::newRow("Shure") << "Shure" << 575;
    QTest::newRow("empty") << "" << 575;
}

void TriggerTimeTest::farEndByModel()
{
    QFETCH(QString, model);
    QFETCH(int, height);
    SettingTriggerTimeWidget dialog;
    dialog.setDeviceList({group("1000", "0", 0, 5000, 5000, 3000, model)});
    dialog.loadDeviceTriggerTime(0);
    QCOMPARE(dialog.height(), height);
    // isHidden() is used because the dialog is never shown: isVisible() would be false for both
    // kinds of model and prove nothing.
    QCOMPARE(dialog.farEndSpeakerTriggerGoDefaultPresetTimeComboBox->isHidden(), height == 575);
    // The button moves by the same 72 pixels as the dialog height: 647 - 575 and 588 - 516.
    QCOMPARE(dialog.SaveButton->y(), height == 647 ? 588 : 516);
    QSignalSpy saved(&dialog, &SettingTriggerTimeWidget::emitUpdateTime);
    dialog.on_SaveButton_clicked();
    QCOMPARE(saved.at(0).at(6).toInt(), 3000); // also while hidden
}

// The three int columns are combo box indexes, not times. Window indexes 0 to 3 stand for 5, 10,
// 15 and 20 seconds, w1 being the trigger window and w2 the quit window. The rows fit one rule: a
// window must be longer than three times the trigger time.
void TriggerTimeTest::saveThreeTimes_data()
{
    QTest::addColumn<int>("trigger"); // list index
    QTest::addColumn<int>("w1");
    QTest::addColumn<int>("w2");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<QString>("modePage");
    QTest::addColumn<bool>("accepted");
    // Three times 5 s is 15 s, and a window equal to that is refused. The next row passes with 20
    // s in both.
    QTest::newRow("5 s, 15/20") << 5 << 2 << 3 << false << "0" << false;
    QTest::newRow("5 s, 20/20") << 5 << 3 << 3 << false << "0" << true;
    // Counting by audio signal takes the trigger window out of the check, so its 15 s no longer
    // matters and the 20 s quit window passes.
    QTest::newRow("5 s, 15/20, audio box") << 5 << 2 << 3 << true << "0" << true;
    // Same values, but mode page "1" hides the audio box, so its tick must not lift the check.
    QTest::newRow("5 s, 15/20, Active Position") << 5 << 2 << 3 << true << "1" << false;
    QTest::newRow("4 s, 15/15") << 4 << 2 << 2 << false << "0" << true;
    // Three times 2 s is 6 s, which the 5 s trigger window does not reach.
    QTest::newRow("2 s, 5/10") << 2 << 0 << 1 << false << "0" << false;
    QTest::newRow("0.5 s, 5/5") << 0 << 0 << 0 << false << "0" << true;
}

void TriggerTimeTest::saveThreeTimes()
{
    QFETCH(int, trigger);
    QFETCH(int, w1);
    QFETCH(int, w2);
    QFETCH(bool, audio);
    QFETCH(QString, modePage);
    QFETCH(bool, accepted);
    SettingTriggerTimeWidget dialog;
    dialog.setDeviceList({group("1000", "0", 0, 5000, 5000, 0, QStringLiteral("Shure"), modePage)});
    dialog.loadDeviceTriggerTime(0);
    // Shown for real, because the visibility check after the click tells whether Save closed the
    // dialog.
    dialog.show();
    dialog.triggerPresetTimeComboBox->setCurrentIndex(trigger);
    dialog.multipleSpeakerComboBox->setCurrentIndex(1);
    // setChecked() also works on a hidden box. That is how the Active Position row gets a tick the
    // user could not have set.
    dialog.countByAudioSignalCheckBox->setChecked(audio);
    if (modePage == QLatin1String("0"))
        QCOMPARE(dialog.multipleSpeakerTriggerTimeComboBox->isEnabled(), !audio);
    else
        QVERIFY(dialog.countByAudioSignalCheckBox->isHidden());
    // Setting the index from code works even when the combo box is disabled, so the audio row
    // really holds a window that would otherwise be refused.
    dialog.multipleSpeakerTriggerTimeComboBox->setCurrentIndex(w1);
    dialog.multipleSpeakerQuitTimeComboBox->setCurrentIndex(w2);
    QSignalSpy socket(&dialog, &SettingTriggerTimeWidget::emitUpdateTimeSocket);
    QSignalSpy saved(&dialog, &SettingTriggerTimeWidget::emitUpdateTime);
    QSignalSpy usage(&dialog, &SettingTriggerTimeWidget::emitSendUsageData);
    // Separate spies cannot show which signal came first. Both lambdas append to one list, which
    // keeps the order: socket before store.
    QList<QString> order;
    connect(&dialog, &SettingTriggerTimeWidget::emitUpdateTimeSocket, this, [&] { order << QStringLiteral("socket"); });
    connect(&dialog, &SettingTriggerTimeWidget::emitUpdateTime, this, [&] { order << QStringLiteral("store"); });
    dialog.SaveButton->click();
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("SettingTriggerTimeWidget .. on_SaveButton_clicked() .. "
                                                              "preset idx=%1, goDefaultPreset idx=0")
                                                   .arg(trigger)));
    QCOMPARE(saved.count(), accepted ? 1 : 0);
    QCOMPARE(socket.count(), accepted ? 1 : 0);
    // A refused Save leaves the dialog open with the message showing. An accepted one closes it.
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(dialog.MultipleSpeakerIncorrectLabel->isHidden(), accepted);
    if (!accepted) {
        QCOMPARE(usage.count(), 0);
        return;
    }
    QCOMPARE(order, (QList<QString>{QStringLiteral("socket"), QStringLiteral("store")}));
    QCOMPARE(saved.at(0), socket.at(0));
}

// The saved column is the go-back time in milliseconds. The two message columns say which field's
// warning must show.
void TriggerTimeTest::saveGoBack_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<int>("saved"); // -1 refused
    QTest::addColumn<bool>("minuteMessage");
    QTest::addColumn<bool>("secondMessage");
    QTest::newRow("both empty") << 1 << "" << "" << -1 << true << true;
    // 1 s equals the trigger time and is refused, so go-back must be longer than the trigger. Only
    // the seconds field is marked.
    QTest::newRow("0 min 1 s, trigger 1 s") << 1 << "0" << "1" << -1 << false << true;
    // An empty minute field counts as 0 once seconds are given, and 1000 ms is longer than the 500
    // ms trigger.
    QTest::newRow("empty min 1 s, trigger 0.5 s") << 0 << "" << "1" << 1000 << false << false;
    QTest::newRow("5 min, empty seconds") << 1 << "5" << "" << 300000 << false << false;
    // 99 x 60000 + 59 x 1000 = 5999000.
    QTest::newRow("99 min 59 s") << 1 << "99" << "59" << 5999000 << false << false;
}

void TriggerTimeTest::saveGoBack()
{
    QFETCH(int, trigger);
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(int, saved);
    SettingTriggerTimeWidget dialog;
    dialog.setDeviceList({group("1000", "0", 0, 5000, 5000, 0)});
    dialog.loadDeviceTriggerTime(0);
    dialog.triggerPresetTimeComboBox->setCurrentIndex(trigger);
    // Go-back was loaded as disabled. Index 1 enables the two fields, and it comes before the
    // texts because a change to "Disable" would empty them.
    dialog.triggerGoDefaultPresetTimeComboBox->setCurrentIndex(1);
    QVERIFY(dialog.goDefaultPresetMinuteLineEdit->isEnabled());
    dialog.goDefaultPresetMinuteLineEdit->setText(minutes);
    dialog.goDefaultPresetSecondLineEdit->setText(seconds);
    QSignalSpy store(&dialog, &SettingTriggerTimeWidget::emitUpdateTime);
    dialog.on_SaveButton_clicked();
    QTEST(!dialog.MinuteIncorrectLabel->isHidden(), "minuteMessage");
    QTEST(!dialog.SecondIncorrectLabel->isHidden(), "secondMessage");
    QCOMPARE(store.count(), saved < 0 ? 0 : 1);
    if (saved >= 0) {
        QCOMPARE(store.at(0).at(2).toInt(), saved);
        // Save writes the assumed "0" back into the empty seconds field. Only the five-minute row
        // gets here.
        if (seconds.isEmpty())
            QCOMPARE(dialog.goDefaultPresetSecondLineEdit->text(), QStringLiteral("0"));
    }
    // "Disable" empties both fields.
    dialog.triggerGoDefaultPresetTimeComboBox->setCurrentIndex(0);
    QVERIFY(dialog.goDefaultPresetMinuteLineEdit->text().isEmpty());
    QVERIFY(!dialog.goDefaultPresetMinuteLineEdit->isEnabled());
}

// Changes several settings at once and checks that a single Save reports them in a fixed order.
// The trigger window stays at 5000, so no event for it is expected.
void TriggerTimeTest::usageEventsInOrder()
{
    SettingTriggerTimeWidget dialog;
    dialog.setDeviceList({group("1000", "0", 0, 5000, 5000, 0, QStringLiteral("Sennheiser"))});
    dialog.loadDeviceTriggerTime(0);
    dialog.triggerPresetTimeComboBox->setCurrentIndex(0);
    dialog.multipleSpeakerComboBox->setCurrentIndex(1);
    dialog.countByAudioSignalCheckBox->setChecked(true);
    dialog.checkPresetPointCheckBox->setChecked(true);
    dialog.multipleSpeakerQuitTimeComboBox->setCurrentIndex(1);
    dialog.farEndSpeakerTriggerGoDefaultPresetTimeComboBox->setCurrentIndex(2);
    QSignalSpy usage(&dialog, &SettingTriggerTimeWidget::emitSendUsageData);
    QSignalSpy store(&dialog, &SettingTriggerTimeWidget::emitUpdateTime);
    dialog.on_SaveButton_clicked();
    // The edits map to 500 ms for trigger index 0, 0x81 for both boxes ticked, 10000 for quit
    // index 1 and 1000 for far-end index 2.
    QCOMPARE(store.at(0), (QList<QVariant>{0, 500, 0, 0x81, 5000, 10000, 1000}));
    QList<int> codes;
    for (const QList<QVariant> &e : usage)
        codes << e.at(0).toInt();
    // Five signals go out but six analytics events are recorded below, so the two lists do not
    // match one to one.
    QCOMPARE(codes, (QList<int>{0x11000013, 0x11000059, 0x1100005A, 0x1100005B, 0x1100005D}));
    QCOMPARE(usage.at(1).at(1).toString(), QStringLiteral("Back to Preset 0"));
    QCOMPARE(usage.at(2).at(1).toString(), QStringLiteral("On"));
    QCOMPARE(usage.at(3).at(1).toString(), QStringLiteral("On"));
    QCOMPARE(recorder.keys(Reporter::Ga4),
             (QStringList{QStringLiteral("Event_SetTriggerPresetTime"), QStringLiteral("Event_MultipleSpeaker"),
                          QStringLiteral("Event_MultipleSpeakerCountByAudioSignal"),
                          QStringLiteral("Event_MultipleSpeakerCheckPresetPosition"),
                          QStringLiteral("Event_MultipleSpeakerQuitTime"),
                          QStringLiteral("Event_FarEndSpeakerTriggerTime")}));
}

void TriggerTimeTest::cancelAndClose()
{
    SettingTriggerTimeWidget dialog;
    dialog.setDeviceList({group("1000", "0", 0, 5000, 5000, 0)});
    dialog.loadDeviceTriggerTime(0);
    dialog.show();
    dialog.triggerPresetTimeComboBox->setCurrentIndex(5);
    // Opens the info panel so that the checks after Cancel can prove it is hidden again along with
    // the dialog.
    dialog.labelMultipleSpeakerInfo->click();
    QVERIFY(!dialog.MultipleSpeakerInfoWidget->isHidden());
    QSignalSpy store(&dialog, &SettingTriggerTimeWidget::emitUpdateTime);
    QSignalSpy socket(&dialog, &SettingTriggerTimeWidget::emitUpdateTimeSocket);
    QSignalSpy usage(&dialog, &SettingTriggerTimeWidget::emitSendUsageData);
    dialog.CancelButton->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.MultipleSpeakerInfoWidget->isHidden());
    // Cancel has already hidden the dialog, so it is shown again to test close() as a separate way
    // out.
    dialog.show();
    dialog.close();
    // Counts cannot be negative, so a sum of 0 means none of the three signals was sent.
    QCOMPARE(store.count() + socket.count() + usage.count(), 0);
    // Reloading drops the abandoned choice of index 5 and shows the stored 1000 ms again.
    dialog.loadDeviceTriggerTime(0);
    QCOMPARE(dialog.triggerPresetTimeComboBox->currentText(), QStringLiteral("1 sec"));
}

void TriggerTimeTest::unseenLoaderAndSetter()
{
    SettingTriggerTimeWidget dialog;
    dialog.setDeviceList({group("1000", "0", 0, 5000, 5000, 0), group("3000", "60000", 0x21, 10000, 15000, 0)});
    // The arguments follow the order of the signals. The call selects the second group and its
    // values replace the stored 3000 and 60000 in the widgets, so 120000 ms reads as 2 minutes.
    dialog.setDeviceTriggerTime(1, 2000, 120000, 0x41, 20000, 20000, 0);
    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog.getCurrentIndex(), 1);
    QCOMPARE(dialog.triggerPresetTimeComboBox->currentText(), QStringLiteral("2 sec"));
    QCOMPARE(dialog.goDefaultPresetMinuteLineEdit->text(), QStringLiteral("2"));
    // 0x41 means the preset check is on and audio counting is off. With both on the mode is 0x81,
    // as in usageEventsInOrder().
    QVERIFY(dialog.checkPresetPointCheckBox->isChecked());
    QVERIFY(!dialog.countByAudioSignalCheckBox->isChecked());
    QSignalSpy socket(&dialog, &SettingTriggerTimeWidget::emitUpdateTimeSocket);
    dialog.setTriggerTimeToSocketControl();
    QCOMPARE(socket.at(0), (QList<QVariant>{1, 2000, 120000, 0x41, 20000, 20000, 0}));
}

// Creates the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TriggerTimeTest)
#include "tst_setup_triggertime.moc"
