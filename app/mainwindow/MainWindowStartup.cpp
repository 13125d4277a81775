// The second stage of the window: the shared data folder and the settings,
// the database, the usage reporters, the pages and dialogs, the start of
// every stored group and the links of the two start-up tables.
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "calibration/Calibration.h"
#include "database/DBManager.h"
#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/ConnectDeviceWidgetUsb.h"
#include "dispatch/VirtualCameraOutputs.h"
#include "devicelist/DeviceListWidget.h"
#include "foundation/AppVersion.h"
#include "foundation/Util.h"
#include "mainwindow/CloseConfirmDialog.h"
#include "mainwindow/GroupLimitDialog.h"
#include "mainwindow/NotSupportDialog.h"
#include "mic/QSshSocket.h"
#include "platform/MacHelpers.h"
#include "platform/PlatformPaths.h"
#include "settings/SettingDialog.h"
#include "settings/TransferDataDialog.h"
#include "setup/ChannelPickupDialog.h"
#include "setup/NavigationDialog.h"
#include "setup/PairPresetWidget.h"
#include "devicelist/PermissionInfoWidget.h"
#include "setup/ScreenWidget.h"
#include "setup/SettingTriggerTimeWidget.h"
#include "setup/TourDialog.h"
#include "setup/WarningDialog.h"
#include "startup/DataFolderSetup.h"
#include "startup/FilePermissions.h"
#include "startup/LaunchUsage.h"
#include "startup/PermissionAnswer.h"
#include "startup/VersionCompare.h"
#include "update/SWUpdater.h"
#include "update/SwUpgradeDialog.h"
#include "widgets/ConnectTypeComboBox.h"
#include "widgets/NoFocusFrameDelegate.h"

#include <QDate>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Builds the working window in one pass: paths and permissions, settings, database, reporters,
// then pages, dialogs and stored groups. createMainWindow fixes the order and later steps lean on
// earlier ones: init creates the dialogs that initMenu and linkCreateTables use, and the database
// is opened only after old and imported files have been dealt with. The groups live in the
// dispatch state, which init, the calibration set-up and the two load methods share. Delayed work
// goes through a guarded timer that drops it once the window is gone. The pass is meant to run
// once, since a second would make the signal links twice.
constexpr int kDockTaskMs = 2000;
constexpr int kLaunchUsageMs = 10000;
constexpr int kHighlightMs = 3000;
// Bounds the stored selection: indexes 0 to 24 can pass, if there are that many groups.
constexpr int kSlotCount = 25;

} // namespace

void MainWindow::after(int delayMs, std::function<void()> task)
{
    // Neither timer object is given the window as context, so the pointer is checked when the
    // delay is over. A task that captured the window would otherwise run on a deleted object.
    QPointer<MainWindow> window(this);
    auto guarded = [window, task]() {
        if (window)
            task();
    };
    if (createTimers)
        createTimers->after(delayMs, guarded);
    else
        followUps.after(delayMs, guarded);
}

