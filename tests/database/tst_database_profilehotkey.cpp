// profileTb and hotkeyTb rows.
#include "TableFixture.h"

#include <QtTest>

#include <memory>

namespace {

// The columns of profileTb in table order with a distinct value each.
struct ProfileCell
{
    // Points at a string literal, which lives as long as the program, so cells can be copied
    // freely and the name can serve as a QVERIFY2 message.
    const char *column;
    QVariant value;
};

// Integers are 40 plus the position of the column: pid is first and holds 41, currentOutput is
// twentieth and holds 60. Text columns use up a position without showing its number, hence the gap
// at 46. The quote, comma and non-ASCII character in profileName would expose a value pasted into
// the SQL text. verifyDistinctProfile and distinctProfile repeat these values, so change all three
// together.
QList<ProfileCell> distinctProfileRow()
{
    return {
        {"pid", 41},
        {"profileOrder", 42},
        {"mode", 43},
        {"layoutAuto", 44},
        {"layoutManual", 45},
        {"profileName", QStringLiteral("Stage 'A', \u6f22")},
        {"isCurrent", 47},
        {"currentGroup", 48},
        {"pauseVoiceTracking", 49},
        {"priorityDeviceId", 50},
        {"pinDeviceId", 51},
        {"layoutCustomData", QStringLiteral("custom-1")},
        {"mode2", 53},
        {"layoutAuto2", 54},
        {"layoutManual2", 55},
        {"currentGroup2", 56},
        {"pauseVoiceTracking2", 57},
        {"priorityDeviceId2", 58},
        {"layoutCustomData2", QStringLiteral("custom-2")},
        {"currentOutput", 60},
        {"outputSetting", 61},
        {"audioSetting1", QStringLiteral("audio-1")},
        {"audioSetting2", QStringLiteral("audio-2")},
        {"layoutAutoAdvancedData1", QStringLiteral("auto-adv-1")},
        {"layoutAutoAdvancedData2", QStringLiteral("auto-adv-2")},
        {"layoutManualAdvancedData1", QStringLiteral("manual-adv-1")},
        {"layoutManualAdvancedData2", QStringLiteral("manual-adv-2")},
    };
}

// Checks each member against the value of its own column.
void verifyDistinctProfile(const ProfileTb &p)
{
    // pid can be 41 here because the row is inserted by hand with an explicit key. The first
    // mismatch returns from this helper and marks the running test as failed.
    QCOMPARE(p.pid, 41);
    QCOMPARE(p.profileOrder, 42);
    QCOMPARE(p.mode, 43);
    QCOMPARE(p.layoutAuto, 44);
    QCOMPARE(p.layoutManual, 45);
    QCOMPARE(p.profileName, QStringLiteral("Stage 'A', \u6f22"));
    QCOMPARE(p.isCurrent, 47);
    QCOMPARE(p.currentGroup, 48);
    QCOMPARE(p.pauseVoiceTracking, 49);
    QCOMPARE(p.priorityDeviceId, 50);
    QCOMPARE(p.pinDeviceId, 51);
    QCOMPARE(p.layoutCustomData, QStringLiteral("custom-1"));
    QCOMPARE(p.mode2, 53);
    QCOMPARE(p.layoutAuto2, 54);
    QCOMPARE(p.layoutManual2, 55);
    QCOMPARE(p.currentGroup2, 56);
    QCOMPARE(p.pauseVoiceTracking2, 57);
    QCOMPARE(p.priorityDeviceId2, 58);
    QCOMPARE(p.layoutCustomData2, QStringLiteral("custom-2"));
    QCOMPARE(p.currentOutput, 60);
    QCOMPARE(p.outputSetting, 61);
    QCOMPARE(p.audioSetting1, QStringLiteral("audio-1"));
    QCOMPARE(p.audioSetting2, QStringLiteral("audio-2"));
    QCOMPARE(p.layoutAutoAdvancedData1, QStringLiteral("auto-adv-1"));
    QCOMPARE(p.layoutAutoAdvancedData2, QStringLiteral("auto-adv-2"));
    QCOMPARE(p.layoutManualAdvancedData1, QStringLiteral("manual-adv-1"));
    QCOMPARE(p.layoutManualAdvancedData2, QStringLiteral("manual-adv-2"));
}

// The record counterpart of distinctProfileRow. Members are assigned by name, so the order in
// which the struct declares them plays no part.
ProfileTb distinctProfile()
{
    ProfileTb p;
    p.pid = 41;
    p.profileOrder = 42;
    p.mode = 43;
    p.layoutAuto = 44;
    p.layoutManual = 45;
    p.profileName = QStringLiteral("Stage 'A', \u6f22");
    p.isCurrent = 47;
    p.currentGroup = 48;
    p.pauseVoiceTracking = 49;
    p.priorityDeviceId = 50;
    p.pinDeviceId = 51;
    p.layoutCustomData = QStringLiteral("custom-1");
    p.mode2 = 53;
    p.layoutAuto2 = 54;
    p.layoutManual2 = 55;
    p.currentGroup2 = 56;
    p.pauseVoiceTracking2 = 57;
    p.priorityDeviceId2 = 58;
    p.layoutCustomData2 = QStringLiteral("custom-2");
    p.currentOutput = 60;
    p.outputSetting = 61;
    p.audioSetting1 = QStringLiteral("audio-1");
    p.audioSetting2 = QStringLiteral("audio-2");
    p.layoutAutoAdvancedData1 = QStringLiteral("auto-adv-1");
    p.layoutAutoAdvancedData2 = QStringLiteral("auto-adv-2");
    p.layoutManualAdvancedData1 = QStringLiteral("manual-adv-1");
    p.layoutManualAdvancedData2 = QStringLiteral("manual-adv-2");
    return p;
}

// The id defaults to 0, for the tests in which the id in the record does not matter.
HotkeyTb hotkey(const QString &name, const QString &content, int id = 0)
{
    HotkeyTb h;
    h.hkid = id;
    h.hotkeyName = name;
    h.hotkeyContent = content;
    return h;
}

} // namespace

