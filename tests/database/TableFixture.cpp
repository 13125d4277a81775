/*
 * Sets up a throw-away device database and offers small query helpers to tests. open() must
 * succeed before anything else is called, because db() dereferences the TestDatabase that open()
 * creates, and the helpers go through db(). The DeviceManager under test creates the tables
 * itself.
 */
#include "TableFixture.h"

#include "database/DeviceSchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

TableFixture::TableFixture() = default;

bool TableFixture::open()
{
    if (!m_dir.isValid())
        return false;
    m_database.reset(new TestDatabase(m_dir.filePath(QStringLiteral("CamvoxDB.db"))));
    if (!m_database->isOpen()) {
        qWarning() << TestDatabase::driverName() << "open failed:" << m_database->lastError();
        return false;
    }
    QSqlDatabase &connection = db();
    // Throw-away files need no flush to disk after every statement.
    if (!exec(QStringLiteral("PRAGMA synchronous = OFF")))
        return false;
    // The chain stops at the first table that fails. exportIni is not created here; tests that
    // need it create it themselves.
    return m_manager.createDatabaseV2(connection) && m_manager.createTableAdditionalData(connection)
        && m_manager.createCalibrationTable(connection) && m_manager.createTableDeviceTb(connection)
        && m_manager.createTableProfileTb(connection) && m_manager.createTableManualSourceTb(connection)
        && m_manager.createTableCoverageData(connection) && m_manager.createTableHotkeyTb(connection)
        && m_manager.createTableLiveModeSourceTb(connection);
}

bool TableFixture::exec(const QString &statement)
{
    QSqlQuery query(db());
    if (!query.exec(statement)) {
        qWarning() << statement << "failed:" << query.lastError().text();
        return false;
    }
    return true;
}

// A failed statement and one without rows both give an invalid QVariant.
QVariant TableFixture::scalar(const QString &statement)
{
    QSqlQuery query(db());
    if (!query.exec(statement) || !query.next())
        return QVariant();
    return query.value(0);
}

QList<QVariantList> TableFixture::rows(const QString &table)
{
    QList<QVariantList> result;
    QSqlQuery query(db());
    // A failed query returns an empty list, just like an empty table. The fixed order makes two
    // results comparable.
    if (!query.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid")))
        return result;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        result << row;
    }
    return result;
}

QMap<QString, QList<QVariantList>> TableFixture::snapshot()
{
    QMap<QString, QList<QVariantList>> all;
    for (const QString &table : DeviceSchema::currentTables()) {
        // open() does not create this table, so it is left out.
        if (table != QLatin1String(DeviceSchema::kExportIni))
            all.insert(table, rows(table));
    }
    return all;
}
