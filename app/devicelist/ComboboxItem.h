#pragma once

#include <QString>
#include <QWidget>

class ClickableLabel;
class QLabel;
class QListWidgetItem;
class QMovie;

// One row of the device list: a group's name, its camera state (icon or
// animation, with the camera name or a status text), its microphone state,
// the group's on/off switch, the priority mark and the action button. The
// row shows what the device list tells it and reports the switch (on the
// press) and the action button; it never reads the database or decides a
// state.
//
// The camera and microphone states live in the "ONLINE" property of their
// status icons. Names that come from devices or the database are shown as
// plain text. GUI thread only; owns its child widgets and the animation, not
// the list item that hosts it.
class ComboboxItem : public QWidget
{
    Q_OBJECT

public:
    enum CameraConnectState {
        CAMERA_OFFLINE = 0,
        CAMERA_ONLINE = 1,
        CAMERA_ONLINE_WITHOUT_LOGIN = 2,
        CAMERA_ONLINE_WITH_VIRTUAL_ONAIR = 3,
        CAMERA_ONLINE_WITH_VIRTUAL = 4,
        CAMERA_OCCUPIED = 5,
        CAMERA_BANDWIDTH_NOT_ENOUGH = 6,
        CAMERA_OFFLINE_TB = 50,
        CAMERA_ONLINE_TB = 51,
        CAMERA_ONAIR_TB = 52,
        // The camera (over https) presented a certificate other than the one
        // first trusted; editing the group trusts the new one. (No value from
        // 7 to 49 is used.)
        CAMERA_CERTIFICATE_CHANGED = 60,
    };
    Q_ENUM(CameraConnectState)

    enum MicConnectState {
        MIC_OFFLINE = 0,
        MIC_ONLINE = 1,
        MIC_NG = 2,
        // The microphone system presented a certificate (DICENTIS, TCCM) or
        // an SSH host key (Biamp) other than the one first trusted; editing
        // the group trusts the new one.
        MIC_CERTIFICATE_CHANGED = 3,
        MIC_HOST_KEY_CHANGED = 4,
    };
    Q_ENUM(MicConnectState)

    static const QString ONLINE_RESOURCE;
    static const QString OFFLINE_RESOURCE;
    static const QString NG_RESOURCE;
    static const QString IP_ONLINE_RESOURCE;
    static const QString IP_OFFLINE_RESOURCE;
    static const QString IP_FAILEDLOGIN_RESOURCE;
    static const QString USB_ONLINE_RESOURCE;
    static const QString USB_OFFLINE_RESOURCE;
    static const QString USB_FAILEDLOGIN_RESOURCE;
    static const QString USB_VIRTUAL_RESOURCE;
    static const QString SWITCH_ON_RESOURCE;
    static const QString SWITCH_OFF_RESOURCE;

    // The row's fixed width, and the widths of its name labels.
    static constexpr int kRowWidth = 290;
    static constexpr int kLinkNameWidth = 166;
    static constexpr int kCameraNameWidth = 124;

    explicit ComboboxItem(QWidget *parent = nullptr);
    ~ComboboxItem() override;

    void setLinkName(const QString &name);
    QString getLinkName() const;
    // A status text is shown without replacing the stored camera name; any
    // other text becomes the stored name and is shown.
    void setCamName(const QString &name);
    QString getCamName() const { return camName; }
    void setCamIP(const QString &ip) { camIP = ip; }
    QString getCamIP() const { return camIP; }
    void setMicName(const QString &name);
    QString getMicName() const;
    void setMicIP(const QString &ip);
    QString getMicIP() const;
    void setLinkEnabled(bool enabled);
    bool getLinkEnabled() const { return linkEnabled; }

    // Records `state` and shows it as the camera state table says; `reason`
    // goes into the log line only.
    void setCamStatus(int state, int connectType, const QString &reason);
    int getCamStatus() const;
    void setMicStatus(int state);
    int getMicStatus() const;
    // The microphone states the device list keeps for a group across
    // rebuilds of its rows: online and the refused ones.
    static bool keepsMicState(int state) { return state >= MIC_ONLINE && state <= MIC_HOST_KEY_CHANGED; }
    // The texts of the states shown (status texts, tool tips) again, in the
    // current language.
    void updateString();

