/*
 * Builds a fixed set of group records from a table and writes them, with their remarks and
 * coverage rows, into a newly opened database. groups() turns each table row into a record, and
 * store() writes the settings, loads the driver, opens the database and then adds the records one
 * by one. Each later write for a group depends on the did that exists once the group itself has
 * been added. The first failure ends the run, and groups added before it are not taken out again.
 */
#include "FixtureGroups.h"

#include "database/DBManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

const QString FixtureGroups::kAppVersion = QStringLiteral("1.3.1076.0");

namespace {

// The row order must match FixtureGroups::Index, because record() compares a row's position with
// SeminarRoom and readers pick groups by those indexes.
struct Row {
    const char *name; // UTF-8
    int connectType;
    const char *brand;
    const char *model;
    int channels;
    const char *cameraName;
    const char *cameraIp;
    const char *micIp;
    bool linked;
};

// Names and texts as a user or a device would have given them.
const Row kRows[] = {
    {"Board Room", 0, "Shure", "Shure MXA910", 8, "VC-A71P", "127.0.0.11", "127.0.0.21", true},
    {"R&D <b>2</b>", 0, "Sennheiser", "Sennheiser TCC2", 16, "", "127.0.0.12", "127.0.0.22", true},
    {"\xE5\xA4\xA7\xE6\x9C\x83\xE8\xAD\xB0\xE5\xAE\xA4 \xD0\x97\xD0\xB0\xD0\xBB", 1, "Yamaha", "Yamaha RM-CG", 32,
     "VC-B30U", "127.0.0.13", "127.0.0.23", true},
    {"Training Hall", 1, "Biamp", "Biamp TesiraFORTE X 400", 64, "VC-TR40", "127.0.0.14", "127.0.0.24", false},
    {"Lecture Hall", 0, "AudioTechnica", "Audio-Technica ATND1061", 128, "FK400", "127.0.0.15", "127.0.0.25",
     true},
    {"Studio", 0, "Nureva", "Nureva HDL300", 8, "VC-A61PN", "127.0.0.16", "127.0.0.26", false},
    {"Seminar Room", 0, "Shure", "Shure MXA920", 12, "VC-A71P", "127.0.0.17", "127.0.0.27", true},
};

// Fills one record from its row; index is the row's position and makes the MAC and USB ids
// distinct. Channels 1 to 4 get presets "1#0" to "4#0" and the others "0#0", before the seminar
// room's own values replace its first twelve.
PTZDevice record(const Row &row, int index)
{
    PTZDevice d;
    // The name holds UTF-8 bytes, which fromLatin1() would turn into one wrong character per byte;
    // the other texts are plain ASCII.
    d.deviceName = QString::fromUtf8(row.name);
    d.connectType = QString::number(row.connectType);
    // The brand goes into channelPickupMicModel and the model text into port; store() later tests
    // the brand field to decide on a coverage map.
    d.channelPickupMicModel = QString::fromLatin1(row.brand);
    d.port = QString::fromLatin1(row.model);
    d.chNum = QString::number(row.channels);
    d.cameraName = QString::fromLatin1(row.cameraName);
    d.cameraIP = QString::fromLatin1(row.cameraIp);
    d.MicIP = QString::fromLatin1(row.micIp);
    d.cameraAccount = QStringLiteral("admin");
    d.cameraPassword = QStringLiteral("fixture-password");
    // Adding 10 keeps the last part at two digits: index 0 gives 10 and index 6 gives 16.
    d.cameraMAC = QStringLiteral("00:1B:2C:3D:4E:%1").arg(index + 10);
    d.linkState = row.linked ? QStringLiteral("true") : QStringLiteral("false");
    d.remoteControl = QStringLiteral("false");
    d.modePage = QStringLiteral("0");
    d.goPresetTime = QStringLiteral("1000");
    d.goBackDefaultTime = QStringLiteral("0");
    d.intensityThreshold = 80;
    if (row.connectType != 0) {
        d.uniqueID = QStringLiteral("usb-fixture-%1").arg(index);
        d.cameraID = QStringLiteral("CAM%1").arg(index);
    }
    // Presets on the first channels, one remark in a few of them.
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, n <= row.channels ? QStringLiteral("%1#0").arg(n <= 4 ? n : 0) : QStringLiteral("0#0"));
    d.setRemark(1, QStringLiteral("Chair"));
    d.setRemark(2, QStringLiteral("Guest <left>"));
    if (index == FixtureGroups::SeminarRoom) {
        // Presets with tracking modes on most channels and a remark too wide
        // for its field.
        const char *values[] = {"2#0", "3#1", "4#2", "0#0", "6#0", "7#2", "0#0", "9#3", "10#0", "11#2", "0#0", "13#1"};
        // Channels count from 1 and the array from 0, so channel 3 takes values[2], "4#2".
        for (int n = 1; n <= 12; ++n)
            d.setChannel(n, QString::fromLatin1(values[n - 1]));
        d.setRemark(3, QStringLiteral("Speaker desk at the far end of the hall, beside the window"));
        d.setRemark(6, QStringLiteral("Lectern"));
    }
    return d;
}

} // namespace

