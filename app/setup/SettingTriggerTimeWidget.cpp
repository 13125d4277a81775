/*
 * Edits the timing values of one group and hands them on by signals. A load copies the group out
 * of deviceList, replaces times the lists cannot show by defaults and keeps the result in members;
 * showValues writes these into the controls and places the parts that depend on the group. Save
 * reads the controls back, checks them, reports usage for whatever differs from the members and
 * emits the new set twice. The members are thus the baseline for comparison and do not follow
 * edits.
 */
#include "setup/SettingTriggerTimeWidget.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "database/DBManager.h"
#include "foundation/Util.h"
#include "pairing/TriggerTimeRules.h"
#include "widgets/UtilWidgets.h"

#include <QAbstractItemView>
#include <QRegularExpressionValidator>
#include <QStyleFactory>
#include <QStyledItemDelegate>

namespace {

// The background #0e0e0e is also set as item data, as QColor(0x0e, 0x0e, 0x0e), so change both
// together.
const char *const kListStyle =
    "QComboBox { color: #ffffff; background-color: #0e0e0e; border: 1px solid #565656; border-radius: 4px; "
    "padding-left: 10px; font: 14px 'Arial'; } "
    "QComboBox:disabled { color: #646464; background-color: #282828; } "
    "QComboBox::drop-down { border: none; width: 24px; } "
    "QComboBox QAbstractItemView { color: #ffffff; background-color: #0e0e0e; outline: none; "
    "selection-background-color: #0599ff; border: 1px solid #565656; } "
    "QComboBox QAbstractItemView::item:hover { background-color: #0599ff; }";

void moveY(QWidget *w, int y)
{
    w->move(w->x(), y);
}

} // namespace

// Connects the handlers last, so that nothing done during the set-up runs one. No group is chosen
// yet: currentIndex stays -1 until loadDeviceTriggerTime or setDeviceTriggerTime is called.
SettingTriggerTimeWidget::SettingTriggerTimeWidget(DBManager *db, QWidget *parent)
    : ClosingDialog(parent)
    , manager(db)
{
    // A. 1-2.
    setupUi(this);
    fillLists();
    setFixedSize(640, 647);
    if (manager)
        manager->getDevice(deviceList);
    setWindowTitle(QStringLiteral("Brena Camvox"));

    // 3. Every list's look.
    const struct { QComboBox *box; int popup; } lists[] = {
        {triggerPresetTimeComboBox, 183}, {multipleSpeakerTriggerTimeComboBox, 124},
        {multipleSpeakerQuitTimeComboBox, 124}, {triggerGoDefaultPresetTimeComboBox, 64},
        {multipleSpeakerComboBox, 64}, {farEndSpeakerTriggerGoDefaultPresetTimeComboBox, 64}};
    // QWidget::setStyle does not take ownership, so the one style shared by the six lists is made
    // a child of the dialog. If the factory returns null, the lists stay on the default style.
    QStyle *windows = QStyleFactory::create(QStringLiteral("Windows"));
    if (windows)
        windows->setParent(this);
    for (const auto &l : lists) {
        for (int i = 0; i < l.box->count(); ++i) {
            l.box->setItemData(i, QColor(Qt::white), Qt::ForegroundRole);
            l.box->setItemData(i, QColor(0x0e, 0x0e, 0x0e), Qt::BackgroundRole);
        }
        l.box->setStyleSheet(QString::fromLatin1(kListStyle));
        l.box->setItemDelegate(new QStyledItemDelegate(l.box));
        l.box->setStyle(windows);
        l.box->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        l.box->view()->setAutoScroll(false);
        l.box->view()->setMinimumHeight(l.popup);
    }

    // 4. No field has focus; go-back fields off; one or two digits.
    triggerGoDefaultPresetLabel->setFocus();
    enableGoBackFields(false);
    const QRegularExpression digits(QStringLiteral("[0-9]{1,2}"));
    // The pattern limits the length, not the range: 75 can be typed and a field can stay empty, so
    // Save has to check the texts.
    goDefaultPresetMinuteLineEdit->setValidator(new QRegularExpressionValidator(digits, this));
    goDefaultPresetSecondLineEdit->setValidator(new QRegularExpressionValidator(digits, this));

    // 5. Messages and the pop-up hidden.
    for (QWidget *w : {static_cast<QWidget *>(MinuteIncorrectLabel), static_cast<QWidget *>(SecondIncorrectLabel),
                       static_cast<QWidget *>(MultipleSpeakerIncorrectLabel), MultipleSpeakerInfoWidget})
        w->hide();

    // 6.
    UtilWidgets::setDialogAttribute(this, false);
    BigDataGA4::RequireBigData();

    // The handlers are ordinary methods, not slots, so Qt's connection by object name skips them
    // despite their on_ names; each is connected once, here.
    connect(SaveButton, &QPushButton::clicked, this, &SettingTriggerTimeWidget::on_SaveButton_clicked);
    connect(CancelButton, &QPushButton::clicked, this, &SettingTriggerTimeWidget::on_CancelButton_clicked);
    connect(triggerGoDefaultPresetTimeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SettingTriggerTimeWidget::on_triggerGoDefaultPresetTimeComboBox_currentIndexChanged);
    connect(farEndSpeakerTriggerGoDefaultPresetTimeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &SettingTriggerTimeWidget::on_farEndSpeakerTriggerGoDefaultPresetTimeComboBox_currentIndexChanged);
    connect(multipleSpeakerComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SettingTriggerTimeWidget::on_multipleSpeakerComboBox_currentIndexChanged);
    connect(countByAudioSignalCheckBox, &QCheckBox::stateChanged, this,
            &SettingTriggerTimeWidget::on_countByAudioSignalCheckBox_stateChanged);
    connect(labelMultipleSpeakerInfo, &QToolButton::clicked, this,
            &SettingTriggerTimeWidget::on_labelMultipleSpeakerInfo_clicked);
    connect(okBtn, &QPushButton::clicked, this, &SettingTriggerTimeWidget::on_okBtn_clicked);
}