// Each test works on its own database through fx and checks the manager's calls against raw SQL,
// so a reader and a writer that share the same mix-up cannot hide it from each other.
class ProfileHotkeyTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TableFixture> fx;

    // Starts from an empty list on each call. A failed read leaves its list as it was and would
    // look like an empty table here, so callers check the size before they index.
    QList<HotkeyTb> hotkeys()
    {
        QList<HotkeyTb> list;
        fx->manager().getHotkeyTb(list, fx->db());
        return list;
    }

private slots:
    void init()
    {
        fx.reset(new TableFixture);
        QVERIFY(fx->open());
    }
    void cleanup() { fx.reset(); }

    void defaults()
    {
        const ProfileTb p;
        QCOMPARE(p.pid, 0);
        QCOMPARE(p.profileOrder, 0);
        QCOMPARE(p.isCurrent, 0);
        // isNull and isEmpty are checked separately because a null QString counts as empty too.
        // The difference matters when writing: a null text is bound as SQL NULL.
        QVERIFY(!p.profileName.isNull() && p.profileName.isEmpty());
        QCOMPARE(p.mode, 0);
        QCOMPARE(p.layoutAuto, 1);
        QCOMPARE(p.layoutManual, 1);
        // The device ids default to -1 and not 0, unlike most of the integers checked here.
        QCOMPARE(p.priorityDeviceId, -1);
        QCOMPARE(p.pinDeviceId, -1);
        QCOMPARE(p.layoutAuto2, 1);
        QCOMPARE(p.layoutManual2, 1);
        QCOMPARE(p.priorityDeviceId2, -1);
        QCOMPARE(p.currentOutput, 1);
        QCOMPARE(p.outputSetting, 3);
        QVERIFY(!p.audioSetting2.isNull() && p.audioSetting2.isEmpty());
        const HotkeyTb h;
        QCOMPARE(h.hkid, 0);
        QVERIFY(!h.hotkeyName.isNull() && h.hotkeyContent.isEmpty());
    }

    // Each column lands in its own member, although the record declares them
    // in another order.
    void profileRowReadsIntoTheRightMembers()
    {
        // The column list and the placeholders grow in the same loop, so they have equal length
        // and the nth mark belongs to the nth column.
        QStringList columns;
        QStringList marks;
        for (const ProfileCell &cell : distinctProfileRow()) {
            columns << QLatin1String(cell.column);
            marks << QStringLiteral("?");
        }
        QSqlQuery insert(fx->db());
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO profileTb (%1) VALUES (%2)")
                                   .arg(columns.join(QLatin1String(", ")), marks.join(QLatin1String(", ")))));
        // The list is built anew but in the same order, so each positional bind meets the column
        // named at that position above.
        for (const ProfileCell &cell : distinctProfileRow())
            insert.addBindValue(cell.value);
        QVERIFY(insert.exec());

        QList<ProfileTb> list;
        fx->manager().getProfileTb(list, fx->db());
        // Guards the access below: at(0) on an empty QList would assert instead of giving a
        // readable test failure.
        QCOMPARE(list.size(), 1);
        verifyDistinctProfile(list.at(0));
    }

    // And the writers put every member into its own column.
    void profileRecordWritesTheRightColumns()
    {
        ProfileTb profile = distinctProfile();
        QVERIFY(fx->manager().addProfileTb(profile, fx->db()));
        // The record keeps its own 41 although the new row gets key 1, so callers cannot learn the
        // new key from pid after an add.
        QCOMPARE(profile.pid, 41);
        // Reads one column at a time with plain SQL, so the manager's own reader is not involved.
        // A failure inside the lambda ends the lambda only, not the test that calls it.
        const auto check = [this](int pid) {
            for (const ProfileCell &cell : distinctProfileRow()) {
                // pid is left out because the table assigns the key: the record says 41, the row
                // has 1.
                if (QLatin1String(cell.column) == QLatin1String("pid"))
                    continue;
                // A column name cannot be a bound parameter, so it is put into the statement text.
                // The names come from the fixed list above.
                const QVariant stored =
                    fx->scalar(QStringLiteral("SELECT %1 FROM profileTb WHERE pid = %2").arg(QLatin1String(cell.column)).arg(pid));
                // Compared as text because the driver may return another integer type than the int
                // in the cell; 43 matches \"43\" either way.
                QVERIFY2(stored.toString() == cell.value.toString(), cell.column);
            }
        };
        check(1);

        // updateProfileTb rewrites the row of its key argument only.
        ProfileTb other;
        // Must differ from the 42 of the first row, since an add with a taken profileOrder is
        // refused.
        other.profileOrder = 2;
        QVERIFY(fx->manager().addProfileTb(other, fx->db()));
        ProfileTb replacement = distinctProfile();
        // Keeps the orders of the two rows apart, 42 and 3, and gives the second row a value that
        // tells it from the first.
        replacement.profileOrder = 3;
        replacement.pid = 1;
        // The record says pid 1 but the key argument says 2. Were the record's pid used, row 1
        // would end up with profileOrder 3 and the check that follows would fail.
        QVERIFY(fx->manager().updateProfileTb(replacement, fx->db(), 2));
        check(1);
        QCOMPARE(fx->scalar(QStringLiteral("SELECT profileOrder FROM profileTb WHERE pid = 2")).toInt(), 3);
        QCOMPARE(fx->scalar(QStringLiteral("SELECT audioSetting2 FROM profileTb WHERE pid = 2")).toString(),
                 QStringLiteral("audio-2"));
        // A key without a row: runs, changes nothing.
        const auto before = fx->rows(QStringLiteral("profileTb"));
        // Success here means that the statement ran, not that a row was changed. A caller that
        // needs to know whether the key exists has to look it up.
        QVERIFY(fx->manager().updateProfileTb(replacement, fx->db(), 99));
        QCOMPARE(fx->rows(QStringLiteral("profileTb")), before);
    }

    void addProfileTbRefusesATakenOrder()
    {
        ProfileTb first;
        first.profileOrder = 1;
        QVERIFY(fx->manager().addProfileTb(first, fx->db()));
        ProfileTb second;
        second.profileOrder = 1;
        // The names differ, so the shared profileOrder is what the two records collide on.
        second.profileName = QStringLiteral("second");
        QVERIFY(!fx->manager().addProfileTb(second, fx->db()));
        QCOMPARE(fx->rows(QStringLiteral("profileTb")).size(), 1);

        ProfileTb third;
        third.profileOrder = 2;
        // A key in the record is ignored by the add: the row read back below has pid 2, not 17. It
        // also shows that the refused add before it used up no key.
        third.pid = 17;
        QVERIFY(fx->manager().addProfileTb(third, fx->db()));
        QCOMPARE(third.pid, 17);
        QList<ProfileTb> list;
        fx->manager().getProfileTb(list, fx->db());
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(1).pid, 2);
        QCOMPARE(list.at(1).profileOrder, 2);
    }

    // Separates two cases: a column explicitly set to NULL reads as 0 or as non-null empty text,
    // while a column left out of the INSERT gets the default of the table.
    void profileNullsReadAsZeroAndEmpty()
    {
        QVERIFY(fx->exec(QStringLiteral(
            "INSERT INTO profileTb (profileOrder, mode, layoutAuto, layoutManual, profileName, isCurrent, "
            "layoutAuto2, priorityDeviceId, currentOutput, outputSetting, audioSetting1, layoutCustomData2) "
            "VALUES (1, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)")));
        QList<ProfileTb> list;
        fx->manager().getProfileTb(list, fx->db());
        QCOMPARE(list.size(), 1);
        const ProfileTb &p = list.at(0);
        QVERIFY(!p.profileName.isNull() && p.profileName.isEmpty());
        QVERIFY(!p.audioSetting1.isNull() && p.audioSetting1.isEmpty());
        QVERIFY(!p.layoutCustomData2.isNull());
        // A stored NULL does not fall back to the defaults of the record: layoutAuto2 reads 0
        // where a fresh ProfileTb has 1, and priorityDeviceId reads 0 where it has -1.
        QCOMPARE(p.layoutAuto2, 0);
        QCOMPARE(p.priorityDeviceId, 0);
        QCOMPARE(p.currentOutput, 0);
        QCOMPARE(p.outputSetting, 0);
        // Defaults of the table for the columns not named.
        QCOMPARE(p.pinDeviceId, -1);
        QCOMPARE(p.layoutManual2, 1);
    }

    void readsOfEmptyAndMissingTables()
    {
        // Each list starts with one element, which makes a cleared list distinguishable from an
        // untouched one.
        QList<ProfileTb> profiles{ProfileTb()};
        QList<HotkeyTb> keys{HotkeyTb()};
        fx->manager().getProfileTb(profiles, fx->db());
        fx->manager().getHotkeyTb(keys, fx->db());
        QVERIFY(profiles.isEmpty());
        QVERIFY(keys.isEmpty());

        // Filled again, because the successful reads above emptied both lists.
        profiles = {ProfileTb()};
        keys = {HotkeyTb()};
        QVERIFY(fx->exec(QStringLiteral("DROP TABLE profileTb")));
        QVERIFY(fx->exec(QStringLiteral("DROP TABLE hotkeyTb")));
        fx->manager().getProfileTb(profiles, fx->db());
        fx->manager().getHotkeyTb(keys, fx->db());
        // With the table gone the query fails and the old element is still there. The reads report
        // no error here, so stale content is the only trace a caller gets.
        QCOMPARE(profiles.size(), 1);
        QCOMPARE(keys.size(), 1);
        ProfileTb profile;
        QVERIFY(!fx->manager().addProfileTb(profile, fx->db()));
        HotkeyTb key;
        QVERIFY(!fx->manager().addHotkeyTb(key, fx->db()));
    }

    void hotkeyRowsRoundTrip()
    {
        HotkeyTb pause = hotkey(QStringLiteral("Auto Mode - Pause"), QString(QLatin1String("")), 50);
        HotkeyTb resume = hotkey(QStringLiteral("Auto Mode - Resume"), QStringLiteral("Ctrl+'R', \u6f22"));
        QVERIFY(fx->manager().addHotkeyTb(pause, fx->db()));
        QVERIFY(fx->manager().addHotkeyTb(resume, fx->db()));
        // As with profiles, the id in the record is neither used for the new row nor replaced by
        // it: the row below has hkid 1.
        QCOMPARE(pause.hkid, 50);
        QList<HotkeyTb> list = hotkeys();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).hkid, 1);
        QCOMPARE(list.at(0).hotkeyName, QStringLiteral("Auto Mode - Pause"));
        QVERIFY(!list.at(0).hotkeyContent.isNull() && list.at(0).hotkeyContent.isEmpty());
        QCOMPARE(list.at(1).hkid, 2);
        QCOMPARE(list.at(1).hotkeyContent, QStringLiteral("Ctrl+'R', \u6f22"));

        // The record carries id 1 while the call names row 2. Row 1 must keep its name, which
        // proves that the argument selects the row.
        HotkeyTb change = hotkey(QStringLiteral("Profile 1"), QStringLiteral("F1"), 1);
        QVERIFY(fx->manager().updateHokeyTb(change, fx->db(), 2));
        list = hotkeys();
        QCOMPARE(list.at(0).hotkeyName, QStringLiteral("Auto Mode - Pause"));
        QCOMPARE(list.at(1).hotkeyName, QStringLiteral("Profile 1"));
        QCOMPARE(list.at(1).hotkeyContent, QStringLiteral("F1"));
    }

    // Renumbers a row found by its name, and covers the ways this can go: a free id, a taken id,
    // an unknown name and a name that is not unique.
    void updateHokeyTbIdRenumbers()
    {
        HotkeyTb a = hotkey(QStringLiteral("Auto Mode - Pause"), QStringLiteral("a"));
        HotkeyTb b = hotkey(QStringLiteral("Auto Mode - Resume"), QStringLiteral("b"));
        QVERIFY(fx->manager().addHotkeyTb(a, fx->db()));
        QVERIFY(fx->manager().addHotkeyTb(b, fx->db()));

        // Only hkid is taken from the record; the row is found by the argument.
        HotkeyTb target = hotkey(QStringLiteral("Auto Mode - Pause"), QStringLiteral("ignored"), 9);
        // Record and argument name different rows on purpose. Hkid 2 becomes 9 on the row called
        // Resume, and neither the record's name nor its content is written.
        QVERIFY(fx->manager().updateHokeyTbId(target, fx->db(), QStringLiteral("Auto Mode - Resume")));
        QList<HotkeyTb> list = hotkeys();
        QCOMPARE(list.size(), 2);
        // Id 9 still sorts after id 1, so the changed row is at index 1 whether rows come by key
        // or by insertion.
        QCOMPARE(list.at(1).hkid, 9);
        QCOMPARE(list.at(1).hotkeyName, QStringLiteral("Auto Mode - Resume"));
        QCOMPARE(list.at(1).hotkeyContent, QStringLiteral("b"));

        // Onto an id another row holds: refused, nothing changes.
        const auto before = fx->rows(QStringLiteral("hotkeyTb"));
        // Id 1 belongs to the Pause row, so giving it to the Resume row would break the uniqueness
        // of hkid.
        HotkeyTb clash = hotkey(QString(), QString(), 1);
        QVERIFY(!fx->manager().updateHokeyTbId(clash, fx->db(), QStringLiteral("Auto Mode - Resume")));
        QCOMPARE(fx->rows(QStringLiteral("hotkeyTb")), before);

        // A name no row has: runs, changes nothing.
        QVERIFY(fx->manager().updateHokeyTbId(clash, fx->db(), QStringLiteral("auto mode - resume")));
        // The name asked for differs from a stored one in letter case only, so names are matched
        // exactly. A match would have tried to assign the taken id 1 and failed instead of
        // succeeding.
        QCOMPARE(fx->rows(QStringLiteral("hotkeyTb")), before);

        // A name two rows share: the second row would clash with the first.
        HotkeyTb twin = hotkey(QStringLiteral("Auto Mode - Resume"), QStringLiteral("c"));
        QVERIFY(fx->manager().addHotkeyTb(twin, fx->db()));
        const auto withTwin = fx->rows(QStringLiteral("hotkeyTb"));
        // Id 30 is free, so a single match would have gone through. The refusal comes from two
        // matching rows both being given 30.
        HotkeyTb renumber = hotkey(QString(), QString(), 30);
        QVERIFY(!fx->manager().updateHokeyTbId(renumber, fx->db(), QStringLiteral("Auto Mode - Resume")));
        // The whole call is undone: not even the first of the two rows keeps the new id.
        QCOMPARE(fx->rows(QStringLiteral("hotkeyTb")), withTwin);
    }
};

QTEST_GUILESS_MAIN(ProfileHotkeyTest)
#include "tst_database_profilehotkey.moc"
