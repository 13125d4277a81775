/*
 * Builds the settings window, fills its option boxes from settings.ini and switches its pages. The
 * loaders that connect their own change handlers set the box's index first, so loading a value
 * does not count as a user's change. The loaders share one QSettings object, and each that opens a
 * group closes it again, because the root options are read through the same object. A navigation
 * click checks its button, turns the page and, except on the camera page, reports a usage event.
 * The sub-dialogs are created without parent and answer through signals connected here.
 */
#include "settings/SettingDialog.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "foundation/AppVersion.h"
#include "foundation/Util.h"
#include "platform/MacHelpers.h"
#include "platform/MacScripts.h"
#include "platform/PlatformPaths.h"
#include "platform/WebLink.h"
#include "remote/HttpListener.h"
#include "remote/RequestMapper.h"
#include "settings/HttpRequestPasswordDialog.h"
#include "settings/HttpRequestPortDialog.h"
#include "settings/ImportConfirmDialog.h"
#include "widgets/UtilWidgets.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMetaEnum>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QUrl>

namespace {

const QString kFixedAccount = QStringLiteral("raviz");

// One sheet for all option boxes, applied by initComboboxStyle(). "combobox-popup: 0" asks for a
// list popup in place of a menu-like one, which is where the scroll bar rules apply.
const char *const kComboStyle =
    "QComboBox{combobox-popup: 0; font: 14px \"Arial\"; color: white; background-color: #0e0e0e;"
    " selection-background-color: #0599ff; border: 1px solid #565656; padding-left: 15px;}"
    "QComboBox::drop-down{border: none; width: 28px;}"
    "QComboBox::down-arrow{image: url(:/resource/arrow1_normal.png); margin-right: 8px;}"
    "QComboBox::down-arrow:hover{image: url(:/resource/arrow1_hover.png); margin-right: 8px;}"
    "QComboBox::down-arrow:on{image: url(:/resource/arrow1_pressed.png); margin-right: 8px;}"
    "QComboBox QAbstractItemView{border: 1px solid #565656; outline: 0px; background-color: #0e0e0e;}"
    "QComboBox QAbstractItemView::item{min-height: 30px; padding-left: 12px; color: white;"
    " background-color: #0e0e0e;}"
    "QComboBox QAbstractItemView::item:hover, QComboBox QAbstractItemView::item:selected{"
    " background-color: #0599ff; color: white;}"
    "QComboBox QScrollBar:vertical{width: 16px; border: 1px solid #8c8c8c; background: #434343;}"
    "QComboBox QScrollBar::handle:vertical{min-height: 100px; max-height: 100px; background: #757575;"
    " border-radius: 3px;}"
    "QComboBox QScrollBar::add-line:vertical, QComboBox QScrollBar::sub-line:vertical{background: none;}";

// The stored delay in ms to the index of "Off", "0.5 sec" ... "5 sec".
int delayIndex(int milliseconds)
{
    static const int kDelays[] = {0, 500, 1000, 2000, 3000, 4000, 5000};
    // Starts at 1 because entry 0 is also the answer for values not in the table: 2000 gives index
    // 3, while 0 and 1500 both give 0, "Off".
    for (int i = 1; i < 7; ++i) {
        if (kDelays[i] == milliseconds)
            return i;
    }
    return 0;
}

// The inverse of delayIndex(): index 3 gives 2000, and anything outside 0 to 6, such as the −1 of
// a box without selection, gives 0. Both tables must keep the same order as the entries of the
// delay box.
int delayOf(int index)
{
    static const int kDelays[] = {0, 500, 1000, 2000, 3000, 4000, 5000};
    return index >= 0 && index < 7 ? kDelays[index] : 0;
}

// Looks the event name up in the reporter's own EVENT enum at run time, so one name can have a
// different number in each reporter. A name the enum lacks does not fail to compile; keyToValue()
// returns −1 for it.
template<typename Reporter>
int codeOf(const char *key)
{
    return QMetaEnum::fromType<typename Reporter::EVENT>().keyToValue(key);
}

} // namespace