// Refills the lists with translated texts without losing the choice. Entries are known by
// position, so their order must agree with the indices TriggerTimeRules converts: index 1 is 1 sec
// in the first list but 0.5 sec in the far-end list.
void SettingTriggerTimeWidget::fillLists()
{
    auto fill = [](QComboBox *box, const QStringList &items, int current) {
        // Without the blocker clear() would emit currentIndexChanged, and the go-back handler
        // would empty the minute and second fields.
        const QSignalBlocker blocker(box);
        // Has to be read before clear(). A list that already has as many entries as the new one
        // keeps its position, as after a language change; otherwise the given default is used.
        const int keep = box->count() == items.size() ? box->currentIndex() : current;
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(keep);
        for (int i = 0; i < box->count(); ++i) {
            box->setItemData(i, QColor(Qt::white), Qt::ForegroundRole);
            box->setItemData(i, QColor(0x0e, 0x0e, 0x0e), Qt::BackgroundRole);
        }
    };
    const QStringList windows = {tr("5 sec"), tr("10 sec"), tr("15 sec"), tr("20 sec")};
    fill(triggerPresetTimeComboBox,
         {tr("0.5 sec"), tr("1 sec"), tr("2 sec"), tr("3 sec"), tr("4 sec"), tr("5 sec")}, 1);
    fill(triggerGoDefaultPresetTimeComboBox, {tr("Disable"), tr("Enable after below time interval")}, 0);
    fill(multipleSpeakerComboBox, {tr("Off"), tr("Back to Preset 0")}, 0);
    fill(multipleSpeakerTriggerTimeComboBox, windows, 0);
    fill(multipleSpeakerQuitTimeComboBox, windows, 0);
    fill(farEndSpeakerTriggerGoDefaultPresetTimeComboBox,
         {tr("Off"), tr("0.5 sec"), tr("1 sec"), tr("2 sec"), tr("3 sec"), tr("4 sec"), tr("5 sec")}, 0);
}

// Refreshes only the list. The group in `current`, currentIndex and the shown values stay as they
// were until the next load.
void SettingTriggerTimeWidget::generateDeviceList()
{
    if (!manager)
        return;
    deviceList.clear();
    manager->getDevice(deviceList);
}

