// Speed of storing and reading whole groups.
//
// Each round creates a fresh database file in a temporary folder, stores 25
// groups with every member filled (group row, remarks row, calibration row)
// and reads them all back with getDevice. The time per group is printed for
// both halves, per round and as the best and median of all rounds.

#include "database/DeviceManager.h"
#include "foundation/PTZDevice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stores and reads back 25 full groups."));
    parser.addHelpOption();
    const QCommandLineOption driverOption(QStringLiteral("driver"), QStringLiteral("Qt SQL driver."),
                                          QStringLiteral("name"), QStringLiteral("QSQLITE"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Rounds to run."),
                                          QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("Passphrase for an encrypting driver."),
                                            QStringLiteral("text"));
    const QCommandLineOption optionsOption(QStringLiteral("options"),
                                           QStringLiteral("Connect options of the driver."),
                                           QStringLiteral("text"));
    parser.addOptions({driverOption, roundsOption, passwordOption, optionsOption});
    parser.process(app);

    QTextStream out(stdout);
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    DeviceManager manager;
    QVector<double> writeTimes;
    QVector<double> readTimes;

    for (int round = 1; round <= rounds; ++round) {
        QTemporaryDir dir;
        if (!dir.isValid()) {
            out << "cannot create a temporary folder\n";
            return 1;
        }
        const QString connection = QStringLiteral("bench%1").arg(round);
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(parser.value(driverOption), connection);
            db.setDatabaseName(dir.filePath(QStringLiteral("CamvoxDB.db")));
            if (parser.isSet(optionsOption))
                db.setConnectOptions(parser.value(optionsOption));
            if (parser.isSet(passwordOption))
                db.setPassword(parser.value(passwordOption));
            if (!db.open()) {
                out << "cannot open the database: " << db.lastError().text() << "\n";
                ok = false;
            } else if (!manager.createDatabaseV2(db) || !manager.createTableAdditionalData(db)
                       || !manager.createCalibrationTable(db)) {
                out << "cannot create the tables\n";
                ok = false;
            }

            QElapsedTimer timer;
            if (ok) {
                timer.start();
                for (int i = 0; i < kGroups && ok; ++i) {
                    PTZDevice group = fullGroup(i);
                    ok = manager.addDevice(group, db);
                    group.aid = group.cid = group.did;
                    ok = ok && manager.addAdditionalData(group, db) && manager.addCalibrationData(group, db);
                }
                const double writeMs = timer.nsecsElapsed() / 1e6 / kGroups;
                if (!ok)
                    out << "storing a group failed\n";

                QList<PTZDevice> list;
                timer.restart();
                manager.getDevice(list, db, 0);
                const double readMs = timer.nsecsElapsed() / 1e6 / kGroups;
                if (ok && list.size() != kGroups) {
                    out << "read back " << list.size() << " groups instead of " << kGroups << "\n";
                    ok = false;
                }
                if (ok) {
                    writeTimes << writeMs;
                    readTimes << readMs;
                    out << QStringLiteral("round %1: write %2 ms/group, read %3 ms/group\n")
                               .arg(round)
                               .arg(writeMs, 0, 'f', 3)
                               .arg(readMs, 0, 'f', 3);
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        if (!ok)
            return 1;
    }

    out << QStringLiteral("%1 groups, driver %2, %3 rounds\n")
               .arg(kGroups)
               .arg(parser.value(driverOption))
               .arg(rounds);
    out << QStringLiteral("write: best %1 ms/group, median %2 ms/group\n")
               .arg(*std::min_element(writeTimes.begin(), writeTimes.end()), 0, 'f', 3)
               .arg(median(writeTimes), 0, 'f', 3);
    out << QStringLiteral("read:  best %1 ms/group, median %2 ms/group\n")
               .arg(*std::min_element(readTimes.begin(), readTimes.end()), 0, 'f', 3)
               .arg(median(readTimes), 0, 'f', 3);
    return 0;
}