SettingDialog::SettingDialog(QWidget *parent)
    : QDialog(parent) // 1
{
    // The account is present from the start with an empty password, which counts as remote control
    // being off until a stored password is loaded.
    httpUsers.insert(kFixedAccount, QString());
    settings = new QSettings(PlatformPaths::settingsFile(), QSettings::IniFormat); // 2
    setupUi(this); // 3: widgets, English texts, on_<name>_<signal> slots
    bigDataGA4 = BigDataGA4::RequireBigData(); // 4
    setFixedSize(780, 550); // 5
    // 6
    connect(buttonSystem, &QToolButton::clicked, this, &SettingDialog::systemClicked);
    connect(buttonPolicy, &QToolButton::clicked, this, &SettingDialog::policyClicked);
    connect(buttonAbout, &QToolButton::clicked, this, &SettingDialog::aboutClicked);
    connect(buttonHelpCenter, &QToolButton::clicked, this, &SettingDialog::helpCenterClicked);
    connect(buttonHttpRequest, &QToolButton::clicked, this, &SettingDialog::httpRequestClicked);
    connect(buttonCameraSetting, &QToolButton::clicked, this, &SettingDialog::cameraSettingClicked);
    connect(CheckVersionButton, &QPushButton::clicked, this, &SettingDialog::checkSwVersion);
    connect(HttpRequestComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &SettingDialog::httpRequestActivated);
    initComboboxStyle(); // 7
    loadConsent(); // 8
    loadStartAtLogin(); // 9
    // 10
    for (QWidget *overlay : {static_cast<QWidget *>(RestrictedSystemPageWidget), RestrictedCameraSettingPageWidget,
                             RestrictedHttpRequestWidget, RestrictedUsernameWidget, RestrictedPasswordWidget,
                             RestrictedPortWidget})
        overlay->hide();
    // 11: every option combo box but VirtualCamerRemarksComboBox
    windowsStyle = QStyleFactory::create(QStringLiteral("Windows"));
    // create() returns null when the platform has no style of that name; the boxes then keep the
    // style they have.
    if (windowsStyle) {
        // QWidget::setStyle() takes no ownership, so the dialog becomes the parent that frees the
        // shared style.
        windowsStyle->setParent(this);
        for (QComboBox *box : {comboBox, UsageDataComboBox, StartupComboBox, HttpRequestComboBox, screenWidgetComboBox,
                               pauseTrackingComboBox, closeButtonBehaviorComboBox, VirtualCamerLayoutComboBox,
                               VirtualCamerMirrorComboBox, VirtualCamerDelayComboBox, VirtualCameraCCComboBox})
            box->setStyle(windowsStyle);
    }
    // 12
    buttonCameraSetting->hide();
    labelCameraSetting->hide();
    // Empty for now: the stored password is read only in step 15, by loadHttpRequestPassword().
    createPasswordDialog(QString()); // 13
    // 14
    httpRequestPortDialog = new HttpRequestPortDialog();
    connect(httpRequestPortDialog, &HttpRequestPortDialog::emitSetHttpRequestPort, this,
            &SettingDialog::setHttpRequestPort);
    connect(httpRequestPortDialog, &HttpRequestPortDialog::emitCloseSubDialog, this,
            &SettingDialog::handleSubDialogClose);
    // 15: the port first, so the stored password opens the server on it.
    loadHttpRequestPort();
    loadHttpRequestPassword();
    // 16
    importConfirmDialog = new ImportConfirmDialog();
    connect(importConfirmDialog, &ImportConfirmDialog::emitImport, this, &SettingDialog::handleImport);
    // This signal carries no number, and a connection to a member function cannot use its default
    // argument, so the lambda passes the 0 that stands for the import warning.
    connect(importConfirmDialog, &ImportConfirmDialog::emitCloseSubDialog, this, [this] { handleSubDialogClose(0); });
    UtilWidgets::setDialogAttribute(this, false); // 17
    loadRootOptions(); // 18
    loadCameraSettings(); // 19
}

SettingDialog::~SettingDialog()
{
    // The three sub-dialogs have no parent, so Qt would not delete them along with this window.
    delete httpRequestPasswordDialog;
    httpRequestPasswordDialog = nullptr;
    delete httpRequestPortDialog;
    httpRequestPortDialog = nullptr;
    delete importConfirmDialog;
    importConfirmDialog = nullptr;
    // The listener before the mapper it serves with (both are children and
    // would otherwise go in the order they were made).
    delete httpListener;
    httpListener = nullptr;
    delete requestMapper;
    requestMapper = nullptr;
    // Has no parent either. It goes last, after the listener and the mapper, and its destructor
    // writes out changes still pending.
    delete settings;
    settings = nullptr;
}