void SettingTriggerTimeWidget::loadDeviceTriggerTime(int index)
{
    Util::writeLog(QStringLiteral("loadDeviceTriggerTime"),
                   QStringLiteral("SettingTriggerTimeWidget .. loadDeviceTriggerTime .. currentIdx=%1").arg(index));
    if (index < 0 || index >= deviceList.size()) {
        Util::writeLog(QStringLiteral("loadDeviceTriggerTime"),
                       QStringLiteral("SettingTriggerTimeWidget .. loadDeviceTriggerTime .. no group at %1, "
                                      "the loaded group stays")
                           .arg(index));
        return;
    }
    const PTZDevice &group = deviceList.at(index);
    loadedIndex = index;
    // Holds the six values before any default is put in, without the index; shownTimes has seven,
    // the index first.
    loadedTimes = {TriggerTimeRules::readInt(group.goPresetTime), TriggerTimeRules::readInt(group.goBackDefaultTime),
                   group.multipleSpeaker, group.multipleSpeakerTriggerTime, group.multipleSpeakerQuitTime,
                   group.farEndSpeakerTriggerTime};
    setDeviceTriggerTime(index, TriggerTimeRules::readInt(group.goPresetTime),
                         TriggerTimeRules::readInt(group.goBackDefaultTime), group.multipleSpeaker,
                         group.multipleSpeakerTriggerTime, group.multipleSpeakerQuitTime,
                         group.farEndSpeakerTriggerTime);
}

// Sets the baseline that showValues displays, setTriggerTimeToSocketControl sends and Save
// compares with. An index outside the list is accepted: `current` is then a default PTZDevice,
// whose mode and microphone decide the layout.
void SettingTriggerTimeWidget::setDeviceTriggerTime(int index, int preset, int goBack, int multiple,
                                                    int trigger, int quit, int farEnd)
{
    shownTimes = {index, preset, goBack, multiple, trigger, quit, farEnd};
    currentIndex = index;
    current = index >= 0 && index < deviceList.size() ? deviceList.at(index) : PTZDevice();
    // A time with no entry in its list falls back: the trigger time to 1000, the two windows to
    // 5000, the far-end time to 0. Otherwise the index below 0 would leave the list without a
    // selection. goBackTime and multipleSpeaker need no list lookup and are taken as given.
    presetTime = TriggerTimeRules::triggerIndex(preset) >= 0 ? preset : 1000;
    goBackTime = goBack;
    multipleSpeaker = multiple;
    multipleTrigger = TriggerTimeRules::windowIndex(trigger) >= 0 ? trigger : 5000;
    multipleQuit = TriggerTimeRules::windowIndex(quit) >= 0 ? quit : 5000;
    farEndTime = TriggerTimeRules::farEndIndex(farEnd) >= 0 ? farEnd : 0;
    showValues();
}

// Setting the controls can run their handlers, which switch other controls on or off, so the two
// place methods come last and settle the final state.
void SettingTriggerTimeWidget::showValues()
{
    triggerPresetTimeComboBox->setCurrentIndex(TriggerTimeRules::triggerIndex(presetTime));
    if (goBackTime == 0) {
        triggerGoDefaultPresetTimeComboBox->setCurrentIndex(0);
        // Called directly because setCurrentIndex emits nothing when the index is already set; the
        // fields would then keep their old text and state.
        on_triggerGoDefaultPresetTimeComboBox_currentIndexChanged(0);
    } else {
        triggerGoDefaultPresetTimeComboBox->setCurrentIndex(1);
        on_triggerGoDefaultPresetTimeComboBox_currentIndexChanged(1);
        QString minutes;
        QString seconds;
        TriggerTimeRules::goBackFields(goBackTime, &minutes, &seconds);
        goDefaultPresetMinuteLineEdit->setText(minutes);
        goDefaultPresetSecondLineEdit->setText(seconds);
    }
    farEndSpeakerTriggerGoDefaultPresetTimeComboBox->setCurrentIndex(TriggerTimeRules::farEndIndex(farEndTime));
    // An even mode, such as 0, shows Off and an odd one shows Back to Preset 0. The two options
    // count only with an odd mode.
    const bool odd = multipleSpeaker % 2 != 0;
    multipleSpeakerComboBox->setCurrentIndex(odd ? 1 : 0);
    // Unchecking this box runs a handler that enables the time windows. Going from a group counted
    // by audio to one with mode 0 thus switches them on for a moment, until
    // placeActivePositionLayout passes false.
    countByAudioSignalCheckBox->setChecked(odd && TriggerTimeRules::countsByAudio(multipleSpeaker));
    checkPresetPointCheckBox->setChecked(odd && TriggerTimeRules::checksPreset(multipleSpeaker));
    for (QWidget *w : {static_cast<QWidget *>(countByAudioSignalCheckBox), static_cast<QWidget *>(checkPresetPointCheckBox),
                       static_cast<QWidget *>(countByAudioSignalLabel), static_cast<QWidget *>(checkPresetPointLabel)})
        w->setEnabled(odd);
    multipleSpeakerTriggerTimeComboBox->setCurrentIndex(TriggerTimeRules::windowIndex(multipleTrigger));
    multipleSpeakerQuitTimeComboBox->setCurrentIndex(TriggerTimeRules::windowIndex(multipleQuit));
    placeFarEndSection();
    placeActivePositionLayout();
}

