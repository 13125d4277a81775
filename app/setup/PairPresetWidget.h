#pragma once

#include "foundation/PTZDevice.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <array>
#include <memory>

class DBManager;
class HelpInfoWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QMovie;
class QStyle;
class QToolButton;

namespace Ui {
class PairPresetWidget;
}

// The pairing page: for the group shown, eight channel rows at a time with
// each channel's camera preset, its tracking mode (kept, not shown) and a
// remark; a search and a page selector (kept current, not shown); the
// Channel / Active Position tab bar; the Active Position view with the talker
// marker; mute indicators and the Admin/User overlays.
//
// The page reads the groups itself through the manager (not owned) and never
// writes the database: every edit leaves as a signal that the main window
// stores before it calls generateDeviceList(). A group is named by its
// position in the list the manager returns (all groups by name). Channel
// counts read from a group are held to 0 .. 128.
//
// GUI thread only. Owns its form, its legend (created hidden) and the two
// marker animations.
class PairPresetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PairPresetWidget(DBManager *manager = nullptr, bool showCameraName = false, QWidget *parent = nullptr);
    ~PairPresetWidget() override;

    // ---- Channel table ---------------------------------------------------
    // The manager to read from from now on (not owned); a new one reads the
    // groups again.
    void setDatabaseManager(DBManager *manager);
    // The groups as a window without database holds them (its tests).
    void setDeviceList(const QList<PTZDevice> &list);
    // Reads every group again; the rows keep what they show.
    void generateDeviceList();
    // Shows group `groupIndex` from channel 1; nothing outside the list.
    void handleDevicePresetUpdate(int groupIndex);
    // Composes the tracking lists (Segment or not) and sets their values.
    void setHumanTrackingMode(bool isSupported, int maxModeValue);
    void configAudioIndicatorVisibility(int channel, bool visible);
    void configChannelLabelFocus(int channel, bool focused);
    QList<int> getShowingChannelNumberList() const { return shownChannels; }
    // ch1 .. ch128 of group `groupIndex`; empty outside the list.
    QStringList getChListByIndex(int groupIndex) const;
    // Sets one row's remark field: the full remark (complete) or its cut form.
    void configRemarks(int row, int channel, bool complete);
    void setDeviceName();
    // Page items for `count` channels (held to 128).
    void setPage(int count);
    // Re-applies every text in the current language.
    void updateString();
    // Set by the window when the language changes while no group exists.
    bool retranslatePending = false;

    // ---- Tabs, view and indicators ---------------------------------------
    void showChannelPage();
    void enableAutoFocus();
    void drawAutoFocusPoint(QStringList list, int state, bool adjusted);
    void hideAutoFocusPoint();
    void setAutoFocusUI(bool enabled, int micType);
    void configMuteVisibility(bool isMute, int channelPageIndex, bool enableMutePage);
    void configMuteAllVisibility(bool isVisible);
    // The capability decision; the fifth value is not used.
    void setHumanTrackingMode(QString cameraName, int supportTracking, int supportTrackingMode, int maxModeValue,
                              int mode);
    void permissionChange(bool isAdmin);
    // Administrator (true) or standard user, as last set.
    bool getPermission() const { return isAdmin; }
    void configChannelConfigBtnVisibility(bool visible);
    void configBetaMicVisibility(bool visible);
    // The coverage list's current item (the group's selectCoverage).
    void setCoverageComboIndex(int index);
    int getCoverageComboIndex() const;
    HelpInfoWidget *legend() const { return helpInfo; }
    HelpInfoWidget *getHelpInfoWidget() const { return helpInfo; }

    // ---- What the window's tests read ------------------------------------
    int getReloadCount() const { return reloadCount; }
    int getLastPresetUpdate() const { return lastPresetUpdate; }
    QVariantList getLastHumanTrackingMode() const { return lastTrackingMode; }
    QVariantList getAutoFocusUI() const { return autoFocusUi; }
    bool getChannelConfigBtnVisibility() const;
    bool getBetaMicVisibility() const;
    int getAutoFocusEnabledCount() const { return autoFocusEnabledCount; }
    int getDeviceNameUpdateCount() const { return deviceNameUpdates; }
    int getPage() const;
    // The indicator and blue label of the row showing `channel` (false when
    // no visible row shows it).
    bool getAudioIndicatorVisibility(int channel) const;
    bool getChannelLabelFocus(int channel) const;
    int getChannelPageShowCount() const { return channelPageShows; }
    int getRetranslationCount() const { return retranslations; }
    int getCurrentTab() const { return currentTab; }
    bool isHumanTrackingSupportedNow() const { return isHumanTrackingSupported; }
    int getCurrentGroupIndex() const { return currentGroupIndex; }
    QWidget *form(const char *objectName) const;
    // The search texts of channel c (0-based): channel, preset, mode.
    QStringList searchItem(int channel) const;
    // Recorded calls the window's tests read (in call order).
    QList<QPair<int, bool>> getFocusCalls() const { return focusCalls; }
    void clearFocusCalls() { focusCalls.clear(); }
    bool getMuteAllVisibility() const { return muteAllVisible; }
    int getMuteAllCallCount() const { return muteAllCalls; }
    QList<QVariantList> getMuteMarks() const { return muteMarks; }
    void clearMuteMarks() { muteMarks.clear(); }
    QVariantList getLastRemarks() const { return lastRemarks; }
    void clearLastRemarks() { lastRemarks.clear(); }
    QVariantList getLastAutoFocusPoint() const { return lastAutoFocusPoint; }
    int getAutoFocusDrawCount() const { return autoFocusDraws; }
    int getAutoFocusHideCount() const { return autoFocusHides; }
    int getAutoFocusPointHideCount() const { return autoFocusHides; }
    // Test seam: the channels the eight rows show, until the next page fill.
    void setShowingChannelNumberList(const QList<int> &channels) { shownChannels = channels; }

    // ---- Handlers (also reached by the form's controls) ------------------
    void receiveComboboxItemChanged(int row, int idx);
    void receiveHumanTrackingComboboxItemChanged(int row, int idx);
    void receiveRemarksItemChanged(int row);
    void receivePageComboboxItemChanged(int idx);
    void searchByFilterString(const QString &input);
    void on_changeTimePushBtn_clicked();
    void on_channelConfigBtn_clicked();
    void on_labelHumanTrackingInfo_clicked();
    void on_okBtn_clicked();
    void tabChannelClicked();
    void tabActivePositionClicked();
    void on_editSetupBtn_clicked();
    void on_cbCoverage_currentIndexChanged(int index);