// Makes a password dialog, connects its three signals and fills in `password`. The member pointer
// is simply overwritten, so a caller that replaces the dialog has to dispose of the former one
// itself.
void SettingDialog::createPasswordDialog(const QString &password)
{
    httpRequestPasswordDialog = new HttpRequestPasswordDialog();
    connect(httpRequestPasswordDialog, &HttpRequestPasswordDialog::emitSetHttpRequestPassword, this,
            &SettingDialog::setHttpRequestPassword);
    connect(httpRequestPasswordDialog, &HttpRequestPasswordDialog::emitSetHttpRequestEnable, this,
            &SettingDialog::setHttpRequestEnable);
    connect(httpRequestPasswordDialog, &HttpRequestPasswordDialog::emitCloseSubDialog, this,
            &SettingDialog::handleSubDialogClose);
    httpRequestPasswordDialog->setPasswordLineEdit(password);
}

QString SettingDialog::defaultUserManualAddress()
{
    return QStringLiteral("https://download.brenacamvox.com/DownloadFile.aspx?n=CamvoxUserManual&t=ServiceDownload");
}

QString SettingDialog::userManualAddress()
{
    // A static method cannot reach the `settings` member, so it opens the file by itself.
    // QSettings objects on the same file within one process see each other's changes at once, even
    // before they are written out.
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    const QString configured = file.value(QStringLiteral("HelpCenter/UserManualAddress")).toString().trimmed();
    // The value was trimmed, so an entry of nothing but spaces also falls back to the default
    // address.
    return configured.isEmpty() ? defaultUserManualAddress() : configured;
}

void SettingDialog::loadConsent()
{
    const QString key = QStringLiteral("UserDataCollectAgree");
    Util::beginGroup(settings, QStringLiteral("BigData"));
    if (!settings->value(key, QStringLiteral("1")).isNull()) {
        // setupUi() has already connected this box by name, so unlike in the other loaders a move
        // to index 1 runs on_UsageDataComboBox_currentIndexChanged(), and does so while the
        // "BigData" group is still open.
        if (settings->value(key).toString() != QLatin1String("1"))
            UsageDataComboBox->setCurrentIndex(1);
    }
    settings->endGroup();
}

// No setting holds this option: the login item's file in the launch agents folder is the state
// itself. If it exists the box shows index 0, otherwise 1. The handler is connected afterwards, so
// showing the state does not trigger a change of it.
void SettingDialog::loadStartAtLogin()
{
    const QString item = PlatformPaths::launchAgentsFolder() + QLatin1Char('/')
                         + MacScripts::loginItemFileName(getBundleIdentifier());
    StartupComboBox->setCurrentIndex(QFileInfo::exists(item) ? 0 : 1);
    connect(StartupComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SettingDialog::startupComboBoxCurrentIndexChanged);
}

void SettingDialog::loadRootOptions()
{
    // Reads root keys, so no group may be open on `settings` here. A missing key counts as "0" and
    // is not written.
    const auto isOne = [this](const char *key) {
        return settings->value(QLatin1String(key), QStringLiteral("0")).toString() == QLatin1String("1");
    };
    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    // The boxes are not ordered alike: a stored "1" is index 0 here but index 1 in the two boxes
    // below.
    screenWidgetComboBox->setCurrentIndex(isOne("ScreenWidget") ? 0 : 1);
    connect(screenWidgetComboBox, changed, this, &SettingDialog::screenWidgetComboBoxCurrentIndexChanged);
    pauseTrackingComboBox->setCurrentIndex(isOne("PauseTracking") ? 1 : 0);
    connect(pauseTrackingComboBox, changed, this, &SettingDialog::pauseTrackingComboBoxCurrentIndexChanged);
    closeButtonBehaviorComboBox->setCurrentIndex(isOne("CloseButtonBehavior") ? 1 : 0);
    connect(closeButtonBehaviorComboBox, changed, this, &SettingDialog::closeButtonBehaviorComboBoxCurrentIndexChanged);
}

