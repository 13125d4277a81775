// The program's entry: logging and crash handling, one instance per user
// account, the session hand-over between user accounts, the window, the
// splash and the analytics helper, then the event loop.
#include "AutoSerialFileLogger.h"
#include "TraceHub.h"
#include "foundation/AppVersion.h"
#include "foundation/Util.h"
#include "mainwindow/AnotherLoginDialog.h"
#include "mainwindow/BrenaSplashScreen.h"
#include "mainwindow/EntryLinks.h"
#include "mainwindow/MainWindow.h"
#include "platform/CrashSignalHandler.h"
#include "platform/EntryEnvironment.h"
#include "platform/HandOverToken.h"
#include "platform/HelperProgram.h"
#include "platform/PlatformPaths.h"
#include "platform/PrivateFolder.h"
#include "platform/RestartRecord.h"
#include "platform/SessionHandOver.h"
#include "settings/SettingDialog.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSettings>
#include <QSystemSemaphore>
#include <QTimer>

#include <memory>

namespace {

void log(const QString &message)
{
    Util::writeLog(QStringLiteral("main"), message);
}

} // namespace

int main(int argc, char *argv[])
{
    // 1. The application and the log hub.
    auto *app = new QApplication(argc, argv);
    TraceHub *hub = TraceHub::getSysTraceHub();
    // The library's own language folder is the macOS bundle's; elsewhere the
    // translation files lie beside the program.
    TraceHub::setLangPath(PlatformPaths::languageFolder());

    // 2. The settings (only the stored language is read here).
    auto *settings = new QSettings(PlatformPaths::settingsFile(), QSettings::IniFormat);

    // 3, 4. The log folder (the user's own: mode 0700, as are the folders
    // made for it), old log files, the logger.
    PrivateFolder::ensurePath(Util::logFolder());
    Util::cleanLogFiles();
    auto *logger = new AutoSerialFileLogger(Util::logFileTemplate());

    // 5, 6. The crash dialog's language, title and archive; the logger.
    TraceHub::updateString(settings->value(QStringLiteral("languageSelected"), 0).toInt());
    hub->setLogLevel(TraceHub::MAJOR_MSG);
    hub->setWindowTitle(QStringLiteral("Brena Camvox"));
    hub->addFolderToZip(QStringLiteral("DB"), PlatformPaths::productFolder());
    hub->setLogger(logger);

    // 7. SIGPIPE ignored; the fatal signals to the crash handler.
    CrashSignalHandler::install();

    // 8. Logging starts.
    hub->startLog();
    log(QStringLiteral("main:: application version=%1").arg(AppVersion::text()));
    RestartRecord::append(EntryEnvironment::restartRecordFile(), QCoreApplication::applicationPid());

    // 9, 10.
    qputenv("QT_MAC_WANTS_LAYER", "1");
    auto *window = new MainWindow();

    // 11, 12. One instance per user account.
    auto *semaphore = new QSystemSemaphore(QStringLiteral("BTSemap"), 1, QSystemSemaphore::Open);
    semaphore->acquire();
    if (window->isSingleInstanceRunning()) {
        semaphore->release();
        log(QStringLiteral("Application is alerady opened .."));
        // Logging is not stopped here (that would remove a crash record of
        // an earlier run), so the hub keeps its logger until the process
        // ends.
        delete semaphore;
        delete window;
        delete app;
        return 0;
    }
    window->startSingleInstanceServer();
    semaphore->release();

    // 13. The announcement, before this instance listens.
    auto *handOver = new SessionHandOver(EntryEnvironment::handOverPort(),
                                         HandOverToken::load(PlatformPaths::handOverTokenFile()));
    SessionHandOver::Actions actions;
    actions.beforeRestart = [window]() { window->closeSingleInstanceServer(); };
    handOver->setActions(actions);
    handOver->announce();

    // 14. The another-login mode: only the notice.
    if (SessionHandOver::isAnotherLogin(QCoreApplication::arguments())) {
        auto *settingDialog = new SettingDialog();
        settingDialog->initLanguage();
        auto *notice = new AnotherLoginDialog();
        QObject::connect(notice, &AnotherLoginDialog::emitAnotherLoginOk, handOver,
                         &SessionHandOver::handleAnotherLoginOk, Qt::DirectConnection);
        QCoreApplication::processEvents();
        notice->updateString();
        notice->show();
        log(QStringLiteral("QQQ AnotherLoginDialog is showing .. "));
        const int result = app->exec();
        // As above: logging goes on, the logger stays.
        delete semaphore;
        delete window;
        delete app;
        return result;
    }

    // 15. The window's build.
    EntryLinks::apply(*window);
    window->createMainWindow();

    // 16. The listener.
    handOver->listen();

    // 17. The splash, closed after 1000 ms; its close alone never ends the
    // program (the window is still hidden at that moment).
    auto *splash = new BrenaSplashScreen(QPixmap(QStringLiteral(":/resource/start_page.png")));
    splash->setAttribute(Qt::WA_QuitOnClose, false);
    splash->show();
    QTimer::singleShot(1000, splash, &QWidget::close);

    // 18 to 21.
    log(QStringLiteral("Application start."));
    QCoreApplication::processEvents();
    QTimer::singleShot(1000, window, &QWidget::show);
    // The analytics helper runs only with usage-data consent, as the
    // reporters reconciled it; it follows later changes through the window.
    auto *helper = new HelperProgram(EntryEnvironment::helperProgram());
    window->setAnalyticsHelper(helper);
    helper->followConsent(window->usageConsent());
    log(helper->isStarted() ? QStringLiteral("Analytics helper started.")
                            : QStringLiteral("Analytics helper not started: no usage-data consent."));

    // 22 to 25.
    const int result = app->exec();
    hub->stopLog();
    helper->stop();
    delete semaphore;
    delete window;
    hub->setLogger(nullptr);
    delete logger;
    delete app;
    return result;
}
