// camvox-screens: renders every screen built so far to PNG files, so each can
// be looked at as a user would see it.
//
//   camvox-screens [--out <folder>]      (default: ./screens)
//   camvox-screens --journey [--out <folder>]
//       only a new user's way through the real window, by input events,
//       against a fake camera, a fake Shure array and a fake system of each
//       further maker on loopback, up to the settings: one or more PNGs per
//       stage (journey_<stage>_<what>.png)
//
// Runs on a real X server (QT_QPA_PLATFORM=xcb, e.g. under xvfb-run -a), at
// pixel ratio 1, in a temporary data root filled with the fixture groups.
// Exits 1 when a screen cannot be built or its PNG is missing or blank.
#include "FixtureGroups.h"
#include "JourneyMakerScreens.h"
#include "JourneyScreens.h"
#include "ScreenShooter.h"
#include "NoticeScreens.h"
#include "SetupScreens.h"
#include "WidgetScreens.h"

#include "database/DBManager.h"
#include "devicelist/ComboboxItem.h"
#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/ConnectDeviceWidgetUsb.h"
#include "devicelist/DeleteConfirmDialog.h"
#include "devicelist/DeviceEditDialogIp.h"
#include "devicelist/DeviceEditDialogUsb.h"
#include "devicelist/DeviceListWidget.h"
#include "devicelist/HelpInfoWidget.h"
#include "devicelist/MicAccountDialog.h"
#include "devicelist/PriorityInfoDialog.h"
#include "devicelist/PermissionInfoWidget.h"
#include "devicelist/SuccessfullyPairedDialog.h"
#include "mainwindow/BrenaSplashScreen.h"
#include "mainwindow/MainWindow.h"
#include "platform/PlatformPaths.h"
#include "setup/ChannelPickupDialog.h"
#include "setup/NavigationDialog.h"
#include "setup/ScreenWidget.h"
#include "setup/TourDialog.h"
#include "setup/WarningDialog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include "foundation/AppVersion.h"
#include "foundation/Util.h"
#include "remote/HttpServerConfig.h"
#include "settings/HttpRequestPasswordDialog.h"
#include "settings/HttpRequestPortDialog.h"
#include "settings/SettingDialog.h"
#include "settings/ImportConfirmDialog.h"
#include "settings/TransferDataDialog.h"
#include "console/ConsoleDialog.h"
#include "update/SwUpgradeDialog.h"
#include "FakeHttpServer.h"
#include <QStackedWidget>

#include <QLineEdit>
#include <QSettings>
#include <QToolButton>

#include <QApplication>
#include <QListWidget>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace {

using Row = WidgetScreens::RowState;

Row row(const PTZDevice &group, int cameraState, int micState, bool priority = false, bool action = false)
{
    Row r;
    r.group = group;
    r.cameraState = cameraState;
    r.micState = micState;
    r.priority = priority;
    r.actionButton = action;
    return r;
}

PTZDevice renamed(PTZDevice group, const QString &name, quint32 did)
{
    group.deviceName = name;
    group.did = did;
    return group;
}

// Network camera rows: online with the priority mark and the select frame,
// a name holding "<b>" (camera address shown, no camera name), a refused
// log-in, a model shown by address, switched off with the action button.
QList<Row> ipRows(const QList<PTZDevice> &g)
{
    return {row(g.at(FixtureGroups::BoardRoom), 1, 1, true),
            row(g.at(FixtureGroups::RichTextName), 0, 0),
            row(renamed(g.at(FixtureGroups::BoardRoom), QStringLiteral("Board Room West"), 90), 2, 2),
            row(g.at(FixtureGroups::LectureHall), 1, 1),
            row(g.at(FixtureGroups::Studio), 1, 0, false, true)};
}

// USB camera rows: on air, virtual camera, occupied, short of resources,
// refused log-in, offline with the switch off.
QList<Row> usbRows(const QList<PTZDevice> &g)
{
    const PTZDevice usb = g.at(FixtureGroups::TrainingUsb);
    return {row(g.at(FixtureGroups::NonLatinUsb), 3, 1),
            row(renamed(g.at(FixtureGroups::NonLatinUsb), QStringLiteral("Huddle Room"), 91), 4, 1, true),
            row(renamed(usb, QStringLiteral("Hall B occupied"), 92), 5, 0),
            row(renamed(usb, QStringLiteral("Hall C short"), 93), 6, 1),
            row(renamed(usb, QStringLiteral("Hall D login"), 94), 2, 2),
            row(usb, 0, 0)};
}

} // namespace

