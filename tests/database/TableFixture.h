#pragma once

#include "database/DeviceManager.h"
#include "TestDatabase.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

// A device database with every table of the current layout, in a file of a
// temporary folder. The connection comes from TestDatabase, so the driver
// (and its options and passphrase) follow CAMVOX_TEST_SQL_DRIVER and its
// companions; plain "QSQLITE" by default.
class TableFixture
{
public:
    TableFixture();

    // Opens a fresh file and creates the tables; false on any failure.
    bool open();
    QSqlDatabase &db() { return m_database->db(); }
    DeviceManager &manager() { return m_manager; }

    // Runs one statement; false (and a warning) on failure.
    bool exec(const QString &statement);
    // The first column of the first row of `statement`.
    QVariant scalar(const QString &statement);
    // Every row of `table`, "SELECT *" in rowid order.
    QList<QVariantList> rows(const QString &table);
    // The rows of every table of the current layout but exportIni.
    QMap<QString, QList<QVariantList>> snapshot();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_database;
    DeviceManager m_manager;
};
