#pragma once

#include "foundation/PTZDevice.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QWidget>

// The pairing page, so far only what the tracking dispatch asks of it: the
// stored channel strings of a group. The page itself comes later.
//
// Until then it reads the window's group list through a pointer it does not
// own (setDeviceList); the list must outlive the page or be unset first.
// GUI thread only.
class PairPresetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PairPresetWidget(QWidget *parent = nullptr);

    void setDeviceList(const QList<PTZDevice> *list) { groupList = list; }
    // ch1 .. ch128 of group `index`; empty when the index is outside the list.
    QStringList getChListByIndex(int index) const;

    // The page reads the window's list; reloading only counts (recorded).
    void generateDeviceList() { ++reloadCount; }
    int getReloadCount() const { return reloadCount; }
    // Shows group `index`'s presets (recorded: the last index).
    void handleDevicePresetUpdate(int index) { lastPresetUpdate = index; }
    int getLastPresetUpdate() const { return lastPresetUpdate; }
    // Shows a camera's tracking capabilities (recorded: the last call).
    void setHumanTrackingMode(QString cameraName, int supportTracking, int supportTrackingMode, int maxModeValue,
                              int mode);
    QVariantList getLastHumanTrackingMode() const { return lastTrackingMode; }
    // The Active Position look (recorded): the artwork on or off for a
    // microphone kind, the channel-configuration buttons, the beta mark and
    // the talker-position view.
    void setAutoFocusUI(bool enabled, int micType) { autoFocusUi = {enabled, micType}; }
    QVariantList getAutoFocusUI() const { return autoFocusUi; }
    void configChannelConfigBtnVisibility(bool visible) { channelConfigButtonsVisible = visible; }
    bool getChannelConfigBtnVisibility() const { return channelConfigButtonsVisible; }
    void configBetaMicVisibility(bool visible) { betaMicVisible = visible; }
    // The administrator-only controls follow the window's status.
    void permissionChange(bool isAdmin) { adminPermission = isAdmin; }
    bool getPermission() const { return adminPermission; }
    bool getBetaMicVisibility() const { return betaMicVisible; }
    void enableAutoFocus() { ++autoFocusEnabledCount; }
    int getAutoFocusEnabledCount() const { return autoFocusEnabledCount; }
    // The coverage combo box: the coverage profile shown.
    void setCoverageComboIndex(int index) { coverageIndex = index; }
    int getCoverageComboIndex() const { return coverageIndex; }

    // The group's name line (counted until the page exists).
    void setDeviceName() { ++deviceNameUpdates; }
    int getDeviceNameUpdateCount() const { return deviceNameUpdates; }
    // Channel rows of a group with chNum channels (recorded).
    void setPage(int chNum) { pageChannels = chNum; }
    int getPage() const { return pageChannels; }
    // A channel row's audio indicator and focus mark (recorded per row).
    void configAudioIndicatorVisibility(int row, bool visible) { indicatorRows.insert(row, visible); }
    void configChannelLabelFocus(int row, bool focused) { focusRows.insert(row, focused); }
    bool getAudioIndicatorVisibility(int row) const { return indicatorRows.value(row, true); }
    bool getChannelLabelFocus(int row) const { return focusRows.value(row, true); }
    void showChannelPage() { ++channelPageShows; }
    int getChannelPageShowCount() const { return channelPageShows; }
    void updateString() { ++retranslations; }
    int getRetranslationCount() const { return retranslations; }
    // Texts are re-applied when the page is next shown.
    bool retranslatePending = false;

signals:
    void emitUpdatePresetData(int did, int channel, int preset);
    void emitUpdateHumanTrackingData(int did, int channel, int mode);
    void openSettingTriggerTimeWidget(int did, int goPreset, int goBack, int multiple, int multipleTrigger,
                                      int multipleQuit, int farEnd);
    void openChannelPickupDialog();
    void emitReconfigChannelUi(int did);
    void emitUpdateRemarks(int did, QString remarks, bool isChannel);
    void activePositionClicked();
    void channelClicked(bool checked);
    void editSetupBtnClicked();
    void updateCoverageIdx(int index);
    void emitSendUsageData(int kind, QVariant v1, QVariant v2, QVariant v3, QVariant v4, QVariant v5, QVariant v6);
    void emitChannelConfigButton();

private:
    bool adminPermission = true;
    const QList<PTZDevice> *groupList = nullptr;
    int reloadCount = 0;
    int lastPresetUpdate = -1;
    QVariantList lastTrackingMode;
    int coverageIndex = 0;
    QVariantList autoFocusUi;
    bool channelConfigButtonsVisible = true;
    bool betaMicVisible = true;
    int autoFocusEnabledCount = 0;
    int deviceNameUpdates = 0;
    int pageChannels = 0;
    QHash<int, bool> indicatorRows;
    QHash<int, bool> focusRows;
    int channelPageShows = 0;
    int retranslations = 0;
};