void MainWindow::createMainWindow()
{
    // The paths come first, because the permission step below and the one at shutdown both read
    // dataFolderPath.
    dataFolderPath = PlatformPaths::productFolder();
    settingsFilePath = PlatformPaths::settingsFile();
    importedSettingsFilePath = PlatformPaths::importedSettingsFile();

    // The location of the folder is settled before permissions are applied to it and its
    // subfolders.
    confirmUserDataLocation();
    modifyFilePermission(QDir(dataFolderPath), true);

    // ownedDbManager owns the object; dbManager is a plain pointer to the same one and must not be
    // deleted.
    ownedDbManager = std::make_unique<DBManager>();
    dbManager = ownedDbManager.get();
    ensureSettings();

    Util::beginGroup(settings, QStringLiteral("BigData"));
    // A missing version is filled in with kNoVersion, so the comparison below has a text to work
    // on at a first start.
    if (!settings->contains(QStringLiteral("appVersion")))
        settings->setValue(QStringLiteral("appVersion"), QString::fromLatin1(DataFolderSetup::kNoVersion));

    // The flag keeps sshInit to one call. It runs before init, which starts the stored groups.
    if (!sshInitialised) {
        QSshSocket::sshInit();
        sshInitialised = true;
    }

    // The version is read while the BigData group is still open. The group is closed straight
    // after, or later keys would be looked up inside it.
    const QString stored = settings->value(QStringLiteral("appVersion")).toString();
    const int result = compareAppVerison(stored, AppVersion::text());
    settings->endGroup();
    // A newer version left this database: it is set aside, not deleted.
    if (result == -1)
        DataFolderSetup::backupDatabase();

    // Imported settings and an imported database are handled while the database is still closed,
    // so initDB opens the file that results.
    handleImportedIniFile();
    handleImportedDatabase();

    after(kDockTaskMs, []() { handleDockNumber(); });

    // Existence and size are taken before initDB, so they describe the file as it was found. The
    // failure notice uses them to tell a database with content from an absent or empty one.
    const QFileInfo databaseFile(dbManager->getDatabaseFileName());
    const bool databaseHadContent = databaseFile.exists() && databaseFile.size() > 0;
    const int rc = dbManager->initDB(QString());
    // A negative result is a failure, 0 an existing database and a positive one a new database. A
    // failure is logged and announced, but the start goes on.
    if (rc < 0) {
        Util::writeLog(QStringLiteral("createMainWindow"),
                       QStringLiteral("init database failure .. ret=%1").arg(rc));
        noticeDatabaseOpenFailure(rc, databaseHadContent);
    } else {
        isCreateNewDb = rc != 0;
        Util::writeLog(QStringLiteral("createMainWindow"),
                       QStringLiteral("init database done .. isCreateNewDb=%1").arg(isCreateNewDb ? 1 : 0));
    }

    // The reporters are fetched before init, as the dialogs linked there can send usage data.
    bigData = BigData::RequireBigData();
    bigDataGA4 = BigDataGA4::RequireBigData();

    after(kLaunchUsageMs, [this]() { reportLaunchUsage(); });

    currentDeviceIndex = 0;
    virtualCam->lastVirtualCamDeviceId = -1;
    addDeviceMode = 0;
    setWindowTitle(QStringLiteral(" Brena Camvox "));

    // init must come first, as it creates settingDialog and closeConfirmDialog. initMenu reads the
    // first, and linkCreateTables connects to both.
    init();
    initLayout();
    initMenu();
    linkCreateTables();
    // The language is set after the links are made, so a languageChanged sent from here reaches
    // updateString.
    settingDialog->initLanguage();

    initConnectTypeSelector();

    blockViewDialog = createBlockView();

    initPermission();

    permissionInfoWidget = new PermissionInfoWidget();
    // Being made a child hands the widget to the window, which deletes it at its own end.
    permissionInfoWidget->setParent(this);
    permissionInfoWidget->hide();
    countLink(connect(ui->permissionStatus, &QAbstractButton::clicked, this, &MainWindow::permissionStatusClick));
    linkPermissionBadge();

    Util::beginGroup(settings, QStringLiteral("KeepMicCommand"));
    // Only a stored 1 turns this on; a missing or non-numeric value reads as 0.
    activePositionEnabled = settings->value(QStringLiteral("ActivePosition"), 0).toInt() == 1;
    settings->endGroup();
    refreshAudioLocationLogSwitch();
    loadVirtualCamLog();

    loadCenterCharacter();
    loadAiFrontFace();
}

void MainWindow::confirmUserDataLocation()
{
    DataFolderSetup::confirmUserDataLocation();
}

void MainWindow::modifyFilePermission(QDir dir, bool recurseIntoFolders)
{
    // The path is made absolute first, so a relative folder is taken from the working directory.
    // The group is asked for at each call.
    FilePermissions::apply(dir.absolutePath(), recurseIntoFolders, FilePermissions::configuredGroup());
}

int MainWindow::compareAppVerison(QString first, QString second)
{
    // createMainWindow acts on -1 alone, which means that the first version, the stored one, is
    // the newer.
    return VersionCompare::compare(first, second);
}

void MainWindow::removeUserData()
{
    DataFolderSetup::removeUserData();
}

