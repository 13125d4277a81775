// Speed of storing and reading whole groups, on the plain and the encrypted
// driver, each beside its anchor in the same run.
//
// Each round creates a fresh database file in a temporary folder and stores
// 25 groups with every member filled (group row, remarks row, calibration
// row) three ways: storeGroup (the program's path: one savepoint per group),
// the three single calls statement by statement (each commits on its own),
// and the anchor: the same three inserts inside one plain BEGIN ... COMMIT.
// It then reads all groups back with getDevice, beside the read anchor: a
// "SELECT *" of each of the three tables, every value taken once, the two
// reads taking turns N times per round. Times are per group; the ratio is
// against the anchor.
//
// Last, the check the program runs on its own file at every start, on the
// file of 25 groups reopened on a fresh connection (its pages not cached):
// the page checksums (encrypted only) and the structure, each beside the
// open with its first read. These times are for the whole file.
//
// Usage: bench_database [--rounds N] [--reads N] [--driver NAME] (default:
// both drivers)

#include "database/DatabaseIntegrity.h"
#include "database/DeviceManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "foundation/CoverageData.h"
#include "foundation/PTZDevice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int kGroups = 25;

PTZDevice fullGroup(int index)
{
    PTZDevice d;
    d.deviceName = QStringLiteral("Meeting room %1").arg(index, 2, 10, QLatin1Char('0'));
    d.cameraName = QStringLiteral("PTZ-CAM-%1").arg(index);
    d.cameraAccount = QStringLiteral("operator");
    d.cameraPassword = QStringLiteral("bench-password");
    d.cameraIP = QStringLiteral("192.168.010.%1").arg(100 + index);
    d.cameraMAC = QStringLiteral("00:11:22:33:44:%1").arg(index, 2, 16, QLatin1Char('0'));
    d.port = QStringLiteral("MXA920");
    d.MicIP = QStringLiteral("192.168.10.%1").arg(200 + index);
    d.linkState = QStringLiteral("true");
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n) {
        d.setChannel(n, QStringLiteral("%1#%2").arg(n % 256).arg(n % 4));
        d.setRemark(n, QStringLiteral("Seat %1 of room %2").arg(n).arg(index));
    }
    d.chNum = QStringLiteral("128");
    d.goPresetTime = QStringLiteral("1000");
    d.goBackDefaultTime = QStringLiteral("900000");
    d.connectType = QStringLiteral("0");
    d.uniqueID = QStringLiteral("unique-%1").arg(index);
    d.cameraID = QStringLiteral("camera-%1").arg(index);
    d.supportTracking = QStringLiteral("1");
    d.supportTrackingMode = QStringLiteral("1");
    d.maxModeValue = QStringLiteral("4");
    d.remoteControl = QStringLiteral("false");
    d.modePage = QStringLiteral("0");
    d.productId = QStringLiteral("1234");
    d.venderId = QStringLiteral("5678");
    d.supportAutoFocus = QStringLiteral("1");
    d.selectCoverage = QStringLiteral("2");
    d.calibrationState = QStringLiteral("1");
    d.calibrationPara = QStringLiteral("120,80,45,10.5,90,1");
    d.calibrationPos = QStringLiteral("10,20,30");
    d.img1 = QString(2048, QLatin1Char('a'));
    d.img2 = QString(2048, QLatin1Char('b'));
    d.img3 = QString(2048, QLatin1Char('c'));
    d.imgLogo = QString(1024, QLatin1Char('d'));
    d.centerPos = QStringLiteral("960,540");
    d.micUsername = QStringLiteral("admin");
    d.micPassword = QStringLiteral("bench-mic-password");
    d.profileId = 0;
    d.deviceTbCamDid = index;
    d.deviceTbMicDid = index + 100;
    d.channelPickup = 1;
    d.multipleSpeaker = 1;
    d.channelPickupMicModel = QStringLiteral("Shure");
    d.farEndSpeakerTriggerTime = 3000;
    d.outputId = 1 + index % 2;
    return d;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

struct Driver {
    QString name;
    QString options;
    QString password;
};

enum class WritePath { StoreGroup, StatementByStatement, OneTransactionAnchor };

// A connection to `file` on the driver, not opened yet.
QSqlDatabase connectionTo(const Driver &driver, const QString &connection, const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driver.name, connection);
    db.setDatabaseName(file);
    if (!driver.options.isEmpty())
        db.setConnectOptions(driver.options);
    if (!driver.password.isEmpty())
        db.setPassword(driver.password);
    return db;
}