void SettingDialog::loadCameraSettings()
{
    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    Util::beginGroup(settings, QStringLiteral("CameraSetting"));
    // "1" selects the first entry of a two-way key, missing keys are written as "0".
    const auto oneOrZero = [this](const QString &key) {
        if (!settings->contains(key)) {
            settings->setValue(key, QStringLiteral("0"));
            return false;
        }
        return settings->value(key).toString() == QLatin1String("1");
    };
    // For the layout the stored digit is the index itself, whereas for remarks and mirror below
    // "1" means index 0 and "0" means index 1.
    virtualCamLayout = oneOrZero(QStringLiteral("VirtualCamLayout")) ? 1 : 0;
    VirtualCamerLayoutComboBox->setCurrentIndex(virtualCamLayout);
    connect(VirtualCamerLayoutComboBox, changed, this, &SettingDialog::virtualCamerLayoutComboBoxCurrentIndexChanged);

    virtualCamRemarks = oneOrZero(QStringLiteral("VirtualCamRemarks"));
    VirtualCamerRemarksComboBox->setCurrentIndex(virtualCamRemarks ? 0 : 1);
    connect(VirtualCamerRemarksComboBox, changed, this, &SettingDialog::virtualCamerRemarksComboBoxCurrentIndexChanged);

    virtualCamMirror = oneOrZero(QStringLiteral("VirtualCamMirror"));
    VirtualCamerMirrorComboBox->setCurrentIndex(virtualCamMirror ? 0 : 1);
    connect(VirtualCamerMirrorComboBox, changed, this, &SettingDialog::virtualCamerMirrorComboBoxCurrentIndexChanged);

    // toBool() accepts "true" as well as "1". An absent key gives false and stays absent.
    virtualCamCenterCharacter = settings->value(QStringLiteral("VirtualCamCenterCharacter")).toBool();
    VirtualCameraCCComboBox->setCurrentIndex(virtualCamCenterCharacter ? 1 : 0);
    connect(VirtualCameraCCComboBox, changed, this, &SettingDialog::virtualCameaCCComboBoxCurrentIndexChanged);

    const QString delayKey = QStringLiteral("VirtualCamSwitchDelayTime");
    if (!settings->contains(delayKey))
        settings->setValue(delayKey, 0);
    // Going to an index and back keeps the member equal to what the box shows: a stored 1500
    // becomes index 0 and then 0 ms, while the file keeps 1500 until something writes the key.
    const int index = delayIndex(settings->value(delayKey).toInt());
    virtualCamSwitchDelayTime = delayOf(index);
    VirtualCamerDelayComboBox->setCurrentIndex(index);
    connect(VirtualCamerDelayComboBox, changed, this, &SettingDialog::virtualCamerDelayComboBoxCurrentIndexChanged);
    // Leaves `settings` at the root again, which initScreenWidget() relies on for its key.
    settings->endGroup();
}

void SettingDialog::initComboboxStyle()
{
    for (QComboBox *box : {comboBox, UsageDataComboBox, StartupComboBox, HttpRequestComboBox, screenWidgetComboBox,
                           pauseTrackingComboBox, closeButtonBehaviorComboBox, VirtualCamerLayoutComboBox,
                           VirtualCamerRemarksComboBox, VirtualCamerMirrorComboBox, VirtualCamerDelayComboBox,
                           VirtualCameraCCComboBox}) {
        // The sheet's ::item rules, such as the 30 px minimum height, take effect through a
        // QStyledItemDelegate, so sheet and delegate are set together.
        box->setStyleSheet(QString::fromLatin1(kComboStyle));
        // The combo box deletes the delegate it replaces (its own or the
        // one made here on an earlier call).
        box->setItemDelegate(new QStyledItemDelegate(this));
    }
}

void SettingDialog::initDialog()
{
    for (QLabel *caption : {labelSystem, labelPolicy, labelAbout, labelHelpCenter, labelHttpRequest, labelCameraSetting})
        caption->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    initComboboxStyle();
    systemClicked();
}

void SettingDialog::showVersion()
{
    ShowVersionLabel->setText(QStringLiteral("V%1").arg(AppVersion::text()));
}

// A click toggles a checkable button, so the state is set outright: the current page's button
// stays checked when clicked again. It also puts the column right when a page is opened without
// its button, as on_PrivacyPolicyLabel_clicked() does.
void SettingDialog::checkOnly(QToolButton *current)
{
    for (QToolButton *button :
         {buttonSystem, buttonHttpRequest, buttonHelpCenter, buttonAbout, buttonPolicy, buttonCameraSetting})
        button->setChecked(button == current);
}