void MainWindow::init()
{
    Util::writeLog(QStringLiteral("init"), QStringLiteral("MainWindow::init()"));
    DispatchState &state = dispatch.state();
    // Each slot is prepared, including those without a group, before the device list is built.
    for (int i = 0; i < state.containerItemList.size(); ++i)
        initContainerItem(i);
    // The list has to be filled here, because the index check and the export button below depend
    // on its length.
    generateDeviceList();

    ui->CancelButton->hide();
    ui->connectDeviceWidgetUsb->hide();
    ui->connectDeviceWidgetIp->hide();

    // indexSelected is a root key, the same place the shutdown writes it to, so open groups are
    // closed first.
    while (!settings->group().isEmpty())
        settings->endGroup();
    bool isNumber = false;
    currentDeviceIndex = settings->value(QStringLiteral("indexSelected"), 0).toInt(&isNumber);
    // Text that is not a number counts as index 0.
    if (!isNumber)
        currentDeviceIndex = 0;
    // With three groups a stored 2 is kept, while a stored 4 becomes 0 and is written back. With
    // no groups even 0 fails the last test, and 0 is stored again.
    if (currentDeviceIndex < 0 || currentDeviceIndex >= kSlotCount || currentDeviceIndex >= state.deviceList.size()) {
        currentDeviceIndex = 0;
        settings->setValue(QStringLiteral("indexSelected"), 0);
    }

    warningDialog = std::make_unique<WarningDialog>();
    // The pickup dialog is linked before the group loop below starts to change it.
    linkPickupDialog();

    initDeviceListWidget();
    initPairPresetWidget();
    Util::writeLog(QStringLiteral("init"),
                   QStringLiteral("MainWindow::init currentDeviceIndex = %1").arg(currentDeviceIndex));

    ownedSettingDialog = std::make_unique<SettingDialog>();
    // ownedSettingDialog keeps the dialog alive; the plain pointer is what the other methods use
    // and test for null.
    settingDialog = ownedSettingDialog.get();
    settingDialog->setExportButtonEnable(!state.deviceList.isEmpty());
    // The address of the list in the dispatch state is passed, not a list made for the dialog.
    settingDialog->setDeviceList(&state.deviceList);

    // raise() reorders only children of the same parent, so the label becomes a direct child of
    // the window before enableBlockView uses it.
    ui->labelBlock->setParent(this);
    enableBlockView(false);

    upLimitDialog = std::make_unique<GroupLimitDialog>();
    closeConfirmDialog = std::make_unique<CloseConfirmDialog>();

    highlightTimer = new QTimer(this);
    // The timer is only set up here. It is not a single shot, so once started it repeats every
    // three seconds until it is stopped.
    highlightTimer->setInterval(kHighlightMs);
    countLink(connect(highlightTimer, &QTimer::timeout, this, &MainWindow::hideHighlight));

    initTriggerTimeWidget();
    ui->NotPairedLabel->setStyleSheet(QStringLiteral("border-image:url(:/resource/image_1.png);"));
    for (QWidget *form : {static_cast<QWidget *>(ui->connectDeviceWidgetIp),
                          static_cast<QWidget *>(ui->connectDeviceWidgetUsb)}) {
        // The fields are looked up by object name, and a form that lacks one is passed over. A
        // renamed field would silently keep its text.
        for (const char *name : {"CameraIpLineEdit", "DeviceNameLineEdit", "MicIpLineEdit"}) {
            if (auto *field = form->findChild<QLineEdit *>(QString::fromLatin1(name)))
                field->clear();
        }
    }

    // With no stored group this whole block is skipped and the not-paired labels stay as they are.
    if (!state.deviceList.isEmpty()) {
        Util::writeLog(QStringLiteral("init"), QStringLiteral("MainWindow::init() Create socket and camera thread start"));
        ui->NotPairedLabel->hide();
        ui->NotPairedStringLabel->hide();
        initPriorityDeviceIdList(1);
        initPriorityDeviceIdList(2);
        // The switch follows the first group, which exists inside this block. Only the exact text
        // true turns it on.
        settingDialog->setRemoteControlEnable(state.deviceList.constFirst().remoteControl == QLatin1String("true"));
        resizeConnectDeviceLayout();
        // The loop runs over a copy, so the iteration stays valid if a called method rebuilds
        // deviceList.
        const QList<PTZDevice> groups = state.deviceList;
        for (const PTZDevice &group : groups) {
            // Only the id and an empty port are filled in, so the stored mic port of each group is
            // cleared before any group is started.
            PTZDevice emptied;
            emptied.did = group.did;
            emptied.port = QString();
            dbManager->updateMicPort(emptied, int(group.did));
            pickupDialog->setMicModel(QString());
            pairPresetPage->configChannelConfigBtnVisibility(false);
            pairPresetPage->configBetaMicVisibility(false);
            // One group with a connectType other than 0 and no supportTracking value is enough to
            // set the flag. An empty connectType converts to 0 and does not count.
            if (group.connectType.toInt() != 0 && group.supportTracking.isEmpty())
                isSendGetHtCmdLater = true;
        }
        // The list is built again now that the ports in the database have changed, and before
        // initGroups starts the groups.
        generateDeviceList();
        resizeSelectDeviceLayout();
        deviceListPanel->updateList();
        pairPresetPage->handleDevicePresetUpdate(currentDeviceIndex);
        initGroups();
        Util::writeLog(QStringLiteral("init"), QStringLiteral("MainWindow::init() Create socket and camera thread done"));
    }
    resetGetPtz(-1);

    navigationDialog = std::make_unique<NavigationDialog>();
    // The navigation and tour dialogs are linked as soon as they exist, so their usage data takes
    // the same route as the window's own.
    countLink(connect(navigationDialog.get(), &NavigationDialog::emitSendUsageData, this, &MainWindow::sendUsageData));
    tourDialog = std::make_unique<TourDialog>();
    countLink(connect(tourDialog.get(), &TourDialog::emitSendUsageData, this, &MainWindow::sendUsageData));

    ui->remoteControllerStatusHint->hide();

    transferDataDialog = std::make_unique<TransferDataDialog>();
    countLink(connect(transferDataDialog.get(), &TransferDataDialog::emitRestartApp, this, &MainWindow::restartApp));
    countLink(connect(transferDataDialog.get(), &TransferDataDialog::emitCloseSubDialog, this,
                      &MainWindow::handleSubDialogClose));
    notSupportDialog = std::make_unique<NotSupportDialog>();

    // The link state is brought up to date first; the mini window then stays hidden until
    // placeScreenWidget shows it.
    checkAllGroupLinkState();
    miniWindow->hide();
    countLink(connect(miniWindow, &ScreenWidget::openCamvox, this, &MainWindow::handleShowNormal));
    countLink(connect(miniWindow, &ScreenWidget::submitStatus, this, &MainWindow::handleVoiceTracking));

    initDeviceCalibration();
    // The six output timers exist from construction (initDispatch), each a
    // 50 ms single shot linked to its handler; none is started here.

    swUpgradeDialog = std::make_unique<SwUpgradeDialog>();
    swUpdater = std::make_unique<SWUpdater>();
    // An upgrade ends the program by the same path as the close dialog, so the selection is saved
    // and the slots are taken down.
    countLink(connect(swUpgradeDialog.get(), &SwUpgradeDialog::closeSystemApp, this,
                      &MainWindow::handleCloseSystemState));
}