signals:
    void emitUpdatePresetData(int updateIndex, int row, int presetIdx);
    void emitUpdateHumanTrackingData(int updateIndex, int row, int humanTrackingIdx);
    void emitUpdateRemarks(int row, QString text, bool isShowCompleteRemarks);
    void openSettingTriggerTimeWidget(int currentIdx, int presetTime, int defaultTime, int multipleSpeaker,
                                      int multipleSpeakeTriggerTime, int multipleSpeakerQuitTime,
                                      int farEndSpeakerTriggerTime);
    void openChannelPickupDialog();
    void emitReconfigChannelUi(int selectIndex);
    void emitChannelConfigButton();
    void emitSendUsageData(int command, QVariant data1, QVariant data2, QVariant data3, QVariant data4,
                           QVariant data5, QVariant data6);
    void channelClicked(bool isQueryMicStatus);
    void activePositionClicked();
    void editSetupBtnClicked();
    void updateCoverageIdx(int idx);
    // The page's own edit paths (connected to the handlers above).
    void comboboxItemChanged(int row, int idx);
    void humanTrackingComboboxItemChanged(int row, int idx);
    void remarksItemChanged(int row);
    void pageComboboxItemChanged(int idx);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ChannelItem
    {
        QString channel;
        QString preset;
        QString mode;
    };
    struct Coordinate
    {
        int state = -1;
        double x = 0;
        double y = 0;
        double z = 0;
        QString colour;
        int repeatCount = 0;
    };
    static constexpr int kRows = 8;

    void buildRows();
    void fillPresetList(QComboBox *box);
    void fillCoverageList();
    void applyPresetLook(QComboBox *box, bool chosen);
    void linkPresetLists(bool on);
    void linkTrackingLists(bool on);
    void linkPageList(bool on);
    void generateChannelList();
    void generateRemarksList();
    void generateAllPresetItemList();
    void setPresetValue();
    void setHumanTrackingModeValue();
    void setTrackingItem(int row, int mode);
    QString getDisplayRemarksString(int channel) const;
    int getFromChannelLabel(const QString &label) const;
    void fillRows(int start);
    void showRemarkDisplays();
    void updatePresetItemList(int row, int idx, int kind);
    void updateHumanTrackingData(int row);
    QString presetText(int preset) const;
    QString modeText(int mode) const;
    int modeOfText(const QString &text) const;
    int currentChannelCount() const;
    bool hasCurrentGroup() const;
    void sendUsage(int oldCode, int ga4Code, const QVariant &data1, const QVariant &data2 = -1);
    void handleShowChannelPage(bool isQueryMicStatus);
    void applyTabLook(bool channelTab);
    void setTabLabelColour(QLabel *label, bool active);
    void placeNoResultTitle();

    std::unique_ptr<Ui::PairPresetWidget> ui;
    DBManager *manager = nullptr;
    bool showCameraName = false;
    QList<PTZDevice> groupList;
    int currentGroupIndex = 0;
    QStringList channelValues;
    QStringList remarksList;
    QStringList displayRemarksList;
    QList<int> shownChannels;
    QList<QPair<int, bool>> focusCalls;
    bool muteAllVisible = false;
    int muteAllCalls = 0;
    QList<QVariantList> muteMarks;
    QVariantList lastRemarks;
    QVariantList lastAutoFocusPoint;
    int autoFocusDraws = 0;
    int autoFocusHides = 0;
    std::array<int, kRows> rowPresetIndex{};
    QList<ChannelItem> allItems;
    QList<ChannelItem> rawItems;
    QList<ChannelItem> filteredItems;
    bool userTouchedList = false;
    int editingRemarkRow = -1;
    bool isHumanTrackingSupported = false;
    int currentTab = 0;
    bool isAdmin = true;
    QMap<int, bool> pageMuteStates;
    bool perPageMuteEnabled = false;
    Coordinate lastCoordinate;
    int noResultTitleHeight = 0;
    int noResultTitleY = 0;

    std::array<QWidget *, kRows> rowWidget{};
    std::array<QLabel *, kRows> channelLabel{};
    std::array<QToolButton *, kRows> signalHint{};
    std::array<QComboBox *, kRows> presetBox{};
    std::array<QComboBox *, kRows> trackingBox{};
    std::array<QLineEdit *, kRows> remarkField{};
    QString presetGreyStyle;
    QString presetWhiteStyle;
    QString labelWhiteStyle;
    QString labelBlueStyle;
    HelpInfoWidget *helpInfo = nullptr;
    QStyle *listStyle = nullptr; // the lists' "Windows" style, owned by the page
    QMovie *movieNormal = nullptr;
    QMovie *movieGrey = nullptr;

    int reloadCount = 0;
    int lastPresetUpdate = -1;
    QVariantList lastTrackingMode;
    QVariantList autoFocusUi;
    int autoFocusEnabledCount = 0;
    int deviceNameUpdates = 0;
    int channelPageShows = 0;
    int retranslations = 0;
};
