#include "DeviceManager.h"

#include "DeviceSchema.h"
#include "SqlValue.h"
#include "Util.h"

#include <QSqlQuery>

namespace {

const QString kSelectAllFrom = QStringLiteral("SELECT * FROM ");

QString tableName(const char *table)
{
    return QLatin1String(table);
}

} // namespace

// ---- Table set-up ----------------------------------------------------------

bool DeviceManager::createDatabaseV2(QSqlDatabase &db)
{
    if (!createTable(db, DeviceSchema::kDeviceV2))
        return false;
    Util::writeLog(QStringLiteral("createDatabaseV2"), QStringLiteral("createDatabaseV2 .. success!"));
    return true;
}

bool DeviceManager::createTableAdditionalData(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kAdditionalData);
}

bool DeviceManager::createCalibrationTable(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kCalibrationData);
}

bool DeviceManager::createTableDeviceTb(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kDeviceTb);
}

bool DeviceManager::createTableProfileTb(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kProfileTb);
}

bool DeviceManager::createTableManualSourceTb(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kManualSourceTb);
}

bool DeviceManager::createTableCoverageData(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kCoverageData);
}

bool DeviceManager::createTableHotkeyTb(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kHotkeyTb);
}

bool DeviceManager::createTableLiveModeSourceTb(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kLiveModeSourceTb);
}

bool DeviceManager::createTableExportIni(QSqlDatabase &db)
{
    return createTable(db, DeviceSchema::kExportIni);
}

bool DeviceManager::deleteTableExportIni(QSqlDatabase &db)
{
    return runStatement(db, QStringLiteral("DROP TABLE ") + tableName(DeviceSchema::kExportIni));
}

// ---- Reading groups --------------------------------------------------------

void DeviceManager::getDevice(QList<PTZDevice> &list, QSqlDatabase &db, int profile)
{
    QString statement = kSelectAllFrom + tableName(DeviceSchema::kDeviceV2);
    if (profile < 1)
        statement += QStringLiteral(" ORDER BY deviceName ASC");
    else
        statement += QStringLiteral(" WHERE profileId=%1 ORDER BY deviceName ASC").arg(profile);

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statement))
        return;

    list.clear();
    while (query.next()) {
        PTZDevice device;
        readDeviceV2Row(query, device);
        if (device.outputId != 1 && device.outputId != 2)
            device.outputId = 1;
        normaliseCameraIp(device);
        readSideRows(db, DeviceColumns::additionalData(), tableName(DeviceSchema::kAdditionalData), device);
        readSideRows(db, DeviceColumns::calibrationData(), tableName(DeviceSchema::kCalibrationData), device);
        list.append(device);
    }
    query.finish();
}

bool DeviceManager::selectDevice(unsigned int did, PTZDevice &device, QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString statement = kSelectAllFrom + tableName(DeviceSchema::kDeviceV2)
                              + QStringLiteral(" WHERE did=%1").arg(did);
    if (!query.exec(statement) || !query.next())
        return false;
    readDeviceV2Row(query, device);
    normaliseCameraIp(device);
    query.finish();
    return true;
}

// ---- Adding and rewriting groups -------------------------------------------

bool DeviceManager::addDevice(PTZDevice &device, QSqlDatabase &db)
{
    const QVector<DeviceColumn> &map = DeviceColumns::deviceV2();
    const QStringList columns = DeviceColumns::names(map, 1); // all but did
    QSqlQuery query(db);
    if (!query.prepare(insertStatement(tableName(DeviceSchema::kDeviceV2), columns)))
        return false;
    normaliseCameraIp(device);
    for (const QVariant &value : valuesFrom(device, map, 1))
        query.addBindValue(value);
    if (!query.exec()) {
        query.finish();
        return false;
    }
    device.did = static_cast<quint32>(query.lastInsertId().toLongLong());
    query.finish();
    return true;
}

bool DeviceManager::addAdditionalData(PTZDevice &device, QSqlDatabase &db)
{
    const QVector<DeviceColumn> &map = DeviceColumns::additionalData();
    QSqlQuery query(db);
    return prepareAndExec(query,
                          insertStatement(tableName(DeviceSchema::kAdditionalData),
                                          DeviceColumns::names(map)),
                          valuesFrom(device, map, 0));
}

bool DeviceManager::addCalibrationData(PTZDevice &device, QSqlDatabase &db)
{
    const QVector<DeviceColumn> &map = DeviceColumns::calibrationData();
    QSqlQuery query(db);
    return prepareAndExec(query,
                          insertStatement(tableName(DeviceSchema::kCalibrationData),
                                          DeviceColumns::names(map)),
                          valuesFrom(device, map, 0));
}

