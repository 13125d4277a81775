#pragma once

#include "foundation/CoverageData.h"
#include "database/DeviceColumns.h"
#include "foundation/DeviceTb.h"
#include "foundation/ExportIniData.h"
#include "foundation/HotkeyTb.h"
#include "foundation/LiveModeSourceTb.h"
#include "foundation/ManualSourceTb.h"
#include "foundation/ProfileTb.h"
#include "foundation/PTZDevice.h"

#include <QHash>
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
// format. No operation opens a transaction of its own, except deleteDevice,
// deleteDeviceTb, storeGroup and rewriteGroup, which run their steps inside
// one savepoint so that a failure part-way undoes the earlier steps (and one
// commit, not one per statement, makes the file durable).
//
// The sources are split by concern: DeviceManager.cpp (table set-up, the
// group operations down to their deletion, the shared helpers),
// DeviceManagerTables.cpp (coverage, settings-package, profile, hotkey,
// device-link and source tables), DeviceManagerSetup.cpp (set-up and
// upgrade of a database file).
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
    // exportIni: created only when the database has no table of that name
    // (any letter case); an existing one is kept with its rows (true).
    bool createTableExportIni(QSqlDatabase &db);
    // "DROP TABLE exportIni".
    bool deleteTableExportIni(QSqlDatabase &db);
    // -- The set-up and upgrade of a database file (TableSetup, V1Migration,
    //    V2Upgrade; defined in DeviceManagerSetup.cpp) --
    // Brings the program's own file to the current layout; 1 new file or
    // V1 file migrated, 0 V2 file upgraded, negative: the failing step.
    int creatDeviceTable(QSqlDatabase &db);
    // Adds the late V1 columns that an old Device table lacks.
    void upgradeDatabaseV1(QSqlDatabase &db);
    // Adds missing V2 columns, remarks rows and coverage rows.
    void upgradeDatabaseV2(QSqlDatabase &db);

    // ==== Reading groups ====================================================
    // All groups (profile < 1) or the groups of one profile, ascending by
    // deviceName, each with its remarks and calibration row. A failed main
    // statement leaves `list` as it was.
    void getDevice(QList<PTZDevice> &list, QSqlDatabase &db, int profile);
    // Reads the DeviceV2 row `did` into `device` (remarks and calibration
    // members untouched). False, with `device` untouched, when the row is
    // missing or the statement fails.
    bool selectDevice(unsigned int did, PTZDevice &device, QSqlDatabase &db);
    // MAX(did) of DeviceV2: 0 for an empty table, -1 when the query fails.
    int getMaxDeviceId(QSqlDatabase &db);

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

    // ==== Writing a whole group in one transaction ===========================
    // Whether storeGroup also adds the group's calibrationData row.
    enum class CalibrationRow { Skip, Store };
    // Stores a new group: its DeviceV2 row (addDevice), its additionalData
    // row with aid set to the new did (addAdditionalData), with
    // CalibrationRow::Store its calibrationData row with cid set to the new
    // did (addCalibrationData), then each of `coverage` with did set to the
    // new did (addCoverageData), the same statements and rows as those calls
    // one by one, all in one savepoint. On failure nothing is stored and
    // did, aid and cid of the record (and of `coverage`) are as they were.
    bool storeGroup(PTZDevice &device, QList<CoverageData> &coverage, CalibrationRow calibration,
                    QSqlDatabase &db);
    // Rewrites the group device.did whole: every DeviceV2 column but did
    // (updateDevice), the remarks of its additionalData row and the values of
    // its calibrationData row (updateAdditionalData, updateCalibrationData),
    // all in one savepoint. False, with nothing changed, when the group row
    // is missing or a statement fails.
    bool rewriteGroup(PTZDevice &device, QSqlDatabase &db);

    // ==== Single-setting updates and deletion of groups =====================
    // Each update first reads the DeviceV2 row `did` into a scratch record;
    // when there is none it returns false and runs nothing. It then writes
    // only its own columns of the row `did` (of additionalData by aid, of
    // calibrationData by cid for the last two), from the record members of
    // the same names. The record's own did, aid and cid are never read.
    // editDevice and updateReplyDeviceInfo normalise the record's cameraIP
    // once their statement has prepared and store that form;
    // updateDeviceCameraIp stores cameraIP as held.
    bool editDevice(PTZDevice &device, QSqlDatabase &db, int did);
    // Same as updateChannelPickupMicModel (the caller puts the brand into
    // channelPickupMicModel).
    bool editDeviceMicBrand(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateChannelPickupMicModel(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateReplyDeviceInfo(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateDeviceLinkState(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateDeviceCameraIdCameraName(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateDeviceCameraIp(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateTime(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateHumanTracking(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateRemoteControl(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateSupportAutoFocus(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateCoverage(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateModePage(PTZDevice &device, QSqlDatabase &db, int did);
    bool updatePidVid(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateMicAccount(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateMicPort(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateChannelPickup(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateTalkerPositionOnly(PTZDevice &device, QSqlDatabase &db, int did);
    bool updateChannelIntensityThreshold(PTZDevice &device, QSqlDatabase &db, int did);
    // remarks1..remarks128 of the additionalData row `did`.
    bool updateAdditionalData(PTZDevice &device, QSqlDatabase &db, int did);
    // The eight calibration values of the calibrationData row `did`.
    bool updateCalibrationData(PTZDevice &device, QSqlDatabase &db, int did);
    // Deletes the calibrationData row `did`; true also when there was none.
    bool deleteCalibrationData(QSqlDatabase &db, int did);
    // Deletes the group's DeviceV2, additionalData, coverageData (of
    // `profileId` only) and calibrationData rows, in that order, all or
    // nothing: when a step fails the earlier ones are undone and the result
    // is false. True also when there were no rows.
    bool deleteDevice(int profileId, unsigned int did, QSqlDatabase &db);

    // ==== Coverage rows and settings-package rows ===========================
    // Inserts one coverageData row (the record's cvid is not used).
    bool addCoverageData(CoverageData &data, QSqlDatabase &db);
    // Writes the record's four edges into the row (profileId, did,
    // coverageIdx); true also when no row matched. Never inserts.
    bool updateCoverageData(CoverageData &data, QSqlDatabase &db, int profileId, int did,
                            int coverageIdx);
    // The rows of (profileId, did) in creation order (icon row first).
    void getCoverageData(QList<CoverageData> &list, QSqlDatabase &db, int profileId, int did);
    bool addExportIniData(QSqlDatabase &db, QString groupName, QString keyName, QString keyValue);
    // Reads every exportIni row of a settings package. The file comes from
    // outside, so it is read only when exportIni is a table whose columns
    // are eid, groupName, keyName, keyValue in that order; otherwise false,
    // a level-2 log line, and the list as it was.
    bool getExportIniData(QList<ExportIniData> &list, QSqlDatabase &db);

    // ==== Profile and hotkey tables =========================================
    // Inserts one profileTb row (pid is assigned by the table and not
    // reported); false for a profileOrder that another row has.
    bool addProfileTb(ProfileTb &profile, QSqlDatabase &db);
    // Every profileTb row in pid order.
    void getProfileTb(QList<ProfileTb> &list, QSqlDatabase &db);
    // Rewrites the 26 columns after pid of the row `pid`.
    bool updateProfileTb(ProfileTb &profile, QSqlDatabase &db, int pid);
    bool addHotkeyTb(HotkeyTb &hotkey, QSqlDatabase &db);
    // Every hotkeyTb row in hkid order.
    void getHotkeyTb(QList<HotkeyTb> &list, QSqlDatabase &db);
    // Rewrites name and content of the row `hkid`.
    bool updateHokeyTb(HotkeyTb &hotkey, QSqlDatabase &db, int hkid);
    // Gives hotkey.hkid to every row named exactly `hotkeyName`; false
    // (nothing changed) when that id is taken.
    bool updateHokeyTbId(HotkeyTb &hotkey, QSqlDatabase &db, QString hotkeyName);

    // ==== Device-link and source tables =====================================
    // Inserts one deviceTb row (did is assigned by the table, not reported).
    bool addDeviceTb(DeviceTb &device, QSqlDatabase &db);
    // Rewrites the 13 columns after did of the row `did`.
    bool updateDeviceTb(DeviceTb &device, QSqlDatabase &db, int did);
    // Deletes the deviceTb row `did` and every group outside the current
    // profile that uses the device as camera or microphone, with the
    // group's remarks row and all its coverage rows (calibration rows,
    // source rows and groups naming it only in deviceTbCamDid2 stay). With
    // no current profile only the device row goes, with a log line. All
    // steps run as one: a failure leaves everything as it was.
    bool deleteDeviceTb(QSqlDatabase &db, int did);
    // Every deviceTb row in did order; operateType and enableTracking read
    // NULL or empty text as -1.
    void getDeviceTb(QList<DeviceTb> &list, QSqlDatabase &db);
    bool addManualSourceTb(ManualSourceTb &source, QSqlDatabase &db);
    bool deleteManualSourceTb(QSqlDatabase &db, int msid);
    // The three single-value updates change every row of (profileId,
    // sourceOrder, outputId).
    bool updateManualSourceTbPreset(QSqlDatabase &db, int profileId, int sourceOrder, int preset,
                                    int outputId);
    bool updateManualSourceTbHumanTracking(QSqlDatabase &db, int profileId, int sourceOrder,
                                           int humanTracking, int outputId);
    bool updateManualSourceTbCameraView(QSqlDatabase &db, int profileId, int sourceOrder,
                                        int camView, int outputId);
    // Every manualSourceTb row in msid order.
    void getManualSourceTb(QList<ManualSourceTb> &list, QSqlDatabase &db);
    bool addLiveModeSourceTb(LiveModeSourceTb &source, QSqlDatabase &db);
    bool deleteLiveModeSourceTb(QSqlDatabase &db, int lsid);
    // Sets camView of the row `lsid`.
    bool updateLiveModeSourceTbCameraView(QSqlDatabase &db, int lsid, int camView);
    // Every liveModeSourceTb row in lsid order.
    void getLiveModeSourceTb(QList<LiveModeSourceTb> &list, QSqlDatabase &db);

private:
    // ---- Helpers shared by all sections (DeviceManager.cpp) ----
    // The table name as text.
    static QString tableName(const char *table);
    // "SELECT * FROM <table>".
    static QString selectAllFrom(const QString &table);
    // True when the database has a table (not a view) named `name`, compared
    // without regard to letter case, as SQLite compares names.
    static bool hasTable(QSqlDatabase &db, const QString &name);
    // Runs one statement without values (CREATE / DROP); true on success.
    static bool runStatement(QSqlDatabase &db, const QString &statement);
    // Runs the CREATE TABLE statement of `table` from DeviceSchema.
    static bool createTable(QSqlDatabase &db, const char *table);
    // Prepares `statement`, binds `values` in order, executes it.
    static bool prepareAndExec(QSqlQuery &query, const QString &statement,
                               const QVariantList &values);
    // The same on a query of its own.
    static bool runBound(QSqlDatabase &db, const QString &statement, const QVariantList &values);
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
    // Reads a side table (additionalData / calibrationData) once: every row
    // whose first column equals the did of a group in `list` fills the
    // members of `map` after the key and sets the key member to did; for
    // each group the last matching row wins. `index` maps did to position.
    static void readSideRows(QSqlDatabase &db, const QVector<DeviceColumn> &map, const QString &table,
                             QList<PTZDevice> &list, const QHash<quint32, int> &index);

    // ---- Helpers of the group rewrites and single-setting updates ----
    // The row check of every rewrite: the DeviceV2 row `did` read into a
    // scratch record that is then dropped.
    bool groupExists(QSqlDatabase &db, unsigned int did);
    // A rewrite of some DeviceV2 columns of the row `did`: false without
    // running anything when the row is missing (groupExists), otherwise
    // rewriteColumns on that row.
    bool updateGroupColumns(PTZDevice &device, QSqlDatabase &db, int did, const QStringList &columns,
                            bool normaliseAddress = false);
};
