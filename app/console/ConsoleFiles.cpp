/*
 * Saves console lines as a plain text file and as an encrypted zip entry. Both writers get a path
 * from freeName(), ask refused() about it and take their bytes from joined(). An empty result
 * means that the path was refused or the file could not be opened.
 */
#include "console/ConsoleFiles.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <zlib.h>

#include <QDateTime>
#include <QFile>

namespace {

std::function<bool(const QString &)> &refusal()
{
    static std::function<bool(const QString &)> refuse;
    return refuse;
}

bool refused(const QString &path)
{
    // The first test is needed because calling an empty std::function throws.
    return refusal() && refusal()(path);
}

QByteArray joined(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

} // namespace

namespace ConsoleFiles {

QString freeName(const QDir &folder, const QString &base, const QString &extension)
{
    QString name = base + extension;
    // If "a.txt" and "a (1).txt" exist, the loop tries both and returns the path of "a (2).txt".
    for (int i = 1; folder.exists(name); ++i)
        name = QStringLiteral("%1 (%2)%3").arg(base).arg(i).arg(extension);
    return folder.filePath(name);
}

QString writeText(const QDir &folder, const QStringList &lines)
{
    const QString path = freeName(folder, QString::fromLatin1(kTextBaseName), QStringLiteral(".txt"));
    if (refused(path))
        return QString();
    QFile file(path);
    // Text mode turns "\n" into "\r\n" on Windows; the zip entry keeps the plain "\n".
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    file.write(joined(lines));
    file.flush();
    file.close();
    return path;
}

QString writeArchive(const QDir &folder, const QStringList &lines, const QString &password)
{
    const QString path = freeName(folder, QString::fromLatin1(kArchiveBaseName), QStringLiteral(".zip"));
    if (refused(path))
        return QString();
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return QString();
    const QByteArray content = joined(lines);
    // CRC 0: the encryption header is checked against the entry's time,
    // which the data descriptor QuaZip writes by default announces to the
    // reader (a real CRC there would not match that announcement).
    const quint32 crc = 0;
    QByteArray key = password.toUtf8();
    QuaZipFile entry(&zip);
    QuaZipNewInfo info(QString::fromLatin1(kArchiveEntryName));
    info.dateTime = QDateTime::currentDateTime();
    const bool opened = entry.open(QIODevice::WriteOnly, info, key.constData(), crc, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
    // The key is needed only while open() sets up the encryption, so the local UTF-8 copy is
    // overwritten straight after. `password` itself is left unchanged.
    key.fill('\0');
    if (opened) {
        entry.write(content);
        // The entry has to be finished before zip.close() writes the archive's central directory.
        entry.close();
    }
    zip.close();
    return path;
}

void setRefusalForTest(std::function<bool(const QString &path)> refuse)
{
    refusal() = std::move(refuse);
}

} // namespace ConsoleFiles