bool DeviceManager::updateDevice(PTZDevice &device, QSqlDatabase &db)
{
    PTZDevice scratch;
    if (!selectDevice(device.did, scratch, db))
        return false;

    const QVector<DeviceColumn> &map = DeviceColumns::deviceV2();
    const QStringList columns = DeviceColumns::names(map, 1); // all but did
    QSqlQuery query(db);
    if (!query.prepare(updateStatement(tableName(DeviceSchema::kDeviceV2), columns,
                                       QStringLiteral("did"))))
        return false;
    normaliseCameraIp(device);
    for (const QVariant &value : valuesFrom(device, map, 1))
        query.addBindValue(value);
    query.addBindValue(QVariant(static_cast<quint32>(device.did)));
    const bool ok = query.exec();
    query.finish();
    return ok;
}

bool DeviceManager::updateDevicePreset(PTZDevice &device, QSqlDatabase &db, int did)
{
    PTZDevice scratch;
    if (!selectDevice(static_cast<unsigned int>(did), scratch, db))
        return false;

    QStringList channels;
    channels.reserve(PTZDevice::kChannelCount);
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        channels.append(QStringLiteral("ch%1").arg(n));
    return rewriteColumns(db, DeviceColumns::deviceV2(), tableName(DeviceSchema::kDeviceV2),
                          channels, device, QStringLiteral("did"),
                          QVariant(static_cast<qint32>(did)));
}

// ---- Helpers ---------------------------------------------------------------

bool DeviceManager::runStatement(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    const bool ok = query.exec(statement);
    query.finish();
    return ok;
}

bool DeviceManager::createTable(QSqlDatabase &db, const char *table)
{
    return runStatement(db, DeviceSchema::createStatement(tableName(table)));
}

bool DeviceManager::prepareAndExec(QSqlQuery &query, const QString &statement,
                                   const QVariantList &values)
{
    if (!query.prepare(statement)) {
        query.finish();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    const bool ok = query.exec();
    query.finish();
    return ok;
}

QString DeviceManager::insertStatement(const QString &table, const QStringList &columns)
{
    QStringList placeholders;
    placeholders.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        placeholders.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
           + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
           + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString DeviceManager::updateStatement(const QString &table, const QStringList &columns,
                                       const QString &keyColumn)
{
    QStringList assignments;
    assignments.reserve(columns.size());
    for (const QString &column : columns)
        assignments.append(column + QStringLiteral(" = ?"));
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
           + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + keyColumn
           + QStringLiteral(" = ?");
}

QVariantList DeviceManager::valuesOf(const PTZDevice &device, const QVector<DeviceColumn> &map,
                                     const QStringList &columns)
{
    QVariantList values;
    values.reserve(columns.size());
    for (const QString &name : columns) {
        const DeviceColumn *column = DeviceColumns::find(map, name);
        Q_ASSERT_X(column, "DeviceManager::valuesOf", "unknown column");
        values.append(column ? column->value(device) : QVariant());
    }
    return values;
}

QVariantList DeviceManager::valuesFrom(const PTZDevice &device, const QVector<DeviceColumn> &map,
                                       int first)
{
    QVariantList values;
    values.reserve(map.size() - first);
    for (int i = first; i < map.size(); ++i)
        values.append(map.at(i).value(device));
    return values;
}

bool DeviceManager::rewriteColumns(QSqlDatabase &db, const QVector<DeviceColumn> &map,
                                   const QString &table, const QStringList &columns,
                                   PTZDevice &device, const QString &keyColumn,
                                   const QVariant &key, bool normaliseAddress)
{
    QSqlQuery query(db);
    if (!query.prepare(updateStatement(table, columns, keyColumn)))
        return false;
    if (normaliseAddress)
        normaliseCameraIp(device);
    for (const QVariant &value : valuesOf(device, map, columns))
        query.addBindValue(value);
    query.addBindValue(key);
    const bool ok = query.exec();
    query.finish();
    return ok;
}

void DeviceManager::normaliseCameraIp(PTZDevice &device)
{
    const QString normalised = Util::removeIPLeadingZero(device.cameraIP);
    if (!normalised.isEmpty())
        device.cameraIP = normalised;
}

void DeviceManager::readDeviceV2Row(const QSqlQuery &query, PTZDevice &device)
{
    const QVector<DeviceColumn> &map = DeviceColumns::deviceV2();
    for (int i = 0; i < map.size(); ++i)
        map.at(i).assign(device, query.value(i));
}

void DeviceManager::readSideRows(QSqlDatabase &db, const QVector<DeviceColumn> &map,
                                 const QString &table, PTZDevice &device)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(kSelectAllFrom + table))
        return;
    const DeviceColumn &key = map.at(0);
    while (query.next()) {
        if (SqlValue::uint32(query.value(0)) != device.did)
            continue;
        device.*(key.uint32) = device.did;
        for (int i = 1; i < map.size(); ++i)
            map.at(i).assign(device, query.value(i));
    }
    query.finish();
}