// `key` has to name an event in both EVENT enums, since it is looked up once for each reporter.
// The older reporter gets its code through this dialog's signal; the GA4 one is called directly,
// and skipped when there is none.
void SettingDialog::reportUsage(const char *key, const QVariant &data1, const QVariant &data2)
{
    emit emitSendUsageData(codeOf<BigData>(key), data1, data2, -1, -1, -1, -1);
    if (bigDataGA4)
        emit bigDataGA4->sendCommand(codeOf<BigDataGA4>(key), data1, data2, -1, -1, -1, -1);
}

void SettingDialog::systemClicked()
{
    checkOnly(buttonSystem);
    showVersion();
    contentWidget->setCurrentWidget(pageSystem);
    reportUsage("Event_System");
}

void SettingDialog::httpRequestClicked()
{
    checkOnly(buttonHttpRequest);
    contentWidget->setCurrentWidget(pageHttpRequest);
    reportUsage("Event_HttpRequest");
    // While remote control is off the box goes to index 1, "Disable"; if that changes the index,
    // the handler connected by name runs. While it is on, a stored password does not prove that
    // the server listens, so showHttpListenState() chooses the entry.
    if (!isRemoteControlOn())
        HttpRequestComboBox->setCurrentIndex(1);
    else
        showHttpListenState();
}

void SettingDialog::helpCenterClicked()
{
    checkOnly(buttonHelpCenter);
    contentWidget->setCurrentWidget(pageHelpCenter);
    reportUsage("Event_HelpCenter");
}

void SettingDialog::aboutClicked()
{
    checkOnly(buttonAbout);
    contentWidget->setCurrentWidget(pageAbout);
    reportUsage("Event_About");
}

void SettingDialog::policyClicked()
{
    checkOnly(buttonPolicy);
    contentWidget->setCurrentWidget(pagePolicy);
    reportUsage("Event_PrivacyPolicy");
}

// The only navigation handler that reports no usage event.
void SettingDialog::cameraSettingClicked()
{
    checkOnly(buttonCameraSetting);
    contentWidget->setCurrentWidget(pageCameraSetting);
}

void SettingDialog::on_PrivacyPolicyLabel_clicked()
{
    // Taking the button's own path keeps the checked button, the page and the reported event the
    // same for both ways in.
    policyClicked();
}

void SettingDialog::on_ReadUserManualButton_clicked()
{
    WebLink::open(QUrl(userManualAddress()), QStringLiteral("on_ReadUserManualButton_clicked"));
    // Reported after the call without looking at whether the manual opened.
    reportUsage("Event_ReadUserManual");
}

void SettingDialog::on_ResetButton_clicked()
{
    // show() returns at once; the new password arrives later through emitSetHttpRequestPassword,
    // connected in createPasswordDialog().
    httpRequestPasswordDialog->show();
}

void SettingDialog::on_EditButton_clicked()
{
    // Likewise returns at once, and the new port comes back through emitSetHttpRequestPort.
    httpRequestPortDialog->show();
}

void SettingDialog::updateString()
{
    // Must come first: it resets every label to the form's text, and the version and the server's
    // state, which are set at run time, are then filled in again. The three sub-dialogs are
    // separate windows and translate their own forms.
    retranslateUi(this);
    showVersion();
    httpRequestPasswordDialog->updateString();
    httpRequestPortDialog->updateString();
    importConfirmDialog->updateString();
    showHttpListenState();
}

void SettingDialog::closeEvent(QCloseEvent *event)
{
    event->accept();
}

void SettingDialog::setExportButtonEnable(bool enabled)
{
    ExportButton->setEnabled(enabled);
}

bool SettingDialog::isExportButtonEnabled() const
{
    return ExportButton->isEnabled();
}

void SettingDialog::initScreenWidget()
{
    const QString key = QStringLiteral("ScreenWidget");
    if (!settings->contains(key))
        settings->setValue(key, QStringLiteral("0"));
    // By now the box's handler is connected, unlike in loadRootOptions(), so an index that differs
    // from the one shown runs it; the same index emits nothing.
    setCbScreenWidgetValue(settings->value(key).toString() == QLatin1String("1") ? 0 : 1);
}

int SettingDialog::getCbScreenWidgetValue() const
{
    return screenWidgetComboBox->currentIndex();
}

void SettingDialog::setCbScreenWidgetValue(int index)
{
    // A change runs the screen-widget handler.
    screenWidgetComboBox->setCurrentIndex(index);
}
