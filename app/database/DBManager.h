#pragma once

#include "database/DeviceManager.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class DBNoticeUtil;

// The program's only entry to its device database: finds the file, opens it
// (encrypted, with a plain fall-back), runs the table set-up for the
// program's own file and hands every table operation, with its connection,
// to DeviceManager.
//
// Each manager registers its connections under names of its own, so a
// second manager (settings package export and import) never takes over the
// connection of the main one.
class DBManager
{
public:
    DBManager();
    virtual ~DBManager();

    DBManager(const DBManager &) = delete;
    DBManager &operator=(const DBManager &) = delete;

    // Results of initDB.
    static constexpr int kCreated = 1;
    static constexpr int kOpened = 0;
    static constexpr int kNotOpened = -2;
    static constexpr int kDamaged = -3;

    // Opens the default file (empty path, with table set-up) or the given
    // file (no set-up). kCreated (1): a new database was created; kOpened
    // (0): an existing one was opened; kNotOpened (-2): no attempt could
    // open the file; kDamaged (-3, the default file only): the file that
    // was there opened but failed its integrity check (DatabaseIntegrity),
    // so it was closed again, untouched. After a negative result every
    // operation fails and the file is left exactly as it was.
    int initDB(QString path);
    void releaseDB();
    QString getDatabaseFileName();
    // Replaces folder + "CamvoxDB.db" by the copy staged in
    // folder + "dbManagement/"; false when there is no staging folder.
    bool moveDatabase(QString folder);
    // Deletes the default file; true when it existed before the call.
    bool removeDatabase();
    void rollback();
    int getCurrentProfileId();
    void publishInsertDevice();
    void publishUpdateDevice();
    void publishDeleteDevice();

    // Nothing in the program attaches a notifier; the hook stays for the
    // change notices of the database layer.
    void setNotifier(DBNoticeUtil *notifier);

    // ---- Groups ------------------------------------------------------------
    bool addDevice(PTZDevice &device);
    bool addAdditionalData(PTZDevice &device);
    bool addCalibrationData(PTZDevice &device);
    bool updateDevice(PTZDevice &device);
    // A whole group in one transaction (DeviceManager::storeGroup,
    // rewriteGroup); storeGroup raises the insert flag on success.
    bool storeGroup(PTZDevice &device, QList<CoverageData> &coverage,
                    DeviceManager::CalibrationRow calibration);
    bool rewriteGroup(PTZDevice &device);
    bool updateDevicePreset(PTZDevice &device, int did);
    void getDevice(QList<PTZDevice> &list, bool unused = false);
    bool editDevice(PTZDevice &device, int did);
    bool editDeviceMicBrand(PTZDevice &device, int did);
    bool updateReplyDeviceInfo(PTZDevice &device, int did);
    bool updateDeviceLinkState(PTZDevice &device, int did);
    bool updateDeviceCameraIdCameraName(PTZDevice &device, int did);
    bool updateDeviceCameraIp(PTZDevice &device, int did);
    bool updateTime(PTZDevice &device, int did);
    bool updateHumanTracking(PTZDevice &device, int did);
    bool updateRemoteControl(PTZDevice &device, int did);
    bool updateAdditionalData(PTZDevice &device, int did);
    bool updateAutoFocusState(PTZDevice &device, int did);
    bool updateSelectCoverage(PTZDevice &device, int did);
    bool updateModePage(PTZDevice &device, int did);
    bool updatePidVid(PTZDevice &device, int did);
    bool updateMicAccount(PTZDevice &device, int did);
    bool updateMicPort(PTZDevice &device, int did);
    bool updateCalibrationInfo(PTZDevice &device, int did);
    bool deleteCalibrationInfo(int did);
    bool deleteDevice(unsigned int did);
    bool updateChannelPickup(PTZDevice &device, int did);
    bool updateTalkerPositionOnly(PTZDevice &device, int did);
    bool updateChannelIntensityThreshold(PTZDevice &device, int did);
    bool updateChannelPickupMicModel(PTZDevice &device, int did);

    // ---- Coverage rows and settings-package rows ---------------------------
    bool addCoverageData(CoverageData &data);
    bool updateCoverageData(CoverageData &data, int did, int coverageIdx);
    void getCoverageData(QList<CoverageData> &list, int did);
    bool createTableExportIni();
    bool addExportIniData(QString groupName, QString keyName, QString keyValue);
    bool getExportIniData(QList<ExportIniData> &list);
    int getMaxDeviceId();
    // Whether the open database holds every table a group record is read
    // from (DeviceV2, additionalData, calibrationData, coverageData), each
    // readable; false when none is open.
    bool hasGroupTable();

    // Names under which this manager registers its encrypted and plain
    // connections (the plain one holds "conn" followed by the file path).
    QString encryptedConnectionName() const;
    QString plainConnectionName(const QString &file) const;

private:
    enum class Attempt { ExistingKey, CreateKey };

    bool openEncrypted(const QString &file, Attempt attempt, QString *error);
    bool openPlain(const QString &file, QString *error);
    // Opens the handle and checks it with one read; a failed read closes it.
    bool openAndCheck(QString *error);
    void dropConnections();
    static QString withoutSecret(QString text);

    QSqlDatabase m_db;
    DBNoticeUtil *m_notice = nullptr;
    DeviceManager m_deviceManager;

    const int m_serial;
    QString m_plainName;
};
