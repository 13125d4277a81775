#include "AutoSerialFileLogger.h"
#include "CrashSignalHandler.h"
#include "PlatformPaths.h"
#include "TraceHub.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogLevel(TraceHub::MAJOR_MSG);
    // The library's own language folder is the macOS bundle's; elsewhere the
    // translation files lie beside the program.
    TraceHub::setLangPath(PlatformPaths::languageFolder());
    hub->setWindowTitle(QStringLiteral("Brena Camvox"));
    hub->addFolderToZip(QStringLiteral("DB"), PlatformPaths::productFolder());

    const QString logFolder = PlatformPaths::logFolder();
    QDir().mkpath(logFolder);
    auto *logger = new AutoSerialFileLogger(logFolder + QStringLiteral("Brena Camvox-")
                                            + QStringLiteral("YYMMDD-999.log"));
    hub->setLogger(logger);
    CrashSignalHandler::install();
    hub->startLog();

    const int module = hub->registerLoggedModule(QStringLiteral("Brena Camvox"));
    hub->logEx(module, TraceHub::MAJOR_MSG, QStringLiteral("main"), QStringLiteral("Brena Camvox start"));

    hub->stopLog();
    delete logger;
    return 0;
}
