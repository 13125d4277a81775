/*
 * Gives the hotkey table its fixed leading rows, through DeviceManager calls on the connection
 * passed in. A newly created table goes through seed(), an existing one through renumber(), which
 * moves rows in two passes so that no number is in use twice. Both references must outlive the
 * object.
 */
#include "database/HotkeySetup.h"

#include "database/DeviceManager.h"
#include "foundation/HotkeyTb.h"
#include "database/SqlValue.h"

#include <QList>

const QString HotkeySetup::kAutoModePause = QStringLiteral("Auto Mode - Pause");
const QString HotkeySetup::kAutoModeResume = QStringLiteral("Auto Mode - Resume");

namespace {

constexpr int kPauseId = 1;
constexpr int kResumeId = 2;
constexpr int kFirstProfileId = 3;
// Moves every old row out of the way of the fixed numbers first.
constexpr int kParkingOffset = 1000;
// Old rows that are no Auto Mode row move up behind the two fixed ones.
constexpr int kOtherRowOffset = 2;

} // namespace

QString HotkeySetup::profileHotkeyName(int profile)
{
    return QStringLiteral("Profile ") + QString::number(profile);
}

HotkeySetup::HotkeySetup(DeviceManager &manager, QSqlDatabase &db)
    : m_manager(manager)
    , m_db(db)
{
}

void HotkeySetup::seed()
{
    // The order matters: in a new table the automatic ids come out as 1, 2 and 3, matching the
    // fixed numbers.
    for (const QString &name : {kAutoModePause, kAutoModeResume, profileHotkeyName(1)}) {
        HotkeyTb row;
        row.hotkeyName = name;
        row.hotkeyContent = SqlValue::emptyText();
        m_manager.addHotkeyTb(row, m_db);
    }
}

void HotkeySetup::renumber()
{
    QList<HotkeyTb> rows;
    m_manager.getHotkeyTb(rows, m_db);
    if (rows.size() > 2)
        return;

    // Rows are parked first because hkid is a primary key. With Resume at 1 and Pause at 2, moving
    // Pause straight to 1 would collide; parked at 1001 and 1002, both targets are free.
    for (const HotkeyTb &old : rows) {
        HotkeyTb moved;
        moved.hkid = old.hkid + kParkingOffset;
        m_manager.updateHokeyTbId(moved, m_db, old.hotkeyName);
    }

    bool firstIdTaken = false;
    for (const HotkeyTb &old : rows) {
        HotkeyTb placed;
        if (old.hotkeyName == kAutoModePause) {
            placed.hkid = kPauseId;
        } else if (old.hotkeyName == kAutoModeResume) {
            placed.hkid = kResumeId;
        } else {
            // Counts from the number read before parking, so old row 1 lands on 3 and old row 2 on
            // 4.
            placed.hkid = old.hkid + kOtherRowOffset;
            if (old.hkid == 1)
                firstIdTaken = true;
        }
        m_manager.updateHokeyTbId(placed, m_db, old.hotkeyName);
    }

    // Number 3 is still free unless an old row 1 moved there. The new row first gets an automatic
    // id and is then set to 3.
    if (!firstIdTaken) {
        HotkeyTb profile;
        profile.hotkeyName = profileHotkeyName(1);
        profile.hotkeyContent = SqlValue::emptyText();
        m_manager.addHotkeyTb(profile, m_db);
        profile.hkid = kFirstProfileId;
        m_manager.updateHokeyTbId(profile, m_db, profile.hotkeyName);
    }
}
