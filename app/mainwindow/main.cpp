#include "AutoSerialFileLogger.h"
#include "platform/CrashSignalHandler.h"
#include "database/DBManager.h"
#include "platform/PlatformPaths.h"
#include "TraceHub.h"
#include "foundation/Util.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    TraceHub *hub = TraceHub::getSysTraceHub();
    // The library's own language folder is the macOS bundle's; elsewhere the
    // translation files lie beside the program.
    TraceHub::setLangPath(PlatformPaths::languageFolder());
    hub->setLogLevel(TraceHub::MAJOR_MSG);
    hub->setWindowTitle(QStringLiteral("Brena Camvox"));
    hub->addFolderToZip(QStringLiteral("DB"), PlatformPaths::sharedFolder() + QStringLiteral("Brena Camvox/"));

    QDir().mkpath(Util::logFolder());
    Util::cleanLogFiles();
    auto *logger = new AutoSerialFileLogger(Util::logFileTemplate());
    hub->setLogger(logger);
    CrashSignalHandler::install();
    hub->startLog();

    Util::writeLog(QStringLiteral("main"), QStringLiteral("main .. Brena Camvox start, version=%1")
                                               .arg(QStringLiteral(CAMVOX_VERSION)));

    // Until the main window owns the database, open (and on a first run
    // create) it once so the stored set-up is ready and upgraded.
    {
        DBManager database;
        database.initDB(QString());
    }

    hub->stopLog();
    hub->setLogger(nullptr);
    delete logger;
    return 0;
}
