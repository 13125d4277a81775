/*
 * Wraps one Qt SQL connection whose driver, options and password come from environment variables.
 * The constructor opens the file and does not throw, so callers check isOpen() and then
 * lastError(). The query helpers build on column(): value() takes its first entry, and
 * columnNames() and storedCreateStatement() query SQLite's own schema through them. A failure
 * overwrites m_error, but a later success does not clear it.
 */
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

QString TestDatabase::driverName()
{
    const QString name = qEnvironmentVariable("CAMVOX_TEST_SQL_DRIVER");
    return name.isEmpty() ? QStringLiteral("QSQLITE") : name;
}

// The random UUID gives each object its own connection name, so several can be open at once.
TestDatabase::TestDatabase(const QString &file)
    : m_name(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // Drivers built with the program (the encrypting one) sit beside it.
    const QString binaryFolder = qEnvironmentVariable("CAMVOX_BIN_DIR");
    // The path must be added before addDatabase(), which looks up the driver plugin.
    if (!binaryFolder.isEmpty())
        QCoreApplication::addLibraryPath(binaryFolder);
    m_db = QSqlDatabase::addDatabase(driverName(), m_name);
    m_db.setDatabaseName(file);
    const QString options = qEnvironmentVariable("CAMVOX_TEST_SQL_OPTIONS");
    // Options and password only take effect if set before open().
    if (!options.isEmpty())
        m_db.setConnectOptions(options);
    const QString password = qEnvironmentVariable("CAMVOX_TEST_SQL_PASSWORD");
    if (!password.isEmpty())
        m_db.setPassword(password);
    if (!m_db.open())
        m_error = m_db.lastError().text();
}

TestDatabase::~TestDatabase()
{
    m_db.close();
    // Drops the last handle held here; removeDatabase() warns if the connection is still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool TestDatabase::isOpen() const
{
    return m_db.isOpen();
}

QString TestDatabase::lastError() const
{
    return m_error;
}

QSqlDatabase &TestDatabase::db()
{
    return m_db;
}

bool TestDatabase::exec(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(m_db);
    if (!query.prepare(statement)) {
        m_error = query.lastError().text();
        return false;
    }
    // Values fill the placeholders by position, in list order.
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

QVariantList TestDatabase::column(const QString &statement)
{
    QVariantList result;
    QSqlQuery query(m_db);
    if (!query.exec(statement)) {
        m_error = query.lastError().text();
        return result;
    }
    while (query.next())
        result.append(query.value(0));
    return result;
}

QVariant TestDatabase::value(const QString &statement)
{
    const QVariantList values = column(statement);
    return values.isEmpty() ? QVariant() : values.first();
}

QStringList TestDatabase::columnNames(const QString &table)
{
    QStringList names;
    for (const QVariant &v : column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)))
        names.append(v.toString());
    return names;
}

QString TestDatabase::storedCreateStatement(const QString &table)
{
    return value(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name='%1'")
                     .arg(table))
        .toString();
}
