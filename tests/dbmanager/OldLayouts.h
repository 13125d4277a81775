#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Builders of database files in the layouts older releases left behind.
// Everything is written with plain SQL on the given connection.
namespace OldLayouts {

// Runs one statement with bound values; fails the running test (QVERIFY2
// in the caller) through the returned false.
bool exec(QSqlDatabase &db, const QString &statement, const QVariantList &values = {});

// "CREATE TABLE <name> (...)" with the first `count` columns of the current
// layout of `table` (all when count < 0), under the spelling `name`.
bool createPrefix(QSqlDatabase &db, const QString &table, int count, const QString &name = QString());

// The V1 table Device: 16 columns, plus the seven late columns when
// `withLateColumns`.
bool createDeviceV1(QSqlDatabase &db, bool withLateColumns);
// One V1 row: did, then the values of the following columns by position
// (missing values are NULL).
bool addDeviceV1Row(QSqlDatabase &db, const QVariantList &values);

// The oldest V2 layout: DeviceV2 up to cameraID, deviceTb up to deviceName,
// profileTb up to currentGroup, both source tables up to deviceTbCamDid,
// complete additionalData, calibrationData and coverageData; no hotkeyTb.
bool createOldestV2(QSqlDatabase &db);
// Inserts a DeviceV2 row of the oldest layout; answers its did (0 on
// failure).
qint64 addOldestV2Group(QSqlDatabase &db, const QString &name, const QString &cameraIp);

// Column names of `table` in order.
QStringList columnNames(QSqlDatabase &db, const QString &table);
// Names of the user tables, sorted without regard to letter case.
QStringList tableNames(QSqlDatabase &db);
// Every row of `statement`, each row's values joined with "|" (NULL as
// "<null>").
QStringList rows(QSqlDatabase &db, const QString &statement);
// A text form of the whole file: schema entries and every row of every
// table (sqlite_sequence included), in a fixed order.
QStringList dump(QSqlDatabase &db);

} // namespace OldLayouts
