// The window's build at program start, as far as the window offers it yet:
// the database opened (created on a first run), the stored groups read and
// started. The full construction (data folder rules, dialogs, wiring
// tables, menus) replaces this file.
#include "mainwindow/MainWindow.h"

#include "database/DBManager.h"
#include "foundation/Util.h"

void MainWindow::createMainWindow()
{
    auto *database = new DBManager();
    const int result = database->initDB(QString());
    if (result < 0)
        Util::writeLog(QStringLiteral("createMainWindow"),
                       QStringLiteral("init database failure .. ret=%1").arg(result));
    // The database outlives every group the window released.
    connect(this, &QObject::destroyed, [database]() {
        database->releaseDB();
        delete database;
    });
    setCreateNewDb(result == 1);
    setWindowTitle(QStringLiteral(" Brena Camvox "));
    resize(1030, 740);
    setDatabaseManager(database);
    generateDeviceList();
    initGroups();
    initPairPresetWidget();
}