// Opens a fresh file in `dir` with the three group tables; false on failure.
bool openFresh(const Driver &driver, const QString &connection, const QString &file, QSqlDatabase *out)
{
    QSqlDatabase db = connectionTo(driver, connection, file);
    DeviceManager manager;
    if (!db.open() || !manager.createDatabaseV2(db) || !manager.createTableAdditionalData(db)
        || !manager.createCalibrationTable(db))
        return false;
    *out = db;
    return true;
}

bool writeGroups(DeviceManager &manager, QSqlDatabase &db, WritePath path)
{
    QList<CoverageData> noCoverage;
    for (int i = 0; i < kGroups; ++i) {
        PTZDevice group = fullGroup(i);
        bool ok = false;
        switch (path) {
        case WritePath::StoreGroup:
            ok = manager.storeGroup(group, noCoverage, DeviceManager::CalibrationRow::Store, db);
            break;
        case WritePath::StatementByStatement:
            ok = manager.addDevice(group, db);
            group.aid = group.cid = group.did;
            ok = ok && manager.addAdditionalData(group, db) && manager.addCalibrationData(group, db);
            break;
        case WritePath::OneTransactionAnchor:
            ok = db.transaction() && manager.addDevice(group, db);
            group.aid = group.cid = group.did;
            ok = ok && manager.addAdditionalData(group, db) && manager.addCalibrationData(group, db) && db.commit();
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Each of the three tables read once, every value of every row taken.
int readAnchor(QSqlDatabase &db)
{
    int values = 0;
    for (const char *table : {"DeviceV2", "additionalData", "calibrationData"}) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table)))
            return -1;
        const int columns = query.record().count();
        while (query.next()) {
            for (int c = 0; c < columns; ++c)
                values += query.value(c).isValid() ? 1 : 0;
        }
    }
    return values;
}

struct Figures {
    QVector<double> store, single, anchorWrite, read, anchorRead;
    QVector<double> open, pages, structure;
    qint64 fileBytes = 0;
};

