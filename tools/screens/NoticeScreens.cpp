/*
 * Brings about failures on purpose and photographs what the user is told: a port already held, an
 * update that cannot be reached, fetched or accepted, and a database that cannot be read. Each
 * function sets up its own cause, builds the dialog over it in an inner scope, and undoes the
 * change once the dialog is gone. That order matters, because settings file, environment variable
 * and database file are shared with the rest of the program. The three functions do not depend on
 * one another.
 */
#include "NoticeScreens.h"

#include "ScreenShooter.h"

#include "FakeHttpServer.h"
#include "foundation/Util.h"
#include "mainwindow/DatabaseNoticeDialog.h"
#include "mainwindow/MainWindow.h"
#include "platform/PlatformPaths.h"
#include "remote/HttpServerConfig.h"
#include "settings/HttpRequestPortDialog.h"
#include "settings/SettingDialog.h"
#include "update/SwUpgradeDialog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTcpServer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Tests done before each round, so a condition already met costs nothing. It does not say whether
// the time ran out; callers see that from the picture that follows.
void runEventsUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void shootRemoteControl(ScreenShooter &shooter)
{
    tideweb::HttpServerConfig loopback;
    loopback.address = QHostAddress(QHostAddress::LocalHost);
    SettingDialog::setListenerConfig(loopback);
    // Holds its port until the function returns, so both pictures below are taken while the port
    // is in use.
    QTcpServer holder;
    holder.listen(QHostAddress::LocalHost, 0);
    {
        // The scope ends before the dialog is built: destroying the QSettings writes the values
        // out, so the dialog finds them when it loads.
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        file.setValue(QStringLiteral("Http/CertificateEx"), Util::brenaEncrypt(QStringLiteral("Screens1")));
        file.setValue(QStringLiteral("Http/port"), QString::number(holder.serverPort()));
    }
    {
        SettingDialog settings;
        settings.initDialog();
        settings.buttonHttpRequest->click();
        shooter.shoot(QStringLiteral("settings_httprequest_port_taken"), &settings, QSize(780, 550));
        // A free port first, then the held one typed in the port dialog.
        HttpRequestPortDialog *port = settings.portDialog();
        port->show();
        // To a TCP listener port 0 means any free port, so this save cannot collide with the held
        // one.
        port->portLineEdit()->setText(QStringLiteral("0"));
        port->saveButton()->click();
        port->show();
        port->portLineEdit()->setText(QString::number(holder.serverPort()));
        port->saveButton()->click();
        shooter.shoot(QStringLiteral("settings_port_in_use"), port, QSize(400, 233));
        port->hide();
    }
    // Removed after the settings dialog is destroyed, and as a whole group, so values the dialog
    // stored under Http go as well.
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    file.remove(QStringLiteral("Http"));
}

