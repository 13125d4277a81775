/*
 * Gathers static helpers that keep no state between calls: logging, log-folder upkeep, IPv4 texts,
 * choosing an aiming point among rectangles, number ranges for sources, and fixed answers about
 * features. Log naming and cleanup depend on each other: cleanLogFiles() finds its files by the
 * text from logFilePrefix(), so files written under an earlier prefix would no longer be removed.
 */
#include "foundation/Util.h"

#include "foundation/CamvoxLog.h"
#include "platform/PlatformPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include <cmath>

namespace {

constexpr int kLogRetentionDays = 30;
constexpr int kFrameCentreX = 960;
constexpr int kFrameCentreY = 540;

} // namespace

void Util::writeLog(const QString &function, const QString &message, bool, TraceHub::LogLevel level)
{
    // The trip through UTF-8 replaces unpaired surrogates; the text is then cut at its first NUL,
    // so "ab", NUL, "cd" is logged as "ab".
    QString text = QString::fromUtf8(message.toUtf8());
    const int nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    _CamvoxLog::logEx(level, function, text);
}

void Util::updateString(int language)
{
    _CamvoxLog::langChanged(language);
}

void Util::beginGroup(QSettings *settings, QString group)
{
    if (!settings)
        return;
    // Closes the open group first, because QSettings nests groups: B opened inside A would address
    // A/B.
    if (!settings->group().isEmpty())
        settings->endGroup();
    settings->beginGroup(group);
}

QString Util::logFolder()
{
    return PlatformPaths::logFolder();
}

QString Util::logFilePrefix()
{
    return QStringLiteral("Brena Camvox-");
}

QString Util::logFileTemplate()
{
    // Joined without a separator, so the folder text has to end in one.
    return logFolder() + logFilePrefix() + QStringLiteral("YYMMDD-999.log");
}

void Util::cleanLogFiles()
{
    const QString folder = logFolder();
    QDir dir(folder);
    if (!dir.exists())
        QDir().mkpath(QDir(folder).absolutePath());

    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    const QDate today = QDateTime::currentDateTime().date();
    const QString prefix = logFilePrefix();
    for (const QFileInfo &info : files) {
        const QDate changed = info.lastModified().date();
        // Counts calendar days since the last change: a file of 30 days stays, one of 31 goes.
        // Files without the prefix are left alone.
        if (changed.daysTo(today) > kLogRetentionDays && info.fileName().contains(prefix, Qt::CaseSensitive))
            QFile::remove(info.absoluteFilePath());
    }
}

QString Util::removeIPLeadingZero(const QString &address)
{
    const QStringList parts = address.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return QString();
    QStringList numbers;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        if (ok)
            numbers << QString::number(value);
    }
    if (numbers.size() != 4)
        return QString();
    return numbers.join(QLatin1Char('.'));
}

bool Util::isValidIpAddress(QString address)
{
    if (address.isEmpty())
        return false;
    const QStringList parts = address.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return false;
    // ASCII digits only: a part of other digits never passes.
    static const QRegularExpression partForm(QStringLiteral("^(?:0|[1-9][0-9]{0,3})$"));
    for (const QString &part : parts) {
        if (!partForm.match(part).hasMatch())
            return false;
        // The pattern admits at most four digits, so toInt() cannot overflow; 256 to 9999 are
        // refused here.
        if (part.toInt(nullptr, 10) > 255)
            return false;
    }
    return true;
}

// Pads on the right and changes the caller's own text besides returning it; a longer text is not
// cut.
QString Util::prefixAlignment(QString &text, int width)
{
    while (text.length() < width)
        text.append(QLatin1Char(' '));
    return text;
}

QPoint Util::getCenterCharacterPoint(QList<QRect> rects)
{
    if (rects.isEmpty())
        return QPoint(0, 0);
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < rects.size(); ++i) {
        const QPoint centre = rects.at(i).center();
        const double dx = centre.x() - kFrameCentreX;
        const double dy = centre.y() - kFrameCentreY;
        const int distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
        // Distances are cut to whole pixels, and on a tie the earlier rectangle stays.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    const QRect &r = rects.at(best);
    // Aims at half the width and about two fifths down. The division comes first, in integers:
    // height 103 gives 2 * 20 = 40.
    return QPoint(r.left() + r.width() / 2, r.top() + 2 * (r.height() / 5));
}

int Util::getManualSourceTbStartIdx(int device)
{
    // Gives each device a block of 1000 numbers: device 1 starts at 100000000, device 2 at
    // 100001000.
    return device * 1000 + 99999000;
}

int Util::getLiveSourceTbStartIdx(int device)
{
    // Device 1 starts at 200000000, just above the manual block of device 100000, so the two
    // ranges stay apart for devices 1 to 100000.
    return device * 1000 + 199999000;
}

bool Util::doesSupportTwoOutput()
{
    return false;
}

bool Util::doesSupportAudioSettings()
{
    return false;
}

bool Util::isAutoModeAvailable()
{
    return true;
}

bool Util::checkAppRunningStatus(const QString &)
{
    return false;
}
