// The pairing page's edit paths: preset, tracking mode and remark changes,
// the page change, the remark fields' events, the buttons and the texts.
#include "setup/PairPresetWidget.h"

#include "ui_PairPresetWidget.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "devicelist/HelpInfoWidget.h"
#include "pairing/ChannelValue.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMovie>
#include <QStyleFactory>

// Handles a pick in a row's preset list. Index 0 is the prompt entry, so preset numbers lie one
// below the index: index 3 is the entry "Preset 2" and is reported as 2, while the zero-based
// channel is reported plus one. An index of -1, which a combo box gives when nothing is selected,
// ends the call early.
void PairPresetWidget::receiveComboboxItemChanged(int row, int idx)
{
    if (row < 0 || idx < 0 || row >= shownChannels.size() || row >= kRows)
        return;
    // The flag marks a change made by the user. It is cleared at the end of the call, so a later
    // change set by code is not counted as usage.
    if (userTouchedList)
        sendUsage(BigData::Event_SetChannel, BigDataGA4::Event_SetChannel, shownChannels.at(row) + 1, idx - 1);
    if (idx == 0)
        trackingBox[row]->setCurrentIndex(0); // reports mode 0 first when it changes
    QComboBox *box = presetBox[row];
    // rowPresetIndex holds the index whose look the box already has, so the look is applied again
    // only when the index differs.
    if (idx != rowPresetIndex[row]) {
        applyPresetLook(box, idx != 0);
        rowPresetIndex[row] = idx;
    }
    box->setStyle(listStyle);
    box->view()->setMinimumHeight(302);
    box->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->view()->setAutoScroll(false);
    // The lists are brought up to date before the signal goes out, so a slot that runs directly
    // from it finds the new preset in them.
    updatePresetItemList(row, idx, 0);
    emit emitUpdatePresetData(currentGroupIndex, row, box->currentIndex());
    userTouchedList = false;
}

void PairPresetWidget::receiveHumanTrackingComboboxItemChanged(int row, int idx)
{
    if (row > 7 || row < 0 || idx < 0)
        return;
    if (row >= shownChannels.size())
        return;
    QComboBox *box = trackingBox[row];
    // A list with a single entry offers no choice, so no usage is reported for it.
    if (userTouchedList && box->count() > 1)
        sendUsage(BigData::Event_SetHumanTracking, BigDataGA4::Event_SetHumanTracking, shownChannels.at(row) + 1,
                  modeOfText(box->currentText()));
    updatePresetItemList(row, idx, 1);
    updateHumanTrackingData(row);
    userTouchedList = false;
}

// Sends the mode taken from the entry's text, not from its index, because the index is ambiguous:
// entry 3 is "Hybrid" in a list of four modes but "Segment" in a list of five.
void PairPresetWidget::updateHumanTrackingData(int row)
{
    emit emitUpdateHumanTrackingData(currentGroupIndex, row, modeOfText(trackingBox[row]->currentText()));
}

// Writes a row's choice into both item lists: kind 0 is the preset, kind 1 the tracking mode, and
// another kind changes nothing. allItems takes the translated text and rawItems the number, from
// which updateString builds the texts again. Both are indexed by the same channel, so they must
// keep the same length and order.
void PairPresetWidget::updatePresetItemList(int row, int idx, int kind)
{
    if (row < 0 || row >= kRows)
        return;
    // The channel is read from the row's label, since the row number is only a position on the
    // page.
    const int c = getFromChannelLabel(channelLabel[row]->text());
    if (c < 0 || c >= allItems.size())
        return;
    if (kind == 1) {
        // itemText gives an empty string for an index outside the list, and that counts as "Off".
        QString t = trackingBox[row]->itemText(idx);
        if (t.isEmpty())
            t = tr("Off");
        allItems[c].mode = t;
        // Turns the text back into its mode number. Mode 0 is stored only for the text "Off"; if
        // no mode text matches, the earlier number stays.
        for (int mode = 0; mode <= 4; ++mode) {
            if (t == modeText(mode) && (mode != 0 || t == tr("Off")))
                rawItems[c].mode = QString::number(mode);
        }
    } else if (kind == 0) {
        allItems[c].preset = presetBox[row]->itemText(idx);
        rawItems[c].preset = QString::number(idx);
    }
}

void PairPresetWidget::receiveRemarksItemChanged(int row)
{
    if (row < 0 || row >= shownChannels.size() || row >= kRows)
        return;
    const QString text = remarkField[row]->text();
    sendUsage(BigData::Event_SetRemarks, BigDataGA4::Event_SetRemarks, shownChannels.at(row) + 1, text);
    emit emitUpdateRemarks(row, text, false);
}

