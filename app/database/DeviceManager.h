#pragma once

#include "DeviceColumns.h"
#include "PTZDevice.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;

// Every SQL statement of the device database.
//
// Stateless: each operation takes the open connection by reference and runs
// its statements on queries of its own. Operations return true when their
// statement ran (not that a row changed); reads fill a list that the caller
// passes, cleared only on success. SQL errors are dropped without a log line
// unless an operation says otherwise. Values are bound positionally; the
// only values spliced into SQL text are integers the program made itself.
// Rows are read with "SELECT *" and taken by position (see DeviceColumns and
// DeviceSchema), so the column order of every table is part of the stored
// format. No operation opens a transaction.
class DeviceManager
{
public:
    DeviceManager() = default;

    // ==== Table set-up ======================================================
    // Each runs the CREATE TABLE statement of DeviceSchema for its table;
    // true when the statement succeeded (fails when the table exists).
    // createDatabaseV2 logs "createDatabaseV2 .. success!" on success.
    bool createDatabaseV2(QSqlDatabase &db);
    bool createTableAdditionalData(QSqlDatabase &db);
    bool createCalibrationTable(QSqlDatabase &db);
    bool createTableDeviceTb(QSqlDatabase &db);
    bool createTableProfileTb(QSqlDatabase &db);
    bool createTableManualSourceTb(QSqlDatabase &db);
    bool createTableCoverageData(QSqlDatabase &db);
    bool createTableHotkeyTb(QSqlDatabase &db);
    bool createTableLiveModeSourceTb(QSqlDatabase &db);
    bool createTableExportIni(QSqlDatabase &db);
    // "DROP TABLE exportIni".
    bool deleteTableExportIni(QSqlDatabase &db);
    // -- Reserved: the set-up and upgrade of a database file --
    //    int creatDeviceTable(QSqlDatabase &db);
    //    void upgradeDatabaseV1(QSqlDatabase &db);
    //    void upgradeDatabaseV2(QSqlDatabase &db);

    // ==== Reading groups ====================================================
    // All groups (profile < 1) or the groups of one profile, ascending by
    // deviceName, each with its remarks and calibration row. A failed main
    // statement leaves `list` as it was.
    void getDevice(QList<PTZDevice> &list, QSqlDatabase &db, int profile);
    // Reads the DeviceV2 row `did` into `device` (remarks and calibration
    // members untouched). False, with `device` untouched, when the row is
    // missing or the statement fails.
    bool selectDevice(unsigned int did, PTZDevice &device, QSqlDatabase &db);

    // ==== Adding and rewriting groups =======================================
    // Inserts a DeviceV2 row (did is assigned by the table and written back
    // into `device` on success; cameraIP is normalised once prepared).
    bool addDevice(PTZDevice &device, QSqlDatabase &db);
    // Inserts an additionalData row keyed by device.aid.
    bool addAdditionalData(PTZDevice &device, QSqlDatabase &db);
    // Inserts a calibrationData row keyed by device.cid.
    bool addCalibrationData(PTZDevice &device, QSqlDatabase &db);
    // Rewrites every column but did of the row device.did; false when the
    // row is missing.
    bool updateDevice(PTZDevice &device, QSqlDatabase &db);
    // Rewrites ch1..ch128 of the row `did` (the record's own did is not
    // used); false when the row is missing.
    bool updateDevicePreset(PTZDevice &device, QSqlDatabase &db, int did);

    // ==== Single-setting updates and deletion of groups =====================
    // (reserved) editDevice, editDeviceMicBrand, updateReplyDeviceInfo, ...,
    // updateAdditionalData, updateCalibrationData, deleteCalibrationData,
    // deleteDevice. A single-setting update of DeviceV2 is:
    //     PTZDevice scratch;
    //     if (!selectDevice(did, scratch, db)) return false;
    //     return rewriteColumns(db, DeviceColumns::deviceV2(),
    //                           QLatin1String(DeviceSchema::kDeviceV2),
    //                           {QStringLiteral("goPresetTime"), ...}, device,
    //                           QStringLiteral("did"), QVariant(qint32(did)));
    // (editDevice and updateReplyDeviceInfo pass normaliseAddress = true).

    // ==== Coverage rows and settings-package rows ===========================
    // (reserved) addCoverageData, updateCoverageData, getCoverageData,
    // addExportIniData, getExportIniData, getMaxDeviceId.

    // ==== Profile and hotkey tables =========================================
    // (reserved) getProfileTb, addProfileTb, updateProfileTb, getHotkeyTb,
    // addHotkeyTb, updateHokeyTb, updateHokeyTbId.

    // ==== Device-link and source tables =====================================
    // (reserved) addDeviceTb, updateDeviceTb, deleteDeviceTb, getDeviceTb,
    // the manualSourceTb and liveModeSourceTb operations.

private:
    // ---- Helpers shared by all sections ----
    // Runs one statement without values (CREATE / DROP); true on success.
    static bool runStatement(QSqlDatabase &db, const QString &statement);
    // Runs the CREATE TABLE statement of `table` from DeviceSchema.
    static bool createTable(QSqlDatabase &db, const char *table);
    // Prepares `statement`, binds `values` in order, executes it.
    static bool prepareAndExec(QSqlQuery &query, const QString &statement,
                               const QVariantList &values);
    // "INSERT INTO <table> (<c1>, ...) VALUES (?, ...)" for `columns`.
    static QString insertStatement(const QString &table, const QStringList &columns);
    // "UPDATE <table> SET <c1> = ?, ... WHERE <keyColumn> = ?".
    static QString updateStatement(const QString &table, const QStringList &columns,
                                   const QString &keyColumn);
    // The values of the named columns of `map`, taken from `device`.
    static QVariantList valuesOf(const PTZDevice &device, const QVector<DeviceColumn> &map,
                                 const QStringList &columns);
    // The values of the columns of `map` from position `first` (0-based).
    static QVariantList valuesFrom(const PTZDevice &device, const QVector<DeviceColumn> &map,
                                   int first);
    // Rewrites the named columns of `device` into the rows of `table` whose
    // `keyColumn` equals `key`. No row check. With `normaliseAddress` the
    // record's cameraIP is normalised once the statement has prepared, and
    // that value is bound.
    static bool rewriteColumns(QSqlDatabase &db, const QVector<DeviceColumn> &map,
                               const QString &table, const QStringList &columns,
                               PTZDevice &device, const QString &keyColumn,
                               const QVariant &key, bool normaliseAddress = false);
    // Replaces cameraIP by its normalised form unless that is empty.
    static void normaliseCameraIp(PTZDevice &device);
    // Fills the DeviceV2 members of `device` from the current row of `query`.
    static void readDeviceV2Row(const QSqlQuery &query, PTZDevice &device);
    // Scans a side table (additionalData / calibrationData): every row whose
    // first column equals device.did fills the members of `map` after the key
    // and sets the key member to did; the last match wins.
    static void readSideRows(QSqlDatabase &db, const QVector<DeviceColumn> &map,
                             const QString &table, PTZDevice &device);
};