// The columns are index, left, right, top, bottom, not the usual left, top, right, bottom. The row
// {0, 60, 200, 70, 190} is thus an area 140 wide and 120 high.
QList<CoverageData> FixtureGroups::coverage(unsigned int did)
{
    // The icon row first, then three areas, as the map stores them.
    const int boxes[][5] = {{-1, 0, 0, 0, 0},
                            {0, 60, 200, 70, 190},
                            {1, 330, 470, 60, 170},
                            {2, 150, 330, 350, 470}};
    QList<CoverageData> rows;
    for (const auto &b : boxes) {
        CoverageData d;
        d.did = did;
        d.coverageIdx = b[0];
        d.left = b[1];
        d.right = b[2];
        d.top = b[3];
        d.bottom = b[4];
        rows.append(d);
    }
    return rows;
}

QList<PTZDevice> FixtureGroups::groups()
{
    QList<PTZDevice> list;
    int index = 0;
    for (const Row &row : kRows)
        list.append(record(row, index++));
    return list;
}

void FixtureGroups::writeSettings()
{
    // The settings file's folder may not exist yet in a new data root.
    QDir().mkpath(QFileInfo(PlatformPaths::settingsFile()).absolutePath());
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("BigData"));
    settings.setValue(QStringLiteral("appVersion"), kAppVersion);
    settings.endGroup();
    // Writes the version to disk now, so that it is there before the database is opened.
    settings.sync();
}

bool FixtureGroups::store(DBManager &manager, QString *error)
{
    // Returns false itself so that each failing step can report and leave in one statement; error
    // may be null.
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    writeSettings();
    if (!SqlCipherDriverLoader::ensureAvailable())
        return fail(QStringLiteral("the encrypted database driver is missing"));
    if (manager.initDB(QString()) != 1)
        return fail(QStringLiteral("the database could not be opened"));
    const QList<PTZDevice> list = groups();
    // Each group is a copy, since the list is const and the record is changed below.
    for (PTZDevice group : list) {
        if (!manager.addDevice(group))
            return fail(QStringLiteral("group %1 was not stored").arg(group.deviceName));
        // The additional data is tied to its group through aid, so this has to follow addDevice(),
        // when did is known; before that it is still 0.
        group.aid = group.did;
        if (!manager.addAdditionalData(group))
            return fail(QStringLiteral("remarks of group %1 were not stored").arg(group.deviceName));
        // In the present table this holds for Studio alone, which gets four coverage rows.
        if (group.channelPickupMicModel == QLatin1String("Nureva")) {
            for (CoverageData row : coverage(group.did)) {
                if (!manager.addCoverageData(row))
                    return fail(QStringLiteral("the coverage map of group %1 was not stored").arg(group.deviceName));
            }
        }
    }
    return true;
}
