/*
 * Builds old database layouts by cutting the current column lists short, and reads databases back
 * as text for comparison. The create functions go through createPrefix() and exec(), which report
 * an SQL error as a warning and false. The readers turn column names, table names and rows into
 * string lists, and dump() joins schema and contents into one. No transaction is opened here, so a
 * builder that fails halfway leaves its earlier tables in place.
 */
#include "OldLayouts.h"

#include "ExpectedSchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QDebug>

#include <algorithm>

namespace OldLayouts {

bool exec(QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!query.prepare(statement)) {
        qWarning() << "prepare failed:" << statement.left(120) << query.lastError().text();
        return false;
    }
    // Values bind by position: the first goes to the first question mark, and so on, so their
    // order must follow the statement.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << "exec failed:" << statement.left(120) << query.lastError().text();
        return false;
    }
    return true;
}

bool createPrefix(QSqlDatabase &db, const QString &table, int count, const QString &name)
{
    // Each list entry goes into the statement as it stands. A count beyond the list's length takes
    // the whole list, and a count of 0 leaves empty brackets, which SQLite rejects.
    QStringList columns = ExpectedSchema::columns(table);
    if (count >= 0)
        columns = columns.mid(0, count);
    return exec(db, QStringLiteral("CREATE TABLE %1 (%2)")
                        .arg(name.isEmpty() ? table : name, columns.join(QStringLiteral(", "))));
}

bool createDeviceV1(QSqlDatabase &db, bool withLateColumns)
{
    // 16 early columns plus 7 late ones make 23.
    return createPrefix(db, QStringLiteral("Device"), withLateColumns ? 23 : 16);
}

bool addDeviceV1Row(QSqlDatabase &db, const QVariantList &values)
{
    // Asking the table itself lets the same code fill the 16 and the 23 column form.
    const QStringList names = columnNames(db, QStringLiteral("Device"));
    // Surplus values are cut off and missing ones padded with NULL: three values for a 16 column
    // table leave 13 NULLs, so marks and bound values stay equal in number.
    QVariantList bound = values.mid(0, names.size());
    while (bound.size() < names.size())
        bound.append(QVariant());
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    return exec(db, QStringLiteral("INSERT INTO Device (%1) VALUES (%2)")
                        .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                bound);
}

bool createOldestV2(QSqlDatabase &db)
{
    // The chain stops at the first table that fails. A count of -1 takes the full current layout,
    // for tables that need no shortening.
    return createPrefix(db, QStringLiteral("DeviceV2"), 147)
           && createPrefix(db, QStringLiteral("additionalData"), -1)
           && createPrefix(db, QStringLiteral("calibrationData"), -1)
           && createPrefix(db, QStringLiteral("deviceTb"), 9)
           && createPrefix(db, QStringLiteral("profileTb"), 8)
           && createPrefix(db, QStringLiteral("manualSourceTb"), 4)
           && createPrefix(db, QStringLiteral("liveModeSourceTb"), 4)
           && createPrefix(db, QStringLiteral("coverageData"), -1);
}

qint64 addOldestV2Group(QSqlDatabase &db, const QString &name, const QString &cameraIp)
{
    // These ten names, the ten question marks and the ten values below belong together by
    // position; a change to one needs the same change in the others.
    QStringList columns{QStringLiteral("deviceName"), QStringLiteral("cameraName"),
                        QStringLiteral("cameraIP"), QStringLiteral("cameraAccount"),
                        QStringLiteral("cameraPassword"), QStringLiteral("connectType"),
                        QStringLiteral("uniqueID"), QStringLiteral("cameraID"),
                        QStringLiteral("ch1"), QStringLiteral("goPresetTime")};
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO DeviceV2 (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(columns.join(QStringLiteral(", "))));
    // The identifiers are built from the name, so groups with different names get different ones:
    // "Hall" becomes uid-Hall and cid-Hall.
    for (const QVariant &value :
         QVariantList{name, QStringLiteral("VC-A50"), cameraIp, QStringLiteral("acct"),
                       QStringLiteral("secret"), QStringLiteral("1"), QStringLiteral("uid-") + name,
                       QStringLiteral("cid-") + name, QStringLiteral("3#1"), QStringLiteral("2500")})
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << "old group insert failed:" << query.lastError().text();
        return 0;
    }
    return query.lastInsertId().toLongLong();
}

QStringList columnNames(QSqlDatabase &db, const QString &table)
{
    QStringList names;
    QSqlQuery query(db);
    // LIMIT 0 fetches no rows but still describes the columns, so this works on an empty table
    // too. A failed query gives an empty list.
    if (query.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table))) {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            names << record.fieldName(i);
    }
    return names;
}

QStringList tableNames(QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery query(db);
    // A failed read must not pass for a file without tables: it answers
    // with a marker that names the error, which no table list equals.
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                   "AND name NOT LIKE 'sqlite_%'"))) {
        qWarning() << "table list read failed:" << query.lastError().text();
        return {QStringLiteral("<read failed: %1>").arg(query.lastError().text())};
    }
    while (query.next())
        names << query.value(0).toString();
    // next() answers false both at the end and on an error, so only lastError() tells a complete
    // list from one cut short.
    if (query.lastError().isValid()) {
        qWarning() << "table list read failed:" << query.lastError().text();
        return {QStringLiteral("<read failed: %1>").arg(query.lastError().text())};
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QStringList rows(QSqlDatabase &db, const QString &statement)
{
    QStringList result;
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        qWarning() << "read failed:" << statement << query.lastError().text();
        return {QStringLiteral("<read failed>")};
    }
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i) {
            const QVariant value = query.value(i);
            // The marker keeps NULL apart from an empty string: the values 1, NULL and '' become
            // "1|<null>|".
            values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

QStringList dump(QSqlDatabase &db)
{
    QStringList text = rows(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                               "ORDER BY type, name"));
    QStringList tables;
    {
        // The names are collected first and this query ends with the block, so no read of the
        // schema is open while the tables are read.
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
        while (query.next())
            tables << query.value(0).toString();
    }
    // Ordering by rowid makes two dumps of unchanged contents equal line by line, so a plain list
    // comparison shows any change.
    for (const QString &table : tables) {
        text << QStringLiteral("== ") + table;
        text << rows(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    }
    return text;
}

} // namespace OldLayouts