bool SettingTriggerTimeWidget::isActivePositionGroup() const
{
    return TriggerTimeRules::readInt(current.modePage) == 1;
}

// Shows the far-end row only for a microphone that supports it. Without the row the buttons go up
// from 588 to 516 and the height drops from 647 to 575, 72 pixels each, so the space below the
// buttons stays the same.
void SettingTriggerTimeWidget::placeFarEndSection()
{
    const bool farEnd = Util::isSupportFarEndSpeakerMicrophone(current.channelPickupMicModel);
    divider3->setVisible(farEnd);
    farEndSpeakerTriggerGoDefaultPresetLabel->setVisible(farEnd);
    farEndSpeakerTriggerGoDefaultPresetTimeComboBox->setVisible(farEnd);
    const int y = farEnd ? 588 : 516;
    moveY(CancelButton, y);
    moveY(SaveButton, y);
    setFixedSize(640, farEnd ? 647 : 575);
}

// Hides the two options for an active-position group and moves the windows up into their place:
// labels 222 to 173, lists 245 to 196, message 282 to 233, 49 pixels each. A control added to this
// block needs the same shift.
void SettingTriggerTimeWidget::placeActivePositionLayout()
{
    const bool odd = multipleSpeaker % 2 != 0;
    const bool activePosition = isActivePositionGroup();
    for (QWidget *w : {static_cast<QWidget *>(countByAudioSignalCheckBox), static_cast<QWidget *>(checkPresetPointCheckBox),
                       static_cast<QWidget *>(countByAudioSignalLabel), static_cast<QWidget *>(checkPresetPointLabel)})
        w->setVisible(!activePosition);
    const int labelY = activePosition ? 173 : 222;
    moveY(triggerTimeTriggerLabel, labelY);
    moveY(triggerTimeQuitLabel, labelY);
    moveY(multipleSpeakerTriggerTimeComboBox, activePosition ? 196 : 245);
    moveY(multipleSpeakerQuitTimeComboBox, activePosition ? 196 : 245);
    moveY(MultipleSpeakerIncorrectLabel, activePosition ? 233 : 282);
    // With the options hidden only the mode counts. Otherwise an odd mode enables the windows just
    // while the audio box is clear.
    enableTimeWindows(activePosition ? odd : odd && !countByAudioSignalCheckBox->isChecked());
}

void SettingTriggerTimeWidget::enableGoBackFields(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(goDefaultPresetMinuteLineEdit),
                       static_cast<QWidget *>(goDefaultPresetSecondLineEdit), goDefaultPresetMinuteWidget,
                       goDefaultPresetSecondWidget, static_cast<QWidget *>(minLabel), static_cast<QWidget *>(secLabel)})
        w->setEnabled(enabled);
}

// Leaves the choices alone, so Save still reads and sends both windows while their lists are
// disabled.
void SettingTriggerTimeWidget::enableTimeWindows(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(multipleSpeakerTriggerTimeComboBox),
                       static_cast<QWidget *>(multipleSpeakerQuitTimeComboBox),
                       static_cast<QWidget *>(triggerTimeTriggerLabel), static_cast<QWidget *>(triggerTimeQuitLabel)})
        w->setEnabled(enabled);
}

// Sends the members, not the controls, so edits not yet saved are left out and a time replaced by
// a default goes out as that default.
void SettingTriggerTimeWidget::setTriggerTimeToSocketControl()
{
    if (currentIndex < 0)
        return;
    emit emitUpdateTimeSocket(currentIndex, presetTime, goBackTime, multipleSpeaker, multipleTrigger, multipleQuit,
                              farEndTime);
}

// Choice 1 only enables the fields and leaves their texts, which showValues or the user fills in.
// Another choice, -1 included, empties and disables them.
void SettingTriggerTimeWidget::on_triggerGoDefaultPresetTimeComboBox_currentIndexChanged(int index)
{
    if (index == 1) {
        enableGoBackFields(true);
        return;
    }
    goDefaultPresetMinuteLineEdit->clear();
    goDefaultPresetSecondLineEdit->clear();
    enableGoBackFields(false);
    // Disabling a field that has the focus makes Qt move it to another control, so the label takes
    // the focus afterwards.
    triggerGoDefaultPresetLabel->setFocus();
}

