/*
 * Brings a database to the current table layout, one step after another, and answers a code:
 * negative for the step that stopped it, 0 for an existing V2 database, 1 for a newly created one,
 * or the result of V1Migration. run() reads the table list once into m_presence and m_v1, and the
 * steps decide by these instead of asking the database again. The supporting tables come first and
 * the group table last. No transaction is opened here, so tables made before a failure stay unless
 * the caller rolls back, and a later run skips them.
 */
#include "database/TableSetup.h"

#include "database/DeviceManager.h"
#include "database/DeviceSchema.h"
#include "database/HotkeySetup.h"
#include "foundation/ProfileTb.h"
#include "database/SetupReport.h"
#include "foundation/Util.h"
#include "database/V1Migration.h"

#include <QList>

namespace {

QString name(const char *table)
{
    return QLatin1String(table);
}

int flag(bool on)
{
    return on ? 1 : 0;
}

} // namespace

TableSetup::TableSetup(DeviceManager &manager, QSqlDatabase &db)
    : m_manager(manager)
    , m_db(db)
{
}

int TableSetup::run()
{
    // The snapshot must come first, as every later decision reads it. Tables created below are not
    // added to it, so has() keeps telling what the file held at the start.
    m_presence = TablePresence::read(m_db);
    m_v1 = m_presence.has(DeviceSchema::kDeviceV1);
    logPresence();

    int code = 0;
    // The drop runs only when both group tables exist, because && stops at the first false part.
    // Afterwards m_v1 is false and the run continues as for a V2 database.
    if (m_v1 && m_presence.has(DeviceSchema::kDeviceV2) && (code = dropV1BesideV2()) != 0)
        return code;
    if ((code = createIfMissing(m_presence.has(DeviceSchema::kAdditionalData), DeviceSchema::kAdditionalData,
                                &DeviceManager::createTableAdditionalData, -3)) != 0)
        return code;
    if ((code = createIfMissing(m_presence.has(DeviceSchema::kCalibrationData), DeviceSchema::kCalibrationData,
                                &DeviceManager::createCalibrationTable, -8)) != 0)
        return code;
    if ((code = dropExportIni()) != 0)
        return code;
    if ((code = createIfMissing(m_presence.has(DeviceSchema::kDeviceTb), DeviceSchema::kDeviceTb,
                                &DeviceManager::createTableDeviceTb, -10)) != 0)
        return code;
    if ((code = setUpProfiles()) != 0)
        return code;
    // Shares the code -10 with deviceTb above, so only the step text in the log tells the two
    // failures apart.
    if ((code = createIfMissing(m_presence.has(DeviceSchema::kManualSourceTb), DeviceSchema::kManualSourceTb,
                                &DeviceManager::createTableManualSourceTb, -10)) != 0)
        return code;
    if ((code = setUpCoverage()) != 0)
        return code;
    if ((code = setUpHotkeys()) != 0)
        return code;
    if ((code = createIfMissing(m_presence.has(DeviceSchema::kLiveModeSourceTb), DeviceSchema::kLiveModeSourceTb,
                                &DeviceManager::createTableLiveModeSourceTb, -16)) != 0)
        return code;

    // With both tables handled at the top, three cases remain: V2 alone is upgraded in place,
    // neither means a new database, and V1 alone is migrated.
    const bool v2 = m_presence.has(DeviceSchema::kDeviceV2);
    if (v2 && !m_v1) {
        SetupReport::info(QStringLiteral("creatDeviceTable .. v2 user .. no need to upgrade db"));
        m_manager.upgradeDatabaseV2(m_db);
        return 0;
    }
    if (!v2 && !m_v1) {
        SetupReport::info(QStringLiteral("creatDeviceTable .. new user .. prepare create db .. "));
        if (!m_manager.createDatabaseV2(m_db))
            return createFailed(DeviceSchema::kDeviceV2, -4);
        // Tells the caller that the group table was newly created, as opposed to 0 for one that
        // was already there.
        return 1;
    }
    SetupReport::info(QStringLiteral("creatDeviceTable .. v1 user .. prepare upgrade db .. "));
    return V1Migration(m_manager, m_db).run();
}

void TableSetup::logPresence() const
{
    // Each arg() fills the lowest marker still open, so the values must stay in the order of %1 to
    // %11. Qt reads two-digit markers whole, so %10 is not taken for %1 followed by a zero.
    SetupReport::info(
        QStringLiteral("creatDeviceTable .. isDbV1Exist=%1, isDbV2Exist=%2, isTableAdditionalExist=%3, "
                       "isCalibrationExist=%4, isTableExportIniExist=%5, isTableDeviceTbExist=%6, "
                       "isTableProfileTbExist=%7, isTableManualSourceTbExist=%8, isTableCoverageExist=%9, "
                       "isTableHotkeyTbExist=%10, isTableLiveModeSourceTbExist=%11")
            .arg(flag(m_v1))
            .arg(flag(m_presence.has(DeviceSchema::kDeviceV2)))
            .arg(flag(m_presence.has(DeviceSchema::kAdditionalData)))
            .arg(flag(m_presence.has(DeviceSchema::kCalibrationData)))
            .arg(flag(m_presence.has(DeviceSchema::kExportIni)))
            .arg(flag(m_presence.has(DeviceSchema::kDeviceTb)))
            .arg(flag(m_presence.has(DeviceSchema::kProfileTb)))
            .arg(flag(m_presence.has(DeviceSchema::kManualSourceTb)))
            .arg(flag(m_presence.has(DeviceSchema::kCoverageData)))
            .arg(flag(m_presence.has(DeviceSchema::kHotkeyTb)))
            .arg(flag(m_presence.has(DeviceSchema::kLiveModeSourceTb))));
}

