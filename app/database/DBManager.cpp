/*
 * Opens one SQLite file per manager and passes each table operation, together with the open
 * connection, to DeviceManager. initDB must succeed before those operations can work: it tries the
 * SQLCipher driver with two sets of options, then the plain driver, and proves each open by a real
 * read. For the program's own file it goes on to an integrity check and the table set-up.
 * Successful adds, group stores and deletes also raise flags on an attached notifier. Connections
 * live in Qt's global registry under names carrying the manager's serial number, so releasing them
 * means closing, letting go of the handle and then removing the name, in that order.
 */
#include "database/DBManager.h"

#include "foundation/ConfiguredSecrets.h"
#include "database/DBNoticeUtil.h"
#include "database/DatabaseIntegrity.h"
#include "database/DeviceSchema.h"
#include "platform/PlatformPaths.h"
#include "database/SqlCipherDriverLoader.h"
#include "database/StagedDatabaseMove.h"
#include "database/TablePresence.h"
#include "foundation/Util.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// These must match the names under which Qt lists the drivers, because initDB looks the cipher
// driver up in QSqlDatabase::drivers() before using it.
const char kCipherDriver[] = "SQLITECIPHER";
const char kPlainDriver[] = "QSQLITE";
// Both option sets carry the same cipher settings and differ only in the create-key flag. Keep
// them in step: a file keyed under one setting would not be readable under another.
const char kExistingKeyOptions[] = "QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=4;";
const char kCreateKeyOptions[] = "QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=4; QSQLITE_CREATE_KEY";

// Counts the managers made in this process. Relaxed ordering is enough, since only the uniqueness
// of each number matters and no other data is published with it.
QAtomicInt nextSerial(0);

// The program's own database is shared with the data folder's group from its
// first byte (mode 0660, as the start-up's access rights give it later); the
// driver then opens the empty file as a new database.
void createShared(const QString &file)
{
#ifdef Q_OS_UNIX
    // The system call needs the path in the encoding used for file names, not as UTF-16.
    const QByteArray native = QFile::encodeName(file);
    // O_EXCL makes the call fail if the file has appeared since the caller looked, so an existing
    // file never has its mode changed here. O_NOFOLLOW refuses a symbolic link as the last part of
    // the path.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0660);
    // A failure is not reported from here; the driver's own open, which follows in initDB, decides
    // the outcome.
    if (fd < 0)
        return;
    ::fchmod(fd, 0660);
    ::close(fd);
#else
    Q_UNUSED(file)
#endif
}

void logLine(const char *function, const QString &message,
             TraceHub::LogLevel level = TraceHub::MAJOR_MSG)
{
    Util::writeLog(QString::fromLatin1(function), message, false, level);
}

} // namespace

// fetchAndAddRelaxed returns the value before the addition, so the first manager gets serial 1 and
// the next one 2.
DBManager::DBManager()
    : m_serial(nextSerial.fetchAndAddRelaxed(1) + 1)
{
}

DBManager::~DBManager()
{
    // Without this the connection names would stay in Qt's registry after the manager is gone.
    releaseDB();
}

QString DBManager::encryptedConnectionName() const
{
    // The first manager uses "camvoxdb#1". The name does not depend on the file, so at most one
    // encrypted connection exists per manager.
    return QStringLiteral("camvoxdb#%1").arg(m_serial);
}

QString DBManager::plainConnectionName(const QString &file) const
{
    // For the second manager and the file /data/a.db this gives "conn/data/a.db#2". The serial
    // keeps two managers apart even when they open the same file.
    return QStringLiteral("conn%1#%2").arg(file).arg(m_serial);
}

// Masks the passphrase in driver and library texts before they are logged. Pass each error text
// that may quote connection settings through here.
QString DBManager::withoutSecret(QString text)
{
    const QString secret = ConfiguredSecrets::databasePassphrase();
    // A very short passphrase would match ordinary letters all over the message and make it
    // unreadable, so it is not searched for.
    if (secret.size() >= 3)
        text.replace(secret, QStringLiteral("***"));
    return text;
}