void MainWindow::linkPickupDialog()
{
    // These links are direct, so with sender and window on one thread each slot runs inside the
    // dialog's emit and must return before the dialog goes on.
    ChannelPickupDialog *d = pickupDialog;
    countLink(connect(d, &ChannelPickupDialog::emitSetChannelPickup, this, &MainWindow::setChannelPickup));
    countLink(connect(d, &ChannelPickupDialog::emitSetTalkerPositionOnly, this, &MainWindow::setTalkerPositionOnly));
    countLink(connect(d, &ChannelPickupDialog::emitSetIntensityThreshold, this,
                      &MainWindow::setChannelIntensityThreshold));
    countLink(connect(d, &ChannelPickupDialog::emitShowChannelMapDialog, this, &MainWindow::showChannelMapDialog));
    countLink(connect(d, &ChannelPickupDialog::emitSendUsageData, this, &MainWindow::sendUsageData));
}

void MainWindow::linkCreateTables()
{
    // A queued slot runs from the event loop after the sender's code has returned. Links without
    // this argument call their slot at once when both sides share a thread.
    const auto q = Qt::QueuedConnection;
    ConnectDeviceWidgetIp *ip = ui->connectDeviceWidgetIp;
    ConnectDeviceWidgetUsb *usb = ui->connectDeviceWidgetUsb;
    countLink(connect(ip, &ConnectDeviceWidgetIp::updatePairPresetSig, this, &MainWindow::createGroup, q));
    countLink(connect(deviceListPanel->linkMoreButton(), &QAbstractButton::clicked, this,
                      &MainWindow::startLinkMoreDevices));
    countLink(connect(ip, &ConnectDeviceWidgetIp::emitTourDialogShow, this, &MainWindow::tourDialogShow));
    countLink(connect(usb, &ConnectDeviceWidgetUsb::updatePairPresetSig, this, &MainWindow::createGroup, q));
    countLink(connect(usb, &ConnectDeviceWidgetUsb::emitTourDialogShow, this, &MainWindow::tourDialogShow));
    // Both forms hear each result, whichever of them asked for the group.
    countLink(connect(this, &MainWindow::emitCreateGroupResult, ip, &ConnectDeviceWidgetIp::handleCreateGroupResult));
    countLink(connect(this, &MainWindow::emitCreateGroupResult, usb, &ConnectDeviceWidgetUsb::handleCreateGroupResult));
    countLink(connect(ui->CancelButton, &QAbstractButton::clicked, this, &MainWindow::cancelLinkMoreDevices));
    countLink(connect(ui->btnAbout, &QAbstractButton::clicked, this, &MainWindow::aboutClicked));

    SettingDialog *s = settingDialog;
    countLink(connect(s, &SettingDialog::languageChanged, this, &MainWindow::updateString));
    // The lambda takes the two values of the signal and leaves the third argument of
    // handleHttpRequest at its default.
    countLink(connect(
        s, &SettingDialog::emitHttpRequest, this, [this](bool enable, int id) { handleHttpRequest(enable, id); }, q));
    countLink(connect(s, &SettingDialog::emitExportSettingData, this, &MainWindow::exportSettingData, q));
    countLink(connect(s, &SettingDialog::emitImport, this, &MainWindow::generateImportedIniFile, q));
    // handleScreenWidgetState cuts this link while it changes the value and then makes it again.
    // The two connects must stay alike, queued type included.
    countLink(connect(s, &SettingDialog::updateScreenWidgetState, this, &MainWindow::updateScreenWidgetState, q));
    countLink(connect(s, &SettingDialog::emitSendUsageData, this, &MainWindow::sendUsageData));
    countLink(connect(s, &SettingDialog::emitEnableGoogleAnalytic, this, &MainWindow::enableGoogleAnalytic, q));
    countLink(connect(s, &SettingDialog::emitSetVirtualCamLayout, this, &MainWindow::setVirtualCamLayout, q));
    countLink(connect(s, &SettingDialog::emitSetVirtualCamRemarks, this, &MainWindow::setVirtualCamRemarks, q));
    countLink(connect(s, &SettingDialog::emitSetVirtualCamMirror, this, &MainWindow::setVirtualCamMirror, q));
    countLink(connect(s, &SettingDialog::emitSetVirtualCamCenterCharacter, this,
                      &MainWindow::setVirtualCamCenterCharacter, q));
    countLink(connect(s, &SettingDialog::emitSetVirtualCamSwitchDelayTime, this,
                      &MainWindow::setVirtualCamSwitchDelayTime, q));
    countLink(connect(s, &SettingDialog::emitOpenConsoleWindow, this, &MainWindow::openConsoleWindow, q));

    // This link is what turns the answer in the close dialog into the shutdown.
    countLink(connect(closeConfirmDialog.get(), &CloseConfirmDialog::closeSystemAndResetState, this,
                      &MainWindow::handleCloseSystemState));
    countLink(connect(deviceListPanel, &DeviceListWidget::sendHelpInfoClick, this,
                      &MainWindow::handleShowHelpInfoWidget, q));
}

