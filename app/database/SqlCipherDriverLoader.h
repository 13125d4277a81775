#pragma once

#include <QString>

// Makes the "SQLITECIPHER" SQL driver plugin findable.
//
// Qt looks for SQL drivers in the "sqldrivers" folder of each library path;
// the program's own folder is one of them. Programs that do not live beside
// the plugin (the tests) also get the build tree's output folder.
class SqlCipherDriverLoader
{
public:
    // "SQLITECIPHER".
    static QString driverName();

    // Adds the program's folder and, when the driver is still missing, the
    // build tree's output folder to the library paths, then answers whether
    // the driver is available.
    static bool ensureAvailable();

private:
    static bool addPluginFolder(const QString &folder);
};