void DBManager::dropConnections()
{
    // The handle must be let go first: Qt warns that a connection is still in use when it is
    // removed while a QSqlDatabase copy refers to it.
    m_db = QSqlDatabase();
    const QString encrypted = encryptedConnectionName();
    if (QSqlDatabase::contains(encrypted))
        QSqlDatabase::removeDatabase(encrypted);
    // The plain name depends on the file path, so it has to be remembered from the open; it cannot
    // be worked out again here.
    if (!m_plainName.isEmpty() && QSqlDatabase::contains(m_plainName))
        QSqlDatabase::removeDatabase(m_plainName);
    m_plainName.clear();
}

// Expects m_db to be fully configured by openEncrypted or openPlain. On failure it fills error and
// leaves the connection closed but still registered, so the caller decides whether to remove it.
bool DBManager::openAndCheck(QString *error)
{
    if (!m_db.open()) {
        *error = m_db.lastError().driverText();
        return false;
    }
    // An open connection says little: a wrong key or a file that is no
    // database only shows at the first read.
    bool readable = false;
    {
        // The query lives in its own block so that it is destroyed before the connection is closed
        // below; a living query would still hold a result on it.
        QSqlQuery check(m_db);
        readable = check.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && check.next();
        if (!readable) {
            // The error belongs to the query and is lost with it, so its text is copied out before
            // the block ends.
            const QSqlError sqlError = check.lastError();
            *error = sqlError.driverText();
            if (!sqlError.databaseText().isEmpty())
                *error += QStringLiteral(" (") + sqlError.databaseText() + QLatin1Char(')');
        }
    }
    if (!readable)
        m_db.close();
    return readable;
}

bool DBManager::openEncrypted(const QString &file, Attempt attempt, QString *error)
{
    const QString name = encryptedConnectionName();
    // The second attempt reuses the name of the first, so the failed connection is let go and
    // unregistered before a new one is added.
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    m_db = QSqlDatabase::addDatabase(QString::fromLatin1(kCipherDriver), name);
    // Password and options only take effect when the connection is opened, so everything is set
    // before openAndCheck.
    m_db.setDatabaseName(file);
    m_db.setPassword(ConfiguredSecrets::databasePassphrase());
    m_db.setConnectOptions(QString::fromLatin1(
        attempt == Attempt::ExistingKey ? kExistingKeyOptions : kCreateKeyOptions));
    return openAndCheck(error);
}

bool DBManager::openPlain(const QString &file, QString *error)
{
    m_db = QSqlDatabase();
    if (!m_plainName.isEmpty() && QSqlDatabase::contains(m_plainName))
        QSqlDatabase::removeDatabase(m_plainName);
    // Stored before the open, so that dropConnections can remove the name even if opening fails.
    m_plainName = plainConnectionName(file);
    m_db = QSqlDatabase::addDatabase(QString::fromLatin1(kPlainDriver), m_plainName);
    m_db.setDatabaseName(file);
    return openAndCheck(error);
}