void MainWindow::initConnectTypeSelector()
{
    ConnectTypeComboBox *selector = ui->SelectCameraModelComboBox;
    connectTypeList = new QListWidget(this);
    connectTypeList->setItemDelegate(new NoFocusFrameDelegate(connectTypeList));
    // The box and the list share one model, so a row added to the list also appears in the box.
    selector->setModel(connectTypeList->model());
    selector->setView(connectTypeList);
    selector->setItemDelegate(new QStyledItemDelegate(selector));
    countLink(connect(selector, &ConnectTypeComboBox::emitCurrentIndexChanged, this, &MainWindow::currentIndexChanged));
    // Both links have to stand before the current row is set, or that first change would open no
    // form. The change passes from the list to the selector and from there to currentIndexChanged.
    countLink(connect(connectTypeList, &QListWidget::currentItemChanged, selector,
                      &ConnectTypeComboBox::currentItemChanged_slot));
    // Only network cameras are offered; the form of the chosen row (the IP
    // form) opens as the current row is set.
    selector->createItem(connectTypeList, QCoreApplication::translate("QMainWindow", "Connect Camera via IP"),
                         QStringLiteral("#ffffff"));
    // With a single row there is nothing to choose, so the box is locked. Setting the row from
    // code still works.
    selector->setEnabled(false);
    connectTypeList->setCurrentRow(0);
}

