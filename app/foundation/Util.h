#pragma once

#include "foundation/BoschLoginRecord.h"
#include "TraceHub.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>

class QSettings;

// Static helpers of the main program: the log entry, settings groups, log
// clean-up, dialog helpers, address helpers, model and brand lookups, the
// Bosch log-in registry and the encryption of stored credentials.
//
// The widget helpers (dialog flags, hover reset, press point) are in
// widgets/UtilWidgets.h of the GUI library.
class Util
{
public:
    Util() = default;
    ~Util() = default;

    // ---- Log entry and general helpers -----------------------------------
    // Logs one line under the module "Brena Camvox"; the bool has no effect.
    static void writeLog(const QString &function, const QString &message, bool = false,
                         TraceHub::LogLevel level = TraceHub::MAJOR_MSG);
    // Hands a language change on to the crash dialog.
    static void updateString(int language);
    static void beginGroup(QSettings *settings, QString group);

    // Log folder, name prefix of the log files and the logger's template.
    static QString logFolder();
    static QString logFilePrefix();
    static QString logFileTemplate();
    // Creates the log folder when missing and deletes log files whose last
    // change lies more than 30 calendar days back.
    static void cleanLogFiles();

    static QString removeIPLeadingZero(const QString &address);
    static bool isValidIpAddress(QString address);
    static QString prefixAlignment(QString &text, int width);
    static QPoint getCenterCharacterPoint(QList<QRect> rects);
    static int getManualSourceTbStartIdx(int device);
    static int getLiveSourceTbStartIdx(int device);
    static bool doesSupportTwoOutput();
    static bool doesSupportAudioSettings();
    static bool isAutoModeAvailable();
    static bool checkAppRunningStatus(const QString &application);

    // ---- Device-model and brand lookups -----------------------------------
    static int getCameraModelSupportedValue(QString model);
    static bool isDualLensSeries(const QString &model);
    static bool doesSupportSegmentTracking(const QString &model);
    static bool isSupportFarEndSpeakerMicrophone(const QString &mic);
    static bool isDiscussionSystemMicrophone(const QString &mic);
    static QMap<QString, QString> getMicDisplayNameTable();
    static QString getHumanTrackingMode(int mode);
    static bool isGWSeries(const QString &model);
    static bool isYB22XSeries(const QString &model);
    static bool isYB43XSeries(const QString &model);
    static bool isJN6XXSeries(const QString &model);
    static bool isJN7XXSeries(const QString &model);
    static bool is30XSeries(const QString &model);
    static bool is21XSeries(const QString &model);

    // ---- Bosch log-in registry (thread-safe) -------------------------------
    static bool checkBoschLogging(QString ip, QString user, QString password);
    static void addBoschLogging(int deviceId, QString ip, QString user, QString password);
    static void removeBoschLogging(int deviceId, QString ip, QString user, QString password);
    static void setBoschSid(int deviceId, QString sid);
    static void setBoschDeviceId(int deviceId, QString ip, QString user, QString password);
    static BoschLoginRecord getBoschLogging(int deviceId, QString ip, QString user, QString password);

    // ---- Stored credentials ------------------------------------------------
    static QVariant brenaEncrypt(const QString &text);
    static QString brenaDecrypt(const QVariant &value);
    static bool brenaEncryptMode(const QVariant &value);
    static bool aesEncryptArrayAES128(const QByteArray &bytes);
    static QByteArray aesEncrypt128(const QString &text);
    static QString aesDecrypt128(const QByteArray &bytes);
    static QString toXOREncryptUncrypt(QString text, QChar key);
    // SHA-256 of the configured marker constant: the first 32 bytes of every
    // stored credential.
    static QByteArray credentialMarker();

private:
    static QList<BoschLoginRecord> boschLoggingList;
    static QMutex mutex;
};
