// CamvoxGA4HttpServer: keeps the analytics page loaded in a web view that
// is never shown. The page connects to the main program's local web channel
// and passes its usage payloads on; this program itself exchanges nothing
// with the main program. It runs until it is ended from outside.
#include "MainWindow.h"
#include "platform/PlatformPaths.h"

#include <QApplication>
#include <QtGlobal>

namespace {

// Computed once, before main runs: "$PROGRAMDATA/Brena Camvox/settings.ini".
const QString kSettingsFile = PlatformPaths::analyticsHelperSettingsFile();

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CamvoxGA4"));
    auto *window = new MainWindow(kSettingsFile);
    qWarning("Application has started");
    const int result = app.exec();
    qWarning("Application has stopped");
    delete window;
    Q_UNUSED(result);
    return 0;
}