void MainWindow::initLayout()
{
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(3.0);
    shadow->setOffset(1.0, 1.7);
    // An alpha of 191 out of 255 makes the black shadow about 75 percent opaque.
    shadow->setColor(QColor(0, 0, 0, 191));
    shadow->setEnabled(true);
    ui->ConnectDeviceLabel->setGraphicsEffect(shadow);
}

void MainWindow::initMenu()
{
    // The setting is loaded before createMenu, which reads it to word the widget entry.
    settingDialog->initScreenWidget();
    createMenu();
    // Without a system tray trayIcon is not created, and hideEvent then returns early and brings
    // up no mini window.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        trayIcon = new QSystemTrayIcon(this);
        trayIcon->setIcon(QIcon(QStringLiteral(":/resource/Camvox__24.png")));
        trayIcon->setToolTip(QStringLiteral("Brena Camvox"));
        // The icon does not take ownership of the menu, which is why createMenu arranges for its
        // deletion.
        trayIcon->setContextMenu(trayMenu);
        trayIcon->setVisible(true);
        countLink(connect(trayIcon, &QSystemTrayIcon::activated, this, &MainWindow::iconActive));
    }
}

void MainWindow::initPermission()
{
    const QString result = checkPermissionMac();
    // isAdmin is set before permissionChange runs, so that method finds the new answer.
    isAdmin = PermissionAnswer::isAdmin(result);
    permissionChange();
    Util::writeLog(QStringLiteral("initPermission"),
                   QStringLiteral("check permission .. MacOS .. resultString=%1, isAdmin=%2")
                       .arg(result)
                       .arg(isAdmin ? 1 : 0));
}

void MainWindow::loadCenterCharacter()
{
    ensureSettings();
    // The reference writes straight into the shared dispatch state. It is set to false first, so a
    // missing key leaves the feature off whatever the value was before.
    bool &member = dispatch.state().virtualCamCenterCharacter;
    member = false;
    Util::beginGroup(settings, QStringLiteral("CameraSetting"));
    if (settings->contains(QStringLiteral("VirtualCamCenterCharacter")))
        member = settings->value(QStringLiteral("VirtualCamCenterCharacter"), false).toBool();
    settings->endGroup();
}