    void setCamDeviceID(int id) { camDeviceID = id; }
    int getCamDeviceID() const { return camDeviceID; }
    void setDeviceTbCamDid(int id) { deviceTbCamDid = id; }
    int getDeviceTbCamDid() const { return deviceTbCamDid; }
    void setDeviceTbCamDid2(int id) { deviceTbCamDid2 = id; }
    int getDeviceTbCamDid2() const { return deviceTbCamDid2; }
    void setPrioritization(int value) { prioritization = value; }
    int getPrioritization() const { return prioritization; }
    void setDeviceTbMicDid(int id) { deviceTbMicDid = id; }
    int getDeviceTbMicDid() const { return deviceTbMicDid; }
    void setChNum(int count) { chNum = count; }
    int getChNum() const { return chNum; }
    void setConnectType(int type) { connectType = type; }
    int getConnectType() const { return connectType; }

    // White 14 px labels; both values give the same sheet.
    void setTextColor(bool enabled);
    // The select frame; the first divider shows the opposite, and showing
    // the frame also hides the second divider.
    void setSelectFrameVisibility(bool visible);
    void setDivider2Visibility(bool visible);
    void setActionButtonVisibility(bool visible);
    // The mark keeps its place in the row while hidden.
    void setPriorityIndicatorVisibility(bool visible);
    bool getPriorityIndicatorVisibility() const;
    // The height of the row's two lines plus 22 (hides QWidget::height on
    // purpose: the device list sizes its items with it).
    int height() const;

    void setListWidgetItem(QListWidgetItem *item) { listItem = item; }
    QListWidgetItem *getListWidgetItem() const { return listItem; }

    // The row's children, for the screens that place menus beside them and
    // for tests.
    ClickableLabel *switchLabel() const { return switchButton; }
    ClickableLabel *actionButtonLabel() const { return actionButton; }
    QLabel *linkNameLabelWidget() const { return linkNameLabel; }
    QLabel *cameraStatusLabel() const { return camStatusIcon; }
    QLabel *cameraNameLabel() const { return camNameLabel; }
    QLabel *micStatusLabel() const { return micStatusIcon; }
    QLabel *selectFrameLabel() const { return selectFrame; }
    QLabel *divider1Label() const { return divider1; }
    QLabel *divider2Label() const { return divider2; }
    QLabel *priorityIndicatorLabel() const { return priorityIndicator; }
    QMovie *virtualMovie() const { return movie; }
    // The resource the camera status icon shows ("" for none, the GIF's
    // name while the animation plays).
    QString cameraIconResource() const { return camIconResource; }
    QString micIconResource() const { return micResource; }

signals:
    void toggleRecordClicked(ComboboxItem *item);
    void emitActionButtonClicked(ComboboxItem *item);

private slots:
    void toggleRecordClicked();
    void actionButtonClicked();

private:
    void buildChildren();
    void buildLayout();
    void showCameraPixmap(const QString &resource);
    void showCameraAnimation();
    void setCameraTip(const QString &tip);
    void showCertificateChanged();
    void logCamStatus(const char *word, const QString &reason) const;
    bool isStatusText(const QString &text) const;
    // The tool tip of a refused state: what was refused and that the edit
    // of the group trusts the new certificate or host key.
    static QString trustTip(const QString &what, const QString &remedy);
    int firstLineHeight() const;
    int secondLineHeight() const;

    QString camIP;
    QString camName;
    bool linkEnabled = false;
    int camDeviceID = -1;
    int deviceTbCamDid = 0;
    int deviceTbCamDid2 = 0;
    int prioritization = 0;
    int deviceTbMicDid = 0;
    int chNum = 8;
    int connectType = -1;
    QListWidgetItem *listItem = nullptr;
    QString camIconResource;
    QString micResource;

    QLabel *linkNameLabel = nullptr;
    ClickableLabel *switchButton = nullptr;
    ClickableLabel *actionButton = nullptr;
    QLabel *camStatusIcon = nullptr;
    QLabel *camNameLabel = nullptr;
    QLabel *micStatusIcon = nullptr;
    QLabel *micLabel = nullptr;
    QLabel *micAddress = nullptr;
    QLabel *selectFrame = nullptr;
    QLabel *divider1 = nullptr;
    QLabel *divider2 = nullptr;
    QLabel *priorityIndicator = nullptr;
    QMovie *movie = nullptr;
};