int main(int argc, char *argv[])
{
    // Pixel ratio 1 whatever the X server says.
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "0");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", "1");
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);

    // Never the user's own data: the whole run lives in a temporary root.
    QTemporaryDir dataRoot;
    if (!dataRoot.isValid())
        return 2;
    qputenv("CAMVOX_DATA_ROOT", QFile::encodeName(dataRoot.path()));

    QApplication app(argc, argv);
    QTextStream out(stdout);
    QString folder = QDir::current().filePath(QStringLiteral("screens"));
    const QStringList args = app.arguments();
    const int outAt = args.indexOf(QStringLiteral("--out"));
    if (outAt > 0 && outAt + 1 < args.size())
        folder = args.at(outAt + 1);

    ScreenShooter shooter(folder);
    const auto summary = [&out, &shooter]() {
        for (const QString &file : shooter.written())
            out << "wrote " << file << '\n';
        for (const QString &failure : shooter.failures())
            out << "FAILED " << failure << '\n';
        out << shooter.written().size() << " passed, " << shooter.failures().size() << " failed\n";
        return shooter.failures().isEmpty() ? 0 : 1;
    };
    if (args.contains(QStringLiteral("--journey"))) {
        JourneyScreens::shootJourney(shooter);
        JourneyMakerScreens::shoot(shooter);
        return summary();
    }
    // Before any group exists anywhere: the first start, the program's way.
    JourneyScreens::shootFirstStart(shooter);

    DBManager manager;
    QString error;
    if (!FixtureGroups::store(manager, &error))
        shooter.fail(QStringLiteral("fixture groups"), error);
    QList<PTZDevice> groups;
    manager.getDevice(groups);
    // getDevice orders by name; the rows want the fixture order.
    QList<PTZDevice> ordered = FixtureGroups::groups();
    for (PTZDevice &group : ordered) {
        for (const PTZDevice &stored : qAsConst(groups)) {
            if (stored.deviceName == group.deviceName)
                group.did = stored.did;
        }
    }

    {
        std::unique_ptr<QWidget> screen(WidgetScreens::deviceRows(ipRows(ordered), 0));
        shooter.shoot(QStringLiteral("devicelist_rows_ip"), screen.get(), QSize(296, 410));
    }
    {
        std::unique_ptr<QWidget> screen(WidgetScreens::deviceRows(usbRows(ordered), 1));
        shooter.shoot(QStringLiteral("devicelist_rows_usb"), screen.get(), QSize(296, 410));
    }
    {
        std::unique_ptr<QWidget> screen(WidgetScreens::widgetKit());
        shooter.shoot(QStringLiteral("widget_kit"), screen.get(), QSize(680, 300));
    }
    {
        std::unique_ptr<QWidget> screen(WidgetScreens::connectTypeRows());
        shooter.shoot(QStringLiteral("connect_type_rows"), screen.get(), QSize(270, 160));
    }
    {
        // Every red label: three-part addresses, no account, no password.
        ConnectDeviceWidgetIp form;
        form.CameraIpLineEdit->setText(QStringLiteral("192.168.1"));
        form.MicIpLineEdit->setText(QStringLiteral("10.0.0"));
        form.DeviceNameLineEdit->setText(QStringLiteral("R&D <b>2</b>"));
        form.checkIPAddress();
        shooter.shoot(QStringLiteral("connectform_labels"), &form, QSize(310, 634));
    }
    {
        ConnectDeviceWidgetIp form;
        form.CameraIpLineEdit->setText(QStringLiteral("127.0.0.11"));
        form.permissionChange(false);
        shooter.shoot(QStringLiteral("connectform_overlay"), &form, QSize(310, 634));
    }
    {
        SuccessfullyPairedDialog notice;
        shooter.shoot(QStringLiteral("paired_notice"), &notice, QSize(450, 220));
    }
    {
        // The balloon on a window of the main window's colour, where it lives.
        QWidget host;
        host.setStyleSheet(QStringLiteral("background-color: rgb(40, 40, 40);"));
        auto *balloon = new PermissionInfoWidget;
        balloon->setParent(&host);
        balloon->move(10, 10);
        balloon->show();
        shooter.shoot(QStringLiteral("permission_balloon"), &host, QSize(415, 115));
    }
    {
        // Every red label: three-part addresses, no account, no password.
        DeviceEditDialogIp dialog;
        dialog.updateString();
        dialog.CameraIpLineEdit->setText(QStringLiteral("192.168.1"));
        dialog.MicIpLineEdit->setText(QStringLiteral("10.0.0"));
        dialog.DeviceNameLineEdit->setText(QStringLiteral("R&D <b>2</b>"));
        dialog.setMicChannelComboboxIndex(QStringLiteral("24"));
        dialog.setMicBrandComboboxIndex(QStringLiteral("Sennheiser TCCM"));
        dialog.checkInputData();
        shooter.shoot(QStringLiteral("editdialog_ip_labels"), &dialog, QSize(400, 467));
    }
    {
        // No camera chosen, then a wrong MIC address: both labels.
        DeviceEditDialogUsb dialog;
        dialog.SelectCameraComboBox->clear();
        dialog.SelectCameraComboBox->addItem(QStringLiteral("Select Camera"));
        for (const char *model : {"VC-A71P", "VC-B30U"})
            dialog.SelectCameraComboBox->addItem(QString::fromLatin1(model));
        dialog.updateString();
        dialog.MicIpLineEdit->setText(QStringLiteral("127.0.0.12"));
        dialog.DeviceNameLineEdit->setText(QStringLiteral("Lecture hall"));
        dialog.setMicChannelComboboxIndex(QStringLiteral("32"));
        dialog.setMicBrandComboboxIndex(QStringLiteral("Shure"));
        dialog.on_SaveButton_clicked();
        dialog.MicIpLineEdit->setText(QStringLiteral("10.0.0.256"));
        dialog.on_SaveButton_clicked();
        shooter.shoot(QStringLiteral("editdialog_usb_labels"), &dialog, QSize(400, 394));
    }
    {
        // The USB add form with its camera list open.
        ConnectDeviceWidgetUsb form;
        form.clearCameraList();
        form.createItem(QStringLiteral("Select Camera"));
        for (const char *model : {"VC-A71P", "VC-B30U", "Room <b>2</b> camera"})
            form.createItem(QString::fromLatin1(model));
        form.setCurrentRow(2);
        form.MicIpLineEdit->setText(QStringLiteral("127.0.0.12"));
        form.DeviceNameLineEdit->setText(QStringLiteral("Lecture hall"));
        form.enableLinkBtn(QString());
        shooter.shootOpen(QStringLiteral("usbform_cameras_open"), &form, QSize(310, 408),
                          [&form] { form.SelectCameraComboBox->showPopup(); });
    }
    {
        // The USB add form with its channel-count list open.
        ConnectDeviceWidgetUsb form;
        shooter.shootOpen(QStringLiteral("usbform_channels_open"), &form, QSize(310, 408),
                          [&form] { form.MicChannelCombobox->showPopup(); });
    }
    {
        // Link without a camera and with a wrong MIC address: both labels.
        ConnectDeviceWidgetUsb form;
        form.createItem(QStringLiteral("VC-A71P"));
        form.MicIpLineEdit->setText(QStringLiteral("10.0.0.256"));
        form.DeviceNameLineEdit->setText(QStringLiteral("Lecture hall"));
        form.prepareStart();
        form.setCurrentRow(1);
        form.prepareStart();
        shooter.shoot(QStringLiteral("usbform_labels"), &form, QSize(310, 408));
    }
    {
        // The settings dialog, one PNG per reachable page and the hidden
        // camera page.
        SettingDialog settings;
        settings.initDialog();
        const QList<QPair<QString, QToolButton *>> pages = {
            {QStringLiteral("settings_system"), settings.buttonSystem},
            {QStringLiteral("settings_httprequest"), settings.buttonHttpRequest},
            {QStringLiteral("settings_helpcenter"), settings.buttonHelpCenter},
            {QStringLiteral("settings_about"), settings.buttonAbout},
            {QStringLiteral("settings_policy"), settings.buttonPolicy},
            {QStringLiteral("settings_camera"), settings.buttonCameraSetting}};
        for (const auto &page : pages) {
            page.second->click();
            shooter.shoot(page.first, &settings, QSize(780, 550));
        }
    }
    {
        // Remote control on (a stored password; the server on a loopback
        // port the system picks), its two dialogs with their red texts, and
        // the System and HTTP Request pages in the two translations.
        tideweb::HttpServerConfig loopback;
        loopback.address = QHostAddress(QHostAddress::LocalHost);
        SettingDialog::setListenerConfig(loopback);
        {
            QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
            file.setValue(QStringLiteral("Http/CertificateEx"), Util::brenaEncrypt(QStringLiteral("Screens1")));
            file.setValue(QStringLiteral("Http/port"), QStringLiteral("0"));
        }
        SettingDialog settings;
        settings.initDialog();
        settings.buttonHttpRequest->click();
        shooter.shoot(QStringLiteral("settings_httprequest_on"), &settings, QSize(780, 550));
        settings.permissionChange(false);
        settings.buttonSystem->click();
        shooter.shoot(QStringLiteral("settings_system_restricted"), &settings, QSize(780, 550));
        settings.permissionChange(true);
        HttpRequestPasswordDialog *password = settings.passwordDialog();
        password->saveButton()->click(); // empty: the red text
        shooter.shoot(QStringLiteral("settings_password"), password, QSize(400, 283));
        password->hide();
        HttpRequestPortDialog *port = settings.portDialog();
        port->portLineEdit()->setText(QStringLiteral("65536"));
        port->saveButton()->click(); // too large: the red text
        shooter.shoot(QStringLiteral("settings_port"), port, QSize(400, 233));
        port->hide();
        for (int language : {1, 2}) {
            const QString suffix = language == 1 ? QStringLiteral("_zh_TW") : QStringLiteral("_uk_UA");
            settings.comboBox->setCurrentIndex(language);
            settings.buttonSystem->click();
            shooter.shoot(QStringLiteral("settings_system") + suffix, &settings, QSize(780, 550));
            settings.buttonHttpRequest->click();
            shooter.shoot(QStringLiteral("settings_httprequest") + suffix, &settings, QSize(780, 550));
            password->saveButton()->click();
            shooter.shoot(QStringLiteral("settings_password") + suffix, password, QSize(400, 283));
            password->hide();
            port->saveButton()->click();
            port->portLineEdit()->setText(QString());
            port->saveButton()->click();
            shooter.shoot(QStringLiteral("settings_port") + suffix, port, QSize(400, 233));
            port->hide();
        }
        settings.comboBox->setCurrentIndex(0);
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        file.remove(QStringLiteral("Http"));
    }
    {
        // The update dialog: the offer (from an update server on loopback),
        // the up-to-date view and the download page.
        FakeHttpServer server;
        server.listen();
        server.setReply(QStringLiteral("/Camvox/check4Update/update.cfg"), 200,
                        "MacVersion = \"1.3.1100.0\"\nMacInstallerPath = \"http://127.0.0.1:1/MacUpdater.zip\"\n",
                        "text/plain");
        const QByteArray closed = qgetenv("CAMVOX_UPDATE_SERVER");
        qputenv("CAMVOX_UPDATE_SERVER", QStringLiteral("http://%1").arg(server.hostAndPort()).toUtf8());
        SwUpgradeDialog offer;
        offer.setupDialog();
        shooter.shoot(QStringLiteral("update_offer"), &offer, QSize(420, 265));
        offer.pages()->setCurrentIndex(1);
        shooter.shoot(QStringLiteral("update_download"), &offer, QSize(420, 265));
        server.setReply(QStringLiteral("/Camvox/check4Update/update.cfg"), 200,
                        QStringLiteral("MacVersion = \"%1\"\n").arg(AppVersion::text()).toUtf8(), "text/plain");
        SwUpgradeDialog upToDate;
        upToDate.setupDialog();
        shooter.shoot(QStringLiteral("update_uptodate"), &upToDate, QSize(420, 265));
        qputenv("CAMVOX_UPDATE_SERVER", closed.isEmpty() ? QByteArray("http://127.0.0.1:1") : closed);
    }
    {
        // The panel on the fixture groups in mixed states, the second row
        // current: online with the microphone on, a refused camera log-in,
        // on air, a refused microphone log-in, offline.
        DeviceListWidget panel(&manager);
        panel.updateList();
        panel.updateCameraState(0, 1, QString());
        panel.updateMicState(0, 1);
        panel.updateCameraState(1, 2, QString());
        panel.updateMicState(1, 1);
        panel.updateCameraState(2, 3, QString());
        panel.updateMicState(2, 1);
        panel.updateCameraState(3, 1, QString());
        panel.updateMicState(3, 2);
        panel.updateCameraState(4, 4, QString());
        panel.updateMicState(4, 1);
        panel.changeFocus(1);
        shooter.shoot(QStringLiteral("devicelist_panel"), &panel, QSize(310, 660));
        panel.permissionChange(false);
        shooter.shoot(QStringLiteral("devicelist_panel_restricted"), &panel, QSize(310, 660));
    }
    {
        // The legend where the window shows it: beside the list.
        QWidget host;
        host.setStyleSheet(QStringLiteral("QWidget#host { background-color: rgb(40, 40, 40); }"));
        host.setObjectName(QStringLiteral("host"));
        auto *legend = new HelpInfoWidget(&host);
        legend->move(10, 10);
        legend->show();
        shooter.shoot(QStringLiteral("devicelist_legend"), &host, QSize(250, 240));
    }
    {
        MicAccountDialog prompt;
        prompt.setInfo(1, QStringLiteral("R&D <b>2</b>"), QStringLiteral("127.0.0.12"));
        prompt.on_UpdateButton_clicked(); // both red texts
        shooter.shoot(QStringLiteral("devicelist_mic_account"), &prompt, QSize(400, 390));
    }
    {
        PriorityInfoDialog explanation;
        shooter.shoot(QStringLiteral("devicelist_priority_info"), &explanation, QSize(450, 304));
    }
    shootSetupScreens(shooter, manager);
    {
        // The row pop-up opened beside the priority group's row (the second
        // row), whose Priority entry is checked.
        QSettings shared(PlatformPaths::settingsFile(), QSettings::IniFormat);
        QList<PTZDevice> byName;
        manager.getDevice(byName);
        if (byName.size() > 1)
            shared.setValue(QStringLiteral("Priority/PriorityDeviceId"), QString::number(byName.at(1).did));
        shared.sync();
        DeviceListWidget panel(&manager);
        panel.updateList();
        panel.updateCameraState(0, 1, QString());
        panel.updateMicState(0, 1);
        panel.updateCameraState(1, 1, QString());
        panel.updateMicState(1, 1);
        panel.changeFocus(1);
        shooter.shootOpen(QStringLiteral("devicelist_row_actions"), &panel, QSize(310, 660), [&panel]() {
            panel.listWidgetHoverMove(1);
            panel.actionButtonClicked(panel.rowAt(1));
        });
        shared.remove(QStringLiteral("Priority/PriorityDeviceId"));
        shared.sync();
    }
    {
        DeleteConfirmDialog question;
        question.updateString();
        shooter.shoot(QStringLiteral("devicelist_delete_question"), &question, QSize(450, 220));
    }
    {
        // The desktop mini window, running and paused (its corners stay
        // transparent in the grab).
        ScreenWidget mini;
        mini.setTrackingMode(true);
        mini.setButtonState(true);
        shooter.shoot(QStringLiteral("miniwindow_running"), &mini, QSize(ScreenWidget::kWidth, ScreenWidget::kHeight));
        mini.setTrackingMode(false);
        mini.setButtonState(false);
        shooter.shoot(QStringLiteral("miniwindow_paused"), &mini, QSize(ScreenWidget::kWidth, ScreenWidget::kHeight));
    }
    {
        NavigationDialog introduction;
        shooter.shoot(QStringLiteral("introduction"), &introduction, QSize(753, 503));
        TourDialog tour;
        shooter.shoot(QStringLiteral("tour_voice_tracking"), &tour, QSize(773, 503));
        tour.changeToPageVirtualCamera();
        shooter.shoot(QStringLiteral("tour_virtual_camera"), &tour, QSize(773, 503));
    }
    {
        WarningDialog warning;
        warning.setContentText(QStringLiteral(
            "The camera of group \"Board room\" did not answer while its calibration was being stored. "
            "Check that it is switched on and reachable, then start the set-up again."));
        shooter.shoot(QStringLiteral("warning_long_text"), &warning, QSize(450, 220));
    }
    {
        ImportConfirmDialog warning;
        shooter.shoot(QStringLiteral("settings_import_warning"), &warning, QSize(532, 332));
    }
    for (int type : {1, 2}) {
        TransferDataDialog result;
        result.setDialogType(type);
        shooter.shoot(QStringLiteral("settings_transfer_type%1").arg(type), &result, QSize(450, 220));
    }
    {
        ConsoleDialog console;
        console.appendToConsole(QStringLiteral("[2024.01.02 03:04:05.006] [Group Room 1 VC-A50+Shure] call preset 3"));
        console.appendToConsole(
            QStringLiteral("[2024.01.02 03:04:05.120] [Group Room 1 VC-A50+Shure] Received mic data < REP 1 >"));
        console.appendToConsole(QStringLiteral("[2024.01.02 03:04:06.400] [Group Room 2 VC-A50+Bosch] focus channel 4"));
        shooter.shoot(QStringLiteral("console"), &console, QSize(1077, 790));
    }
    {
        // The splash every start shows for its first second.
        BrenaSplashScreen splash(QPixmap(QStringLiteral(":/resource/start_page.png")));
        shooter.shoot(QStringLiteral("splash"), &splash, QSize(527, 336));
    }
    {
        // The window as a user sees it after its start-up over the fixture
        // groups (their devices are loopback addresses nobody answers on).
        auto window = std::make_unique<MainWindow>();
        window->createMainWindow();
        // init runs from a timer after the splash; let it and the first
        // layout pass run before the shot.
        QElapsedTimer started;
        started.start();
        while (started.elapsed() < 2500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Outside a running event loop, rows replaced on reload are only
        // deleted when asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shooter.shoot(QStringLiteral("mainwindow"), window.get(), QSize(1024, 730));
    }

    {
        // The channel pick-up dialog configured as the window does before it
        // shows it: Biamp in "Parle Azimuth" with the threshold panel and its
        // hint; Shure MXA920 with "Channel Information"; Nureva HDL410 in
        // "Coverage" with the map button and its info pop-up open.
        ChannelPickupDialog biamp;
        biamp.setMicModel(QStringLiteral("Biamp Tesira"));
        biamp.configChannelMapBtnVisibility(false);
        biamp.configTalkerPositionOnlyVisibility(false, false);
        biamp.setIndex(0, 80);
        shooter.shoot(QStringLiteral("pickup_biamp_threshold"), &biamp, QSize(452, 430));

        ChannelPickupDialog shure;
        shure.setMicModel(QStringLiteral("Shure MXA920"));
        shure.configChannelMapBtnVisibility(false);
        shure.configTalkerPositionOnlyVisibility(true, true);
        shure.setIndex(1, 80);
        shooter.shoot(QStringLiteral("pickup_shure_channel_information"), &shure, QSize(452, 430));

        ChannelPickupDialog nureva;
        nureva.setMicModel(QStringLiteral("Nureva hdl410"));
        nureva.configChannelMapBtnVisibility(true);
        nureva.configTalkerPositionOnlyVisibility(false, false);
        nureva.setIndex(1, 80);
        shooter.shootOpen(QStringLiteral("pickup_nureva_map_info"), &nureva, QSize(452, 430),
                          [&nureva] { nureva.on_labelCoverageMapInfo_clicked(); });
    }

    shootNoticeScreens(shooter);

    return summary();
}