// Runs in a fixed order: folder, state of the file, release of the old connection, encrypted
// attempts, plain attempt, then checks and set-up for the own file. Each stage relies on the one
// before it.
int DBManager::initDB(QString path)
{
    // The folder is made even when a path is given. A failure is only logged here; if it matters,
    // the open below fails and sets the result.
    const QString productFolder = PlatformPaths::productFolder();
    if (!QDir(productFolder).exists() && !QDir().mkpath(productFolder))
        logLine("initDB", QStringLiteral("initDB .. cannot create folder %1").arg(productFolder),
                TraceHub::ERROR);

    const bool ownFile = path.isEmpty();
    const QString file = ownFile ? getDatabaseFileName() : path;
    // An empty file holds nothing to check (SQLite reads it as a new
    // database).
    const QFileInfo before(file);
    // Must be read before createShared and the driver touch the file. A missing or 0-byte file
    // gives false and skips the integrity check; a file of 4096 bytes gives true and is checked.
    const bool hadContent = before.exists() && before.size() > 0;
    if (ownFile && !QFileInfo::exists(file))
        createShared(file);

    // A new open replaces whatever this manager had open before.
    if (m_db.isOpen())
        m_db.close();
    // Closing alone leaves the names registered. They are removed here because a new path leads to
    // a different plain name, and the old one would be forgotten.
    dropConnections();

    bool opened = false;
    bool encrypted = false;
    QString error;
    // Has to come before the driver list is read, which decides whether encryption is tried at
    // all.
    SqlCipherDriverLoader::ensureAvailable();
    if (QSqlDatabase::drivers().contains(QString::fromLatin1(kCipherDriver))) {
        opened = openEncrypted(file, Attempt::ExistingKey, &error);
        if (!opened) {
            logLine("initDB", QStringLiteral("initDB .. Database Open Fail at %1, error: %2")
                                  .arg(file, withoutSecret(error)));
            // The first error is logged before this call because the same string is overwritten by
            // the second attempt.
            opened = openEncrypted(file, Attempt::CreateKey, &error);
            if (!opened)
                logLine("initDB", QStringLiteral("initDB .. Database Open Fail at %1, encryption error: %2")
                                      .arg(file, withoutSecret(error)));
        }
        // Remembered for the integrity check, which tests page checksums only on an encrypted
        // connection.
        encrypted = opened;
        if (!opened) {
            // Clears away the failed encrypted connection so that the plain attempt starts with an
            // empty handle and no unused name stays registered.
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(encryptedConnectionName());
        }
    }

    // Reached both when the cipher driver is absent and when its two attempts failed; the warning
    // marks that the connection will be unencrypted.
    if (!opened) {
        logLine("initDB", QStringLiteral("initDB .. opening %1 without encryption").arg(file),
                TraceHub::MAJOR_WARNING);
        opened = openPlain(file, &error);
        if (!opened) {
            logLine("initDB", QStringLiteral("initDB .. Database Open Fail at %1").arg(file));
            logLine("initDB", QStringLiteral("initDB .. no attempt could open %1, error: %2")
                                  .arg(file, withoutSecret(error)),
                    TraceHub::ERROR);
            return kNotOpened;
        }
    }

    logLine("initDB", QStringLiteral("initDB .. Database Open Success at %1").arg(file));

    // A file named by the caller reports kOpened even if it was empty, since kCreated can only
    // come from the table set-up below.
    if (!ownFile)
        return kOpened;
    QString problem;
    if (hadContent && !DatabaseIntegrity::check(m_db, encrypted, &problem)) {
        // Nothing is written into a damaged file: no table set-up, no use.
        logLine("initDB", QStringLiteral("initDB .. integrity check failed at %1, kept unchanged: %2")
                              .arg(file, withoutSecret(problem)),
                TraceHub::ERROR);
        // Closing is what makes later operations fail: m_db stays configured but is no longer
        // open. The name is removed by the next initDB or by releaseDB.
        m_db.close();
        return kDamaged;
    }
    // Only a result of 1 is passed on as kCreated; any other value leads to kOpened.
    if (m_deviceManager.creatDeviceTable(m_db) == 1) {
        logLine("initDB", QStringLiteral("initDB .. creatDeviceTable success"));
        return kCreated;
    }
    return kOpened;
}

// May be called repeatedly or without an open database: the close is skipped, and dropConnections
// removes only names that are registered.
void DBManager::releaseDB()
{
    if (m_db.isOpen()) {
        const QString name = m_db.databaseName();
        m_db.close();
        logLine("releaseDB", QStringLiteral("releaseDB .. databse name=%1").arg(name));
    }
    dropConnections();
}

QString DBManager::getDatabaseFileName()
{
    return QFileInfo(PlatformPaths::databaseFile()).absoluteFilePath();
}

bool DBManager::moveDatabase(QString folder)
{
    // Works on files alone and does not touch m_db, so a connection this manager holds is neither
    // closed nor reopened here.
    return StagedDatabaseMove::run(folder);
}

bool DBManager::removeDatabase()
{
    const QString file = getDatabaseFileName();
    if (!QFileInfo::exists(file))
        return false;
    QFile target(file);
    if (!target.remove())
        logLine("removeDatabase", QStringLiteral("removeDatabase .. cannot delete %1: %2")
                                      .arg(file, target.errorString()),
                TraceHub::ERROR);
    // The result says that the file was there, not that it is gone; a failed deletion shows only
    // in the log.
    return true;
}