void shootUpdate(ScreenShooter &shooter)
{
    // Read before the first change, put back at the end.
    const QByteArray saved = qgetenv("CAMVOX_UPDATE_SERVER");
    // No update server: a closed port of 127.0.0.1.
    qputenv("CAMVOX_UPDATE_SERVER", "http://127.0.0.1:1");
    {
        // Each dialog lives in its own scope, so it is gone before the server address or the
        // replies change for the next one.
        SwUpgradeDialog unreachable;
        unreachable.setupDialog();
        shooter.shoot(QStringLiteral("update_unreachable"), &unreachable, QSize(420, 265));
    }
    // Has to listen before its address is asked for, as the system may choose the port.
    FakeHttpServer server;
    server.listen();
    qputenv("CAMVOX_UPDATE_SERVER", QStringLiteral("http://%1").arg(server.hostAndPort()).toUtf8());
    // The %1 takes the archive's address: a closed port for the failed download, the fake server
    // itself for the refused archive.
    const QString description = QStringLiteral("MacVersion = \"1.3.1100.0\"\nMacInstallerPath = \"%1\"\n");
    {
        // The archive's address answers nothing.
        server.setReply(QStringLiteral("/Camvox/check4Update/update.cfg"), 200,
                        description.arg(QStringLiteral("http://127.0.0.1:1/MacUpdater.zip")).toUtf8(), "text/plain");
        SwUpgradeDialog failed;
        failed.setupDialog();
        failed.show();
        failed.yesButton()->click();
        // No wait of its own is made here; shoot() runs the event loop before it grabs, which lets
        // the failure reach the dialog.
        shooter.shoot(QStringLiteral("update_download_failed"), &failed, QSize(420, 265));
    }
    {
        // An archive without a signature.
        server.setReply(QStringLiteral("/MacUpdater.zip"), 200, QByteArray(4096, 'z'), "application/zip");
        // The description now leads to the archive just set, so the download succeeds and the
        // refusal comes from the check after it.
        server.setReply(QStringLiteral("/Camvox/check4Update/update.cfg"), 200,
                        description.arg(QStringLiteral("http://%1/MacUpdater.zip").arg(server.hostAndPort()))
                            .toUtf8(),
                        "text/plain");
        SwUpgradeDialog refused;
        refused.setInstallDelay(0);
        refused.setupDialog();
        refused.show();
        refused.yesButton()->click();
        // Download and check need the event loop, so the picture waits for the notice label. After
        // five seconds it is taken as it stands.
        runEventsUntil([&refused] { return refused.downloadNoticeLabel()->isVisible(); }, 5000);
        shooter.shoot(QStringLiteral("update_refused"), &refused, QSize(420, 265));
    }
    qputenv("CAMVOX_UPDATE_SERVER", saved);
}

void shootDatabase(ScreenShooter &shooter)
{
    const QString file = PlatformPaths::databaseFile();
    const QList<QPair<QString, DatabaseNoticeDialog::Kind>> kinds = {
        {QStringLiteral("database_notice_not_opened"), DatabaseNoticeDialog::Kind::NotOpened},
        {QStringLiteral("database_notice_damaged"), DatabaseNoticeDialog::Kind::Damaged},
        {QStringLiteral("database_notice_not_created"), DatabaseNoticeDialog::Kind::NotCreated}};
    for (const auto &kind : kinds) {
        // The file name is only shown in the notice; the database itself is not touched in this
        // loop.
        DatabaseNoticeDialog notice(kind.second, file);
        shooter.shoot(kind.first, &notice, QSize(450, 280));
    }

    // The window over an unreadable file, the fixture database set aside
    // meanwhile.
    const QString aside = file + QStringLiteral(".screens");
    // QFile::rename does not replace an existing file, so a copy left by an interrupted run would
    // make the next line fail.
    QFile::remove(aside);
    // Nothing has been overwritten yet, so returning here leaves the database in its place.
    if (!QFile::rename(file, aside)) {
        shooter.fail(QStringLiteral("mainwindow_database_unreadable"), QStringLiteral("cannot set the database aside"));
        return;
    }
    {
        // The scope closes the file, and so flushes its 8192 equal bytes, before the window opens
        // it.
        QFile unreadable(file);
        if (unreadable.open(QIODevice::WriteOnly))
            unreadable.write(QByteArray(8192, '\x5a'));
    }
    {
        auto window = std::make_unique<MainWindow>();
        window->createMainWindow();
        // The notice is a window of its own, which a grab of the main window alone would leave
        // out, so the screen area is taken instead.
        shooter.shootOpen(QStringLiteral("mainwindow_database_unreadable"), window.get(), QSize(1024, 730),
                          [&window] {
                              runEventsUntil([&window] {
                                  DatabaseNoticeDialog *notice = window->databaseNoticeDialog();
                                  return notice && notice->isVisible();
                              }, 5000);
                          });
    }
    // The window is already destroyed here. The unreadable file must go first, as the rename would
    // not overwrite it.
    QFile::remove(file);
    QFile::rename(aside, file);
}

} // namespace

void shootNoticeScreens(ScreenShooter &shooter)
{
    shootRemoteControl(shooter);
    shootUpdate(shooter);
    shootDatabase(shooter);
}