void MainWindow::loadAiFrontFace()
{
    ensureSettings();
    // This follows the same pattern as loadCenterCharacter: off by default, on only through a
    // stored value that converts to true.
    bool &member = dispatch.state().aiFrontFaceEnabled;
    member = false;
    Util::beginGroup(settings, QStringLiteral("AiSetting"));
    if (settings->contains(QStringLiteral("AiFrontFace")))
        member = settings->value(QStringLiteral("AiFrontFace"), false).toBool();
    settings->endGroup();
}

void MainWindow::reportLaunchUsage()
{
    ensureSettings();
    // The signal below is emitted on this object, so it is fetched here if it has not been set
    // yet.
    if (!bigDataGA4)
        bigDataGA4 = BigDataGA4::RequireBigData();
    currentVersion = AppVersion::text();
    using Key = LaunchUsage::Key;
    // The two lambdas translate one key into the code of each reporter. A new key needs a case in
    // both, or it is sent as 0.
    auto olderCode = [](Key key) -> int {
        switch (key) {
        case Key::FirstStart:
            return BigData::Event_FirstStart;
        case Key::DailyStart:
            return BigData::Event_DailyStart;
        case Key::ProgramStartPage:
            return BigData::Program_Start;
        case Key::ProgramStart:
            return BigData::Event_ProgramStart;
        case Key::PC:
            return BigData::Event_PC;
        }
        return 0;
    };
    auto ga4Code = [](Key key) -> int {
        switch (key) {
        case Key::FirstStart:
            return BigDataGA4::Event_FirstStart;
        case Key::DailyStart:
            return BigDataGA4::Event_DailyStart;
        case Key::ProgramStartPage:
            return BigDataGA4::Program_Start;
        case Key::ProgramStart:
            return BigDataGA4::Event_ProgramStart;
        case Key::PC:
            return BigDataGA4::Event_PC;
        }
        return 0;
    };
    LaunchUsage::run(settings, QDate::currentDate(), currentVersion, [&](const QList<LaunchUsage::Event> &events) {
        // The older reporter gets the whole list before GA4 gets its first event: for A and B the
        // order is A, B, then A, B again.
        for (const LaunchUsage::Event &e : events)
            sendUsageData(olderCode(e.key), e.v, -1, -1, -1, -1, -1);
        for (const LaunchUsage::Event &e : events)
            emit bigDataGA4->sendCommand(ga4Code(e.key), e.v, -1, -1, -1, -1, -1);
    });
}

void MainWindow::sendUsageData(int kind, QVariant v1, QVariant v2, QVariant v3, QVariant v4, QVariant v5,
                               QVariant v6)
{
    QMetaObject::Connection relay;
    // The link to BigData exists only for this one emit. If it stayed, a second call would deliver
    // its event twice, a third three times.
    if (bigData)
        relay = connect(this, &MainWindow::sendCommand, bigData, &BigData::receiveCommand);
    // The signal goes out even without a BigData object, so anything else connected to it still
    // hears the event.
    emit sendCommand(kind, v1, v2, v3, v4, v5, v6);
    if (relay)
        disconnect(relay);
}

void MainWindow::initDeviceCalibration()
{
    DispatchState &state = dispatch.state();
    // With three groups slots 0 to 2 get a calibration. isSlotIndex ends the loop if there are
    // more groups than slots.
    for (int i = 0; i < state.deviceList.size() && state.isSlotIndex(i); ++i) {
        ContainerItem &slot = state.containerItemList[i];
        // The old object is deleted before its pointer is replaced, so a repeated call leaks
        // nothing. The slot owns the new one until the shutdown deletes it.
        delete slot.calibration;
        slot.calibration = new Calibration();
        slot.clearActivePositionSamples();
        if (!isSupportActivePositionCameraModel(i))
            continue;
    }
}

// The answer is false for each index, so callers take their unsupported branch.
bool MainWindow::isSupportActivePositionCameraModel(int index) const
{
    Q_UNUSED(index)
    return false;
}

void MainWindow::enableBlockView(bool enable)
{
    if (enable) {
        // The label is lifted above its siblings before it appears, so it covers them from its
        // first paint.
        ui->labelBlock->raise();
        ui->labelBlock->show();
    } else {
        ui->labelBlock->hide();
    }
}