// The create methods answer only true or false, so the cause is found by replaying the statement
// from DeviceSchema in a savepoint that is rolled back. This explains the failure only while both
// produce the same statement.
int TableSetup::createFailed(const char *table, int code)
{
    return SetupReport::stop(code, QStringLiteral("creating table %1").arg(name(table)),
                             SetupReport::replayError(m_db, DeviceSchema::createStatement(name(table))));
}

// The create method is passed as a member pointer so that all simple tables share one path. With
// present true nothing is called and the answer is 0; with present false and a failing create, the
// answer is failureCode, such as -3 for additionalData.
int TableSetup::createIfMissing(bool present, const char *table,
                                bool (DeviceManager::*create)(QSqlDatabase &), int failureCode)
{
    if (present)
        return 0;
    if (!(m_manager.*create)(m_db))
        return createFailed(table, failureCode);
    SetupReport::info(QStringLiteral("creatDeviceTable .. created table %1").arg(name(table)));
    return 0;
}

// Runs the statement directly and not through DeviceManager, so the SQL error is at hand without a
// replay.
int TableSetup::dropV1BesideV2()
{
    QString sqlError;
    if (!SetupReport::run(m_db, QStringLiteral("DROP TABLE ") + name(DeviceSchema::kDeviceV1), &sqlError)) {
        SetupReport::info(QStringLiteral("creatDeviceTable .. delete .. %1 .. failed .. with both tables exists")
                              .arg(name(DeviceSchema::kDeviceV1)));
        return SetupReport::stop(-9, QStringLiteral("dropping table %1 beside %2")
                                         .arg(name(DeviceSchema::kDeviceV1), name(DeviceSchema::kDeviceV2)),
                                 sqlError);
    }
    SetupReport::info(QStringLiteral("creatDeviceTable .. delete table %1 successfully .. with both tables exists")
                          .arg(name(DeviceSchema::kDeviceV1)));
    // The old snapshot still lists the dropped table. Without reading again, m_v1 would stay true
    // and run() would end in the V1 migration.
    m_presence = TablePresence::read(m_db);
    m_v1 = m_presence.has(DeviceSchema::kDeviceV1);
    return 0;
}

int TableSetup::dropExportIni()
{
    if (!m_presence.has(DeviceSchema::kExportIni))
        return 0;
    if (!m_manager.deleteTableExportIni(m_db))
        return SetupReport::stop(-7, QStringLiteral("dropping table %1").arg(name(DeviceSchema::kExportIni)),
                                 SetupReport::replayError(m_db, QStringLiteral("DROP TABLE ")
                                                                    + name(DeviceSchema::kExportIni)));
    SetupReport::info(QStringLiteral("creatDeviceTable .. deleted table %1").arg(name(DeviceSchema::kExportIni)));
    return 0;
}

// Makes sure there is at least a first profile to work with. A table created here gets a seed
// marked as current, while an existing but empty table gets one with isCurrent 0. Tables that
// already hold profiles are left as they are.
int TableSetup::setUpProfiles()
{
    if (!m_presence.has(DeviceSchema::kProfileTb)) {
        const int code = createIfMissing(false, DeviceSchema::kProfileTb,
                                         &DeviceManager::createTableProfileTb, -11);
        if (code != 0)
            return code;
        addProfileSeed(1);
        return 0;
    }
    QList<ProfileTb> profiles;
    m_manager.getProfileTb(profiles, m_db);
    if (profiles.isEmpty())
        addProfileSeed(0);
    return 0;
}

void TableSetup::addProfileSeed(int isCurrent)
{
    // Order 1 cannot clash with the UNIQUE rule on profileOrder, because the seed is added only to
    // an empty table. The mode is 0 when auto mode is available and 1 otherwise.
    ProfileTb seed;
    seed.profileOrder = 1;
    seed.mode = Util::isAutoModeAvailable() ? 0 : 1;
    seed.isCurrent = isCurrent;
    m_manager.addProfileTb(seed, m_db);
}

int TableSetup::setUpCoverage()
{
    const QString table = name(DeviceSchema::kCoverageData);
    // SQLite resolves column names when it prepares a statement, so this query fails for a missing
    // did column even if the table has no rows. A success keeps the table and its data.
    if (m_presence.has(DeviceSchema::kCoverageData)) {
        // An early coverage table had no did column; it cannot be kept.
        if (SetupReport::run(m_db, QStringLiteral("SELECT did FROM ") + table))
            return 0;
        SetupReport::run(m_db, QStringLiteral("DROP TABLE ") + table);
    }
    if (!m_manager.createTableCoverageData(m_db))
        return createFailed(DeviceSchema::kCoverageData, -13);
    SetupReport::info(QStringLiteral("createTableCoverageData .. created table %1").arg(table));
    return 0;
}

int TableSetup::setUpHotkeys()
{
    HotkeySetup hotkeys(m_manager, m_db);
    if (m_presence.has(DeviceSchema::kHotkeyTb)) {
        // renumber() reports nothing back, so an existing hotkey table cannot stop the set-up.
        hotkeys.renumber();
        return 0;
    }
    if (!m_manager.createTableHotkeyTb(m_db))
        return createFailed(DeviceSchema::kHotkeyTb, -15);
    SetupReport::info(QStringLiteral("createTableHotkeyTb .. created table %1").arg(name(DeviceSchema::kHotkeyTb)));
    // Must follow the create, and runs only for a new table, where the automatic ids start at 1.
    hotkeys.seed();
    return 0;
}