void SettingTriggerTimeWidget::on_farEndSpeakerTriggerGoDefaultPresetTimeComboBox_currentIndexChanged(int index)
{
    Q_UNUSED(index)
}

// Keeps the check marks when the mode goes off, so they are still there when it comes back on. In
// an active-position group the audio box is hidden and therefore not asked.
void SettingTriggerTimeWidget::on_multipleSpeakerComboBox_currentIndexChanged(int index)
{
    const bool back = index == 1;
    for (QWidget *w : {static_cast<QWidget *>(countByAudioSignalCheckBox), static_cast<QWidget *>(checkPresetPointCheckBox),
                       static_cast<QWidget *>(countByAudioSignalLabel), static_cast<QWidget *>(checkPresetPointLabel)})
        w->setEnabled(back);
    if (back)
        enableTimeWindows(isActivePositionGroup() || !countByAudioSignalCheckBox->isChecked());
    else
        enableTimeWindows(false);
    MultipleSpeakerIncorrectLabel->hide();
}

// Does not look at the mode: showValues and the mode handler enable this box only with the mode
// on, and showValues settles the windows itself afterwards.
void SettingTriggerTimeWidget::on_countByAudioSignalCheckBox_stateChanged(int state)
{
    enableTimeWindows(state != Qt::Checked);
    MultipleSpeakerIncorrectLabel->hide();
}

void SettingTriggerTimeWidget::on_labelMultipleSpeakerInfo_clicked()
{
    if (MultipleSpeakerInfoWidget->isHidden()) {
        MultipleSpeakerInfoWidget->show();
        MultipleSpeakerInfoWidget->raise();
    } else {
        MultipleSpeakerInfoWidget->hide();
    }
}

void SettingTriggerTimeWidget::on_okBtn_clicked()
{
    MultipleSpeakerInfoWidget->hide();
}

// Reports one change on both usage paths, with -1 in the five unused places. An oldCode of 0 skips
// the older path, as for the far-end time.
void SettingTriggerTimeWidget::sendUsage(int oldCode, int ga4Code, const QVariant &value)
{
    const QVariant none(-1);
    if (oldCode != 0)
        emit emitSendUsageData(oldCode, value, none, none, none, none, none);
    emit BigDataGA4::RequireBigData()->sendCommand(ga4Code, value, none, none, none, none, none);
}

