/*
 * Upgrades a V2 database in three passes: missing columns, then missing remarks rows, then missing
 * coverage rows. Each pass looks before it adds, so a repeated run leaves alone what is already
 * there. The two row passes first collect the keys of all groups from DeviceV2 and then check and
 * fill them one at a time. No pass reports an error, and a failure in one does not keep the next
 * from running.
 */
#include "database/V2Upgrade.h"

#include "database/CoverageSeed.h"
#include "database/DeviceManager.h"
#include "database/DeviceSchema.h"
#include "foundation/PTZDevice.h"
#include "database/SqlValue.h"

#include <QList>
#include <QPair>
#include <QSqlQuery>

const QVector<V2Upgrade::AddedColumn> &V2Upgrade::addedColumns()
{
    // The order of the entries within a table fixes the order of the appended columns, so a new
    // entry belongs after the existing ones of its table. The declaration also decides what old
    // rows show: with "INTEGER DEFAULT 5000" an existing group reads 5000 for
    // multipleSpeakerTriggerTime, while deviceTbCamDid has no default and reads NULL.
    static const QVector<AddedColumn> columns = {
        {DeviceSchema::kDeviceV2, "supportAutoFocus", "TEXT"},
        {DeviceSchema::kDeviceV2, "selectCoverage", "TEXT"},
        {DeviceSchema::kDeviceV2, "remoteControl", "TEXT"},
        {DeviceSchema::kDeviceV2, "modePage", "TEXT"},
        {DeviceSchema::kDeviceV2, "productId", "TEXT"},
        {DeviceSchema::kDeviceV2, "venderId", "TEXT"},
        {DeviceSchema::kDeviceV2, "micUsername", "TEXT"},
        {DeviceSchema::kDeviceV2, "micPassword", "TEXT"},
        {DeviceSchema::kDeviceV2, "profileId", "INTEGER"},
        {DeviceSchema::kDeviceV2, "deviceTbCamDid", "INTEGER"},
        {DeviceSchema::kDeviceV2, "deviceTbMicDid", "INTEGER"},
        {DeviceSchema::kDeviceTb, "operateType", "INTEGER"},
        {DeviceSchema::kDeviceTb, "enableTracking", "INTEGER"},
        {DeviceSchema::kDeviceTb, "humanTrackingMaxMode", "INTEGER DEFAULT 0"},
        {DeviceSchema::kDeviceTb, "rtspUrl", "TEXT DEFAULT ''"},
        {DeviceSchema::kDeviceTb, "streamingType", "INTEGER DEFAULT -1"},
        {DeviceSchema::kProfileTb, "pauseVoiceTracking", "INTEGER DEFAULT 0"},
        {DeviceSchema::kProfileTb, "priorityDeviceId", "INTEGER DEFAULT -1"},
        {DeviceSchema::kProfileTb, "pinDeviceId", "INTEGER DEFAULT -1"},
        {DeviceSchema::kProfileTb, "layoutCustomData", "TEXT DEFAULT ''"},
        {DeviceSchema::kProfileTb, "mode2", "INTEGER DEFAULT 0"},
        {DeviceSchema::kProfileTb, "layoutAuto2", "INTEGER DEFAULT 1"},
        {DeviceSchema::kProfileTb, "layoutManual2", "INTEGER DEFAULT 1"},
        {DeviceSchema::kProfileTb, "currentGroup2", "INTEGER DEFAULT 0"},
        {DeviceSchema::kProfileTb, "pauseVoiceTracking2", "INTEGER DEFAULT 0"},
        {DeviceSchema::kProfileTb, "priorityDeviceId2", "INTEGER DEFAULT -1"},
        {DeviceSchema::kProfileTb, "layoutCustomData2", "TEXT DEFAULT ''"},
        {DeviceSchema::kProfileTb, "currentOutput", "INTEGER DEFAULT 1"},
        {DeviceSchema::kProfileTb, "outputSetting", "INTEGER DEFAULT 3"},
        {DeviceSchema::kProfileTb, "audioSetting1", "TEXT DEFAULT ''"},
        {DeviceSchema::kProfileTb, "audioSetting2", "TEXT DEFAULT ''"},
        {DeviceSchema::kProfileTb, "layoutAutoAdvancedData1", "TEXT DEFAULT ''"},
        {DeviceSchema::kProfileTb, "layoutAutoAdvancedData2", "TEXT DEFAULT ''"},
        {DeviceSchema::kProfileTb, "layoutManualAdvancedData1", "TEXT DEFAULT ''"},
        {DeviceSchema::kProfileTb, "layoutManualAdvancedData2", "TEXT DEFAULT ''"},
        {DeviceSchema::kDeviceV2, "channelPickup", "INTEGER DEFAULT 0"},
        {DeviceSchema::kDeviceV2, "multipleSpeaker", "INTEGER DEFAULT 0"},
        {DeviceSchema::kDeviceV2, "multipleSpeakerTriggerTime", "INTEGER DEFAULT 5000"},
        {DeviceSchema::kDeviceV2, "multipleSpeakerQuitTime", "INTEGER DEFAULT 5000"},
        {DeviceSchema::kDeviceV2, "channelPickupMicModel", "TEXT DEFAULT ''"},
        {DeviceSchema::kDeviceV2, "intensityThreshold", "INTEGER DEFAULT 80"},
        {DeviceSchema::kDeviceV2, "farEndSpeakerTriggerTime", "INTEGER DEFAULT 0"},
        {DeviceSchema::kDeviceV2, "outputId", "INTEGER DEFAULT 1"},
        {DeviceSchema::kDeviceV2, "deviceTbCamDid2", "INTEGER DEFAULT 0"},
        {DeviceSchema::kDeviceV2, "prioritization", "INTEGER DEFAULT 0"},
        {DeviceSchema::kDeviceV2, "talkerPositionOnly", "INTEGER DEFAULT 0"},
        {DeviceSchema::kManualSourceTb, "preset", "INTEGER DEFAULT -1"},
        {DeviceSchema::kManualSourceTb, "humanTracking", "INTEGER DEFAULT 0"},
        {DeviceSchema::kManualSourceTb, "camView", "INTEGER DEFAULT 0"},
        {DeviceSchema::kManualSourceTb, "outputId", "INTEGER DEFAULT 1"},
        {DeviceSchema::kLiveModeSourceTb, "camView", "INTEGER DEFAULT 0"},
        {DeviceSchema::kLiveModeSourceTb, "outputId", "INTEGER DEFAULT 1"},
    };
    return columns;
}