void DBManager::rollback()
{
    // The notifier's flags are static, so this withdraws pending notices for every DBNoticeUtil
    // instance.
    if (m_notice)
        m_notice->resetNoticeStatus();
    // Nothing of the database layer opens a transaction, so there is
    // normally nothing to undo.
    if (m_db.isOpen())
        m_db.rollback();
}

int DBManager::getCurrentProfileId()
{
    return 0;
}

void DBManager::publishInsertDevice()
{
    if (m_notice)
        m_notice->setInsertDevice(true);
}

void DBManager::publishUpdateDevice()
{
}

void DBManager::publishDeleteDevice()
{
    if (m_notice)
        m_notice->setDeleteDevice(true);
}

void DBManager::setNotifier(DBNoticeUtil *notifier)
{
    // The pointer is borrowed and never deleted here. The notifier must outlive its use by this
    // manager, or be detached by passing nullptr.
    m_notice = notifier;
}

// ---- Groups ----------------------------------------------------------------

bool DBManager::addDevice(PTZDevice &device)
{
    const bool ok = m_deviceManager.addDevice(device, m_db);
    // The flag is raised only after success, so a failed insert announces nothing.
    if (ok)
        publishInsertDevice();
    return ok;
}

bool DBManager::addAdditionalData(PTZDevice &device)
{
    return m_deviceManager.addAdditionalData(device, m_db);
}

bool DBManager::addCalibrationData(PTZDevice &device)
{
    return m_deviceManager.addCalibrationData(device, m_db);
}

bool DBManager::updateDevice(PTZDevice &device)
{
    return m_deviceManager.updateDevice(device, m_db);
}

bool DBManager::storeGroup(PTZDevice &device, QList<CoverageData> &coverage,
                           DeviceManager::CalibrationRow calibration)
{
    // DeviceManager handles the group as one transaction, so a single insert flag stands for the
    // device and its coverage rows together.
    const bool ok = m_deviceManager.storeGroup(device, coverage, calibration, m_db);
    if (ok)
        publishInsertDevice();
    return ok;
}

bool DBManager::rewriteGroup(PTZDevice &device)
{
    return m_deviceManager.rewriteGroup(device, m_db);
}

bool DBManager::updateDevicePreset(PTZDevice &device, int did)
{
    return m_deviceManager.updateDevicePreset(device, m_db, did);
}

void DBManager::getDevice(QList<PTZDevice> &list, bool)
{
    // The unnamed bool has no effect; the list is filled the same way for either value.
    m_deviceManager.getDevice(list, m_db, 0);
}

bool DBManager::editDevice(PTZDevice &device, int did)
{
    return m_deviceManager.editDevice(device, m_db, did);
}

bool DBManager::editDeviceMicBrand(PTZDevice &device, int did)
{
    return m_deviceManager.editDeviceMicBrand(device, m_db, did);
}

bool DBManager::updateReplyDeviceInfo(PTZDevice &device, int did)
{
    return m_deviceManager.updateReplyDeviceInfo(device, m_db, did);
}

bool DBManager::updateDeviceLinkState(PTZDevice &device, int did)
{
    return m_deviceManager.updateDeviceLinkState(device, m_db, did);
}

bool DBManager::updateDeviceCameraIdCameraName(PTZDevice &device, int did)
{
    return m_deviceManager.updateDeviceCameraIdCameraName(device, m_db, did);
}

bool DBManager::updateDeviceCameraIp(PTZDevice &device, int did)
{
    return m_deviceManager.updateDeviceCameraIp(device, m_db, did);
}

bool DBManager::updateTime(PTZDevice &device, int did)
{
    return m_deviceManager.updateTime(device, m_db, did);
}

bool DBManager::updateHumanTracking(PTZDevice &device, int did)
{
    return m_deviceManager.updateHumanTracking(device, m_db, did);
}

bool DBManager::updateRemoteControl(PTZDevice &device, int did)
{
    return m_deviceManager.updateRemoteControl(device, m_db, did);
}

bool DBManager::updateAdditionalData(PTZDevice &device, int did)
{
    return m_deviceManager.updateAdditionalData(device, m_db, did);
}