// Checks first and emits afterwards: each refusal returns with the dialog open and nothing sent.
// Messages of an earlier try are hidden at the start, so those seen belong to this one.
void SettingTriggerTimeWidget::on_SaveButton_clicked()
{
    // 1-3.
    UtilWidgets::buttonHoverEvent(SaveButton);
    QString minutes = goDefaultPresetMinuteLineEdit->text();
    QString seconds = goDefaultPresetSecondLineEdit->text();
    Util::writeLog(QStringLiteral("on_SaveButton_clicked"),
                   QStringLiteral("SettingTriggerTimeWidget .. on_SaveButton_clicked() .. preset idx=%1, "
                                  "goDefaultPreset idx=%2, , goDefaultPreset mins=%3, goDefaultPreset secs=%4")
                       .arg(triggerPresetTimeComboBox->currentIndex())
                       .arg(triggerGoDefaultPresetTimeComboBox->currentIndex())
                       .arg(minutes, seconds));
    MinuteIncorrectLabel->hide();
    SecondIncorrectLabel->hide();
    MultipleSpeakerIncorrectLabel->hide();

    // 4-6.
    const int t = TriggerTimeRules::triggerValue(triggerPresetTimeComboBox->currentIndex());
    const int m = TriggerTimeRules::modeValue(multipleSpeakerComboBox->currentIndex() == 1,
                                              countByAudioSignalCheckBox->isChecked(),
                                              checkPresetPointCheckBox->isChecked());
    const int w1 = TriggerTimeRules::windowValue(multipleSpeakerTriggerTimeComboBox->currentIndex());
    const int w2 = TriggerTimeRules::windowValue(multipleSpeakerQuitTimeComboBox->currentIndex());
    // A failed window check is only noted at first, so that empty go-back fields can be marked in
    // the same try.
    bool refused = false;
    if (TriggerTimeRules::threeTimesApplies(m, current.modePage) && !TriggerTimeRules::threeTimesHolds(t, w1, w2)) {
        MultipleSpeakerIncorrectLabel->show();
        refused = true;
    }

    // 7.
    int g = 0;
    // With the return switched off g stays 0, the value showValues reads as off.
    if (triggerGoDefaultPresetTimeComboBox->currentIndex() != 1) {
        if (refused)
            return;
    } else {
        if (minutes.isEmpty() && seconds.isEmpty()) {
            MinuteIncorrectLabel->show();
            SecondIncorrectLabel->show();
            return;
        }
        if (refused)
            return;
        // One field may be left empty: blank minutes with 30 seconds become 0 and 30, and the 0 is
        // also written into the field.
        if (minutes.isEmpty()) {
            minutes = QStringLiteral("0");
            goDefaultPresetMinuteLineEdit->setText(minutes);
        }
        if (seconds.isEmpty()) {
            seconds = QStringLiteral("0");
            goDefaultPresetSecondLineEdit->setText(seconds);
        }
        if (TriggerTimeRules::checkGoBack(minutes, seconds, t, &g) != TriggerTimeRules::GoBack::Ok) {
            SecondIncorrectLabel->show();
            return;
        }
    }

    // 8-9.
    const int f = TriggerTimeRules::farEndValue(farEndSpeakerTriggerGoDefaultPresetTimeComboBox->currentIndex());
    // Only differences from the members are reported. They hold the defaults put in by
    // setDeviceTriggerTime, so a replaced value counts as unchanged if the default is kept.
    if (t != presetTime)
        sendUsage(BigData::Event_SetTriggerPresetTime, BigDataGA4::Event_SetTriggerPresetTime, t);
    if (g != goBackTime)
        sendUsage(BigData::Event_SetGoBackPresetTime, BigDataGA4::Event_SetGoBackPresetTime, g);
    if (m != multipleSpeaker) {
        const bool odd = m % 2 != 0;
        sendUsage(BigData::Event_MultipleSpeaker, BigDataGA4::Event_MultipleSpeaker,
                  odd ? QStringLiteral("Back to Preset 0") : QStringLiteral("Off"));
        // A change to an odd mode reports both options, even if just one of them differs.
        if (odd) {
            const QString on = QStringLiteral("On");
            const QString off = QStringLiteral("Off");
            sendUsage(BigData::Event_MultipleSpeakerCountByAudioSignal,
                      BigDataGA4::Event_MultipleSpeakerCountByAudioSignal,
                      TriggerTimeRules::countsByAudio(m) ? on : off);
            sendUsage(BigData::Event_MultipleSpeakerCheckPresetPosition,
                      BigDataGA4::Event_MultipleSpeakerCheckPresetPosition,
                      TriggerTimeRules::checksPreset(m) ? on : off);
        }
    }
    if (w1 != multipleTrigger)
        sendUsage(BigData::Event_MultipleSpeakerTriggerTime, BigDataGA4::Event_MultipleSpeakerTriggerTime, w1);
    if (w2 != multipleQuit)
        sendUsage(BigData::Event_MultipleSpeakerQuitTime, BigDataGA4::Event_MultipleSpeakerQuitTime, w2);
    if (f != farEndTime)
        sendUsage(0, BigDataGA4::Event_FarEndSpeakerTriggerTime, f);

    // 10.
    emit emitUpdateTimeSocket(currentIndex, t, g, m, w1, w2, f);
    emit emitUpdateTime(currentIndex, t, g, m, w1, w2, f);
    close();
}

// Emits nothing and leaves the members alone; the edits stay in the controls until the next load
// overwrites them.
void SettingTriggerTimeWidget::on_CancelButton_clicked()
{
    UtilWidgets::buttonHoverEvent(CancelButton);
    close();
}

// Takes away messages, hover looks and the pop-up, so the next showing starts without them. The
// values in the controls are not touched.
void SettingTriggerTimeWidget::closeSteps()
{
    UtilWidgets::buttonHoverEvent(SaveButton);
    UtilWidgets::buttonHoverEvent(CancelButton);
    MinuteIncorrectLabel->hide();
    SecondIncorrectLabel->hide();
    MultipleSpeakerIncorrectLabel->hide();
    triggerPresetLabel->setFocus();
    MultipleSpeakerInfoWidget->hide();
}

// retranslateUi runs first because it writes the form's own texts; fillLists and the title then
// replace them. The list choices survive through the position fillLists keeps.
void SettingTriggerTimeWidget::updateString()
{
    ++retranslations;
    retranslateUi(this);
    fillLists();
    setWindowTitle(QStringLiteral("Brena Camvox"));
    goDefaultPresetMinuteLineEdit->clear();
    goDefaultPresetSecondLineEdit->clear();
}