V2Upgrade::V2Upgrade(DeviceManager &manager, QSqlDatabase &db)
    : m_manager(manager)
    , m_db(db)
{
}

void V2Upgrade::run()
{
    // Must come first: addMissingCoverageRows() selects profileId from DeviceV2, which is one of
    // the columns added here. Without it that query fails in an old file and no coverage row is
    // added.
    addMissingColumns();
    addMissingRemarksRows();
    addMissingCoverageRows();
}

void V2Upgrade::addColumnIfMissing(QSqlDatabase &db, const QString &table,
                                   const QString &column, const QString &declaration)
{
    {
        QSqlQuery probe(db);
        probe.setForwardOnly(true);
        // SQLite rejects a statement that names an unknown column, so success alone proves the
        // column exists, even in an empty table. No row is fetched. The names go into the SQL text
        // as they are, because identifiers cannot be bound as parameters.
        const bool present = probe.exec(QStringLiteral("SELECT ") + column
                                        + QStringLiteral(" FROM ") + table);
        // Ends the probe before the table is altered, so no read of it is still open.
        probe.finish();
        if (present)
            return;
    }
    QSqlQuery alter(db);
    // The result is not looked at. When the table itself is missing, the probe fails and so does
    // this statement, and nothing changes.
    alter.exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + column
               + QLatin1Char(' ') + declaration);
    alter.finish();
}

void V2Upgrade::addMissingColumns()
{
    // Each column is tried on its own, so one that cannot be added does not hold back those after
    // it.
    for (const AddedColumn &added : addedColumns())
        addColumnIfMissing(m_db, QLatin1String(added.table), QLatin1String(added.column),
                           QLatin1String(added.declaration));
}

void V2Upgrade::addMissingRemarksRows()
{
    // The group numbers are gathered first, so the read of DeviceV2 is over before the loop starts
    // to write.
    QList<quint32> groups;
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        // If the query fails the list stays empty, and the loop below has nothing to do.
        if (query.exec(QStringLiteral("SELECT did FROM ") + QLatin1String(DeviceSchema::kDeviceV2))) {
            while (query.next())
                groups.append(SqlValue::uint32(query.value(0)));
        }
        query.finish();
    }
    for (quint32 did : groups) {
        bool hasRow = false;
        {
            QSqlQuery query(m_db);
            query.setForwardOnly(true);
            // The query must run and also return a row. A failed query therefore counts as "no
            // row", and the insert is attempted.
            hasRow = query.exec(QStringLiteral("SELECT aid FROM ")
                                + QLatin1String(DeviceSchema::kAdditionalData)
                                + QStringLiteral(" WHERE aid=%1").arg(did))
                     && query.next();
            query.finish();
        }
        if (hasRow)
            continue;
        // A fresh record for each group, so the row holds only the defaults of PTZDevice and the
        // aid that links it to the group.
        PTZDevice blank;
        blank.aid = did;
        m_manager.addAdditionalData(blank, m_db);
    }
}

void V2Upgrade::addMissingCoverageRows()
{
    // Coverage rows belong to a profile and a group together, so both numbers are kept for the
    // check and for the insert.
    QList<QPair<qint32, quint32>> pairs;
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("SELECT profileId, did FROM ")
                       + QLatin1String(DeviceSchema::kDeviceV2))) {
            while (query.next())
                pairs.append({SqlValue::int32(query.value(0)), SqlValue::uint32(query.value(1))});
        }
        query.finish();
    }
    for (const auto &pair : pairs) {
        bool hasRows = false;
        {
            QSqlQuery query(m_db);
            query.setForwardOnly(true);
            // One matching row is enough to count as present. A group with, say, three coverage
            // rows is left as it is; the nine are added only where the pair has none.
            hasRows = query.exec(QStringLiteral("SELECT cvid FROM ")
                                 + QLatin1String(DeviceSchema::kCoverageData)
                                 + QStringLiteral(" WHERE profileId=%1 and did=%2")
                                       .arg(pair.first)
                                       .arg(pair.second))
                      && query.next();
            query.finish();
        }
        if (hasRows)
            continue;
        // The result is not checked, so the loop goes on to the remaining groups after a failure.
        CoverageSeed::addNine(m_manager, m_db, pair.first, pair.second, false);
    }
}