// Watches the marker and the remark fields without consuming their events: each path ends in the
// base filter, which returns false, so the field still handles the focus change, click or key
// itself.
bool PairPresetWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->lbHighLight && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // Nothing of a hidden marker is seen: its animation rests.
        if (QMovie *movie = ui->lbHighLight->movie())
            movie->setPaused(!ui->lbHighLight->isVisible());
        return QWidget::eventFilter(watched, event);
    }
    int i = -1;
    for (int r = 0; r < kRows; ++r) {
        if (watched == remarkField[r])
            i = r;
    }
    if (i < 0)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        editingRemarkRow = i;
        if (i < shownChannels.size())
            configRemarks(i, shownChannels.at(i), true);
        break;
    case QEvent::FocusOut:
        editingRemarkRow = -1;
        break;
    // A click that brings the focus is preceded by FocusIn, so editingRemarkRow is already set and
    // the remark is configured for editing. The row is then reset to -1, and a second click in the
    // same field therefore takes the other branch and emits the text with true.
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (editingRemarkRow == -1)
                emit emitUpdateRemarks(i, remarkField[i]->text(), true);
            else if (i < shownChannels.size())
                configRemarks(i, shownChannels.at(i), true);
            editingRemarkRow = -1;
        }
        break;
    // The next row is prepared before Tab moves the focus there, provided that row exists and
    // shows a channel.
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab && i + 1 < shownChannels.size() && i + 1 < kRows)
            configRemarks(i + 1, shownChannels.at(i + 1), true);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Rebuilds the rows for another page. shownChannels is emptied first, then fillRows starts at
// eight entries per page, so page 2 starts at 16. The mute state comes last because it acts on the
// rows and labels as they now stand; a page without a stored state leaves the indicators as they
// are.
void PairPresetWidget::receivePageComboboxItemChanged(int page)
{
    if (page < 0)
        return;
    emit emitReconfigChannelUi(currentGroupIndex);
    shownChannels.clear();
    fillRows(8 * page);
    setPresetValue();
    showRemarkDisplays();
    if (perPageMuteEnabled && pageMuteStates.contains(page))
        configMuteAllVisibility(pageMuteStates.value(page));
}

void PairPresetWidget::on_changeTimePushBtn_clicked()
{
    emit openSettingTriggerTimeWidget(currentGroupIndex, -1, -1, -1, -1, -1, -1);
}

void PairPresetWidget::on_channelConfigBtn_clicked()
{
    emit openChannelPickupDialog();
}

void PairPresetWidget::on_labelHumanTrackingInfo_clicked()
{
    QWidget *popup = ui->humanTrackingInfoWidget;
    // isHidden looks at the popup's own state, so the toggle does not depend on whether its
    // parents are on screen.
    if (popup->isHidden()) {
        popup->show();
        ui->okBtn->show();
        popup->raise();
    } else {
        popup->hide();
    }
}

void PairPresetWidget::on_okBtn_clicked()
{
    ui->humanTrackingInfoWidget->hide();
}

void PairPresetWidget::updateString()
{
    ++retranslations;
    if (!hasCurrentGroup())
        return;
    // 1-2. Search index, the form's texts with the title kept.
    generateAllPresetItemList();
    // retranslateUi may put the form's own text and tool tip back on this label, so both are saved
    // before it and restored after it.
    const QString title = ui->DeviceName->text();
    const QString tip = ui->DeviceName->toolTip();
    ui->retranslateUi(this);
    ui->DeviceName->setText(title);
    ui->DeviceName->setToolTip(tip);
    // 3-4. Lists, with no edit path while their texts change.
    for (int r = 0; r < kRows; ++r) {
        QComboBox *box = presetBox[r];
        const QSignalBlocker presetBlock(box);
        box->setItemText(0, tr("Please select camera preset"));
        for (int j = 1; j < box->count(); ++j)
            box->setItemText(j, tr("Preset ") + QString::number(j - 1));
        QComboBox *modes = trackingBox[r];
        const QSignalBlocker modeBlock(modes);
        const int n = modes->count();
        // The keys are only marked for translation here and are translated at use, in the language
        // now installed. Fewer than five entries means the list without "Segment"; the limits on j
        // keep both arrays in range.
        const char *keys5[] = {QT_TR_NOOP("Off"), QT_TR_NOOP("Presenter"), QT_TR_NOOP("Zone"), QT_TR_NOOP("Segment"),
                               QT_TR_NOOP("Hybrid")};
        const char *keys4[] = {QT_TR_NOOP("Off"), QT_TR_NOOP("Presenter"), QT_TR_NOOP("Zone"), QT_TR_NOOP("Hybrid")};
        for (int j = 0; j < n && j < 5; ++j)
            modes->setItemText(j, tr(n < 5 ? keys4[qMin(j, 3)] : keys5[j]));
    }
    // 5. allItems again from rawItems.
    for (int c = 0; c < rawItems.size() && c < allItems.size(); ++c) {
        // The numbers in rawItems do not depend on the language, so the choices survive the change
        // of texts.
        allItems[c].channel = tr("Channel ") + rawItems.at(c).channel;
        allItems[c].preset = presetText(rawItems.at(c).preset.toInt());
        allItems[c].mode = modeText(rawItems.at(c).mode.toInt());
    }
    // 6-7. Rows from a fresh search, the remarks' display forms.
    ui->searchLineEdit->clear();
    ui->searchNoResultWidget->hide();
    filteredItems.clear();
    searchByFilterString(QString());
    setPage(currentChannelCount());
    showRemarkDisplays();
    // 8. Coverage list.
    fillCoverageList();
    {
        // Without the blocker, setting the index could run on_cbCoverage_currentIndexChanged and
        // send the stored coverage out as if it had just been picked.
        const QSignalBlocker blocker(ui->cbCoverage);
        ui->cbCoverage->setCurrentIndex(groupList.at(currentGroupIndex).selectCoverage.toInt());
    }
    if (helpInfo)
        helpInfo->updateString();
    ui->changeTimePushBtn->setText(tr("      Time"));
}
