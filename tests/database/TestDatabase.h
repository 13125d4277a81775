#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

// One database file opened for a test, on a connection of its own.
//
// The Qt SQL driver is chosen by the environment so that one suite can run
// over several drivers:
//   CAMVOX_TEST_SQL_DRIVER    driver name (default "QSQLITE")
//   CAMVOX_TEST_SQL_OPTIONS   connect options (default none)
//   CAMVOX_TEST_SQL_PASSWORD  passphrase handed to the driver (default none)
class TestDatabase
{
public:
    static QString driverName();

    explicit TestDatabase(const QString &file);
    ~TestDatabase();

    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isOpen() const;
    QString lastError() const;
    QSqlDatabase &db();

    // Runs a fixture statement with bound values; true when it executed.
    bool exec(const QString &statement, const QVariantList &values = {});
    // The first column of every row of `statement`.
    QVariantList column(const QString &statement);
    // The single value of `statement` (invalid when there is no row).
    QVariant value(const QString &statement);
    // Column names of `table` in order, as the database reports them.
    QStringList columnNames(const QString &table);
    // The CREATE statement the database keeps for `table`.
    QString storedCreateStatement(const QString &table);

private:
    QString m_name;
    QSqlDatabase m_db;
    QString m_error;
};
