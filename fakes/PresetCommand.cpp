/*
 * Reads the group id from a request's Basic log-in and the preset number from its query, with -1
 * for a request that does not match.
 */
#include "PresetCommand.h"

#include "FakeCameraRequest.h"

#include <QRegularExpression>
#include <QString>

int PresetCommand::groupOf(const FakeCameraRequest &request)
{
    const QByteArray value = request.header("Authorization");
    if (!value.startsWith("Basic "))
        return -1;
    // mid(6) skips "Basic ". A decoded "group12:pw" gives 12, while "group:pw" has no number and
    // gives -1.
    const QByteArray credentials = QByteArray::fromBase64(value.mid(6).trimmed());
    const QByteArray account = credentials.left(credentials.indexOf(':'));
    if (!account.startsWith("group"))
        return -1;
    bool ok = false;
    const int id = account.mid(5).toInt(&ok);
    return ok ? id : -1;
}

int PresetCommand::presetOf(const FakeCameraRequest &request)
{
    // cgi-bin and webui "ActPreset=0,N", storks "cmd=load_preset:N".
    static const QRegularExpression pattern(QStringLiteral("(?:ActPreset=0,|cmd=load_preset:)([0-9]+)"));
    // The first match in the query counts: "ActPreset=0,12" gives 12.
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(request.query));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
