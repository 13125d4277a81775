/*
 * Inserts the blank coverage rows of one profile and group through DeviceManager, one call per
 * index, and notes in `all` whether an insert failed.
 */
#include "database/CoverageSeed.h"

#include "foundation/CoverageData.h"
#include "database/DeviceManager.h"

bool CoverageSeed::addNine(DeviceManager &manager, QSqlDatabase &db, int profileId, quint32 did,
                           bool stopAtFailure)
{
    bool all = true;
    for (int idx = kFirstIdx; idx <= kLastIdx; ++idx) {
        CoverageData row;
        row.profileId = profileId;
        row.did = did;
        row.coverageIdx = idx;
        row.left = 0;
        row.right = 0;
        row.top = 0;
        row.bottom = 0;
        if (!manager.addCoverageData(row, db)) {
            all = false;
            // Rows added before the failure are not taken back here; undoing them is up to the
            // caller.
            if (stopAtFailure)
                return false;
        }
    }
    return all;
}