// Opens `file` on a fresh connection with its first read, then runs one of
// the start-up checks; both timed for the whole file.
bool timeCheck(const Driver &driver, const QString &file, bool pages, Figures *figures)
{
    const QString connection = QStringLiteral("bench-check");
    bool ok = false;
    {
        QSqlDatabase db = connectionTo(driver, connection, file);
        QElapsedTimer timer;
        timer.start();
        ok = db.open();
        QSqlQuery first(db);
        ok = ok && first.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && first.next();
        figures->open.append(timer.nsecsElapsed() / 1e6);
        QString problem;
        timer.restart();
        if (ok && pages)
            ok = DatabaseIntegrity::pagesPass(db, &problem);
        else if (ok)
            ok = DatabaseIntegrity::structurePasses(db, &problem);
        (pages ? figures->pages : figures->structure).append(timer.nsecsElapsed() / 1e6);
        first.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// One round on a fresh file per write path; false on any failure.
bool runRound(const Driver &driver, int round, int reads, Figures *figures, QTextStream &out)
{
    DeviceManager manager;
    const struct {
        WritePath path;
        QVector<double> *times;
    } paths[] = {{WritePath::OneTransactionAnchor, &figures->anchorWrite},
                 {WritePath::StatementByStatement, &figures->single},
                 {WritePath::StoreGroup, &figures->store}};
    for (const auto &entry : paths) {
        QTemporaryDir dir;
        const QString connection = QStringLiteral("bench-%1-%2-%3").arg(driver.name).arg(round).arg(int(entry.path));
        bool ok = true;
        {
            QSqlDatabase db;
            if (!dir.isValid() || !openFresh(driver, connection, dir.filePath(QStringLiteral("CamvoxDB.db")), &db)) {
                out << "cannot open a database on " << driver.name << "\n";
                ok = false;
            }
            QElapsedTimer timer;
            if (ok) {
                timer.start();
                ok = writeGroups(manager, db, entry.path);
                entry.times->append(timer.nsecsElapsed() / 1e6 / kGroups);
                if (!ok)
                    out << "storing a group failed on " << driver.name << "\n";
            }
            // The reads take turns, `reads` times each, each going first
            // every other time: one read of 25 groups is short enough for
            // one preemption, or being the first read after the writes, to
            // double it.
            for (int r = 0; ok && entry.path == WritePath::StoreGroup && r < reads; ++r) {
                QList<PTZDevice> list;
                int values = 0;
                const auto readGroups = [&] {
                    timer.restart();
                    manager.getDevice(list, db, 0);
                    figures->read.append(timer.nsecsElapsed() / 1e6 / kGroups);
                };
                const auto readTables = [&] {
                    timer.restart();
                    values = readAnchor(db);
                    figures->anchorRead.append(timer.nsecsElapsed() / 1e6 / kGroups);
                };
                if (r % 2 == 0) {
                    readGroups();
                    readTables();
                } else {
                    readTables();
                    readGroups();
                }
                if (list.size() != kGroups || values <= 0) {
                    out << "read back " << list.size() << " groups instead of " << kGroups << "\n";
                    ok = false;
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        if (ok && entry.path == WritePath::StoreGroup) {
            const QString file = dir.filePath(QStringLiteral("CamvoxDB.db"));
            figures->fileBytes = QFileInfo(file).size();
            const bool encrypted = !driver.password.isEmpty();
            ok = (!encrypted || timeCheck(driver, file, true, figures)) && timeCheck(driver, file, false, figures);
            if (!ok)
                out << "the start-up check failed on a sound file on " << driver.name << "\n";
        }
        if (!ok)
            return false;
    }
    return true;
}

QString wholeFile(const QString &what, const QVector<double> &times)
{
    if (times.isEmpty())
        return QString();
    QVector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    return QStringLiteral("  %1 min %2  median %3  max %4 ms (whole file)\n")
        .arg(what, -34)
        .arg(sorted.first(), 7, 'f', 2)
        .arg(sorted.at(sorted.size() / 2), 7, 'f', 2)
        .arg(sorted.last(), 7, 'f', 2);
}

QString line(const QString &what, const QVector<double> &times, const QVector<double> &anchor)
{
    const double m = median(times);
    const double a = median(anchor);
    return QStringLiteral("  %1 best %2  median %3 ms/group  %4x anchor\n")
        .arg(what, -34)
        .arg(*std::min_element(times.begin(), times.end()), 7, 'f', 3)
        .arg(m, 7, 'f', 3)
        .arg(a > 0 ? m / a : 0.0, 6, 'f', 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stores and reads back 25 full groups."));
    parser.addHelpOption();
    const QCommandLineOption driverOption(QStringLiteral("driver"),
                                          QStringLiteral("Only this Qt SQL driver (QSQLITE or SQLITECIPHER)."),
                                          QStringLiteral("name"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Rounds to run."),
                                          QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption readsOption(QStringLiteral("reads"),
                                         QStringLiteral("Reads of all groups per round, each beside its anchor."),
                                         QStringLiteral("n"), QStringLiteral("20"));
    parser.addOptions({driverOption, roundsOption, readsOption});
    parser.process(app);

    QTextStream out(stdout);
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    const int reads = std::max(1, parser.value(readsOption).toInt());
    QList<Driver> drivers;
    drivers << Driver{QStringLiteral("QSQLITE"), QString(), QString()};
    if (SqlCipherDriverLoader::ensureAvailable())
        drivers << Driver{SqlCipherDriverLoader::driverName(),
                          QStringLiteral("QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=4; QSQLITE_CREATE_KEY"),
                          QStringLiteral("bench passphrase")};
    else
        out << "encrypted driver not found: plain driver only\n";

    out << QStringLiteral("%1 groups (group, remarks and calibration rows), %2 rounds, %3 reads each\n")
               .arg(kGroups)
               .arg(rounds)
               .arg(reads);
    for (const Driver &driver : drivers) {
        if (parser.isSet(driverOption) && parser.value(driverOption) != driver.name)
            continue;
        Figures figures;
        for (int round = 1; round <= rounds; ++round) {
            if (!runRound(driver, round, reads, &figures, out))
                return 1;
        }
        out << "driver " << driver.name << "\n";
        out << line(QStringLiteral("write, one transaction (anchor)"), figures.anchorWrite, figures.anchorWrite);
        out << line(QStringLiteral("write, storeGroup"), figures.store, figures.anchorWrite);
        out << line(QStringLiteral("write, statement by statement"), figures.single, figures.anchorWrite);
        out << line(QStringLiteral("read, each table once (anchor)"), figures.anchorRead, figures.anchorRead);
        out << line(QStringLiteral("read, getDevice"), figures.read, figures.anchorRead);
        out << QStringLiteral("  start-up check of the file of %1 groups, %2 bytes\n").arg(kGroups).arg(figures.fileBytes);
        out << wholeFile(QStringLiteral("open + first read (anchor)"), figures.open);
        out << wholeFile(QStringLiteral("page checksums (cipher)"), figures.pages);
        out << wholeFile(QStringLiteral("structure (quick_check)"), figures.structure);
        out.flush();
    }
    return 0;
}