bool DBManager::updateAutoFocusState(PTZDevice &device, int did)
{
    return m_deviceManager.updateSupportAutoFocus(device, m_db, did);
}

bool DBManager::updateSelectCoverage(PTZDevice &device, int did)
{
    return m_deviceManager.updateCoverage(device, m_db, did);
}

bool DBManager::updateModePage(PTZDevice &device, int did)
{
    return m_deviceManager.updateModePage(device, m_db, did);
}

bool DBManager::updatePidVid(PTZDevice &device, int did)
{
    return m_deviceManager.updatePidVid(device, m_db, did);
}

bool DBManager::updateMicAccount(PTZDevice &device, int did)
{
    return m_deviceManager.updateMicAccount(device, m_db, did);
}

bool DBManager::updateMicPort(PTZDevice &device, int did)
{
    return m_deviceManager.updateMicPort(device, m_db, did);
}

bool DBManager::updateCalibrationInfo(PTZDevice &device, int did)
{
    return m_deviceManager.updateCalibrationData(device, m_db, did);
}

bool DBManager::deleteCalibrationInfo(int did)
{
    return m_deviceManager.deleteCalibrationData(m_db, did);
}

bool DBManager::deleteDevice(unsigned int did)
{
    // The unsigned id goes on unchanged behind a fixed 0, which callers cannot choose.
    const bool ok = m_deviceManager.deleteDevice(0, did, m_db);
    if (ok)
        publishDeleteDevice();
    return ok;
}

bool DBManager::updateChannelPickup(PTZDevice &device, int did)
{
    return m_deviceManager.updateChannelPickup(device, m_db, did);
}

bool DBManager::updateTalkerPositionOnly(PTZDevice &device, int did)
{
    return m_deviceManager.updateTalkerPositionOnly(device, m_db, did);
}

bool DBManager::updateChannelIntensityThreshold(PTZDevice &device, int did)
{
    return m_deviceManager.updateChannelIntensityThreshold(device, m_db, did);
}

bool DBManager::updateChannelPickupMicModel(PTZDevice &device, int did)
{
    return m_deviceManager.updateChannelPickupMicModel(device, m_db, did);
}

// ---- Coverage rows and settings-package rows -------------------------------

bool DBManager::addCoverageData(CoverageData &data)
{
    return m_deviceManager.addCoverageData(data, m_db);
}

bool DBManager::updateCoverageData(CoverageData &data, int did, int coverageIdx)
{
    // Takes both a device id and a coverage index, unlike updateSelectCoverage, which works from a
    // PTZDevice.
    return m_deviceManager.updateCoverageData(data, m_db, 0, did, coverageIdx);
}

void DBManager::getCoverageData(QList<CoverageData> &list, int did)
{
    m_deviceManager.getCoverageData(list, m_db, 0, did);
}

bool DBManager::createTableExportIni()
{
    return m_deviceManager.createTableExportIni(m_db);
}

bool DBManager::addExportIniData(QString groupName, QString keyName, QString keyValue)
{
    return m_deviceManager.addExportIniData(m_db, groupName, keyName, keyValue);
}

bool DBManager::getExportIniData(QList<ExportIniData> &list)
{
    return m_deviceManager.getExportIniData(list, m_db);
}

bool DBManager::hasGroupTable()
{
    if (!m_db.isOpen())
        return false;
    const TablePresence present = TablePresence::read(m_db);
    // Every table a group is read from; each must also be readable to its
    // last row.
    const char *const needed[] = {DeviceSchema::kDeviceV2, DeviceSchema::kAdditionalData,
                                  DeviceSchema::kCalibrationData, DeviceSchema::kCoverageData};
    // Stops at the first table that is missing or unreadable. An empty table passes, because
    // count(*) still returns one row holding 0.
    for (const char *table : needed) {
        if (!present.has(table))
            return false;
        // A table name cannot be bound as a parameter, so it is placed in the text as a quoted
        // identifier; the names come from constants, not from input.
        QSqlQuery count(m_db);
        count.setForwardOnly(true);
        if (!count.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QString::fromLatin1(table)))
            || !count.next())
            return false;
    }
    return true;
}

int DBManager::getMaxDeviceId()
{
    return m_deviceManager.getMaxDeviceId(m_db);
}
