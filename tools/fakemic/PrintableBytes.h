#pragma once

#include <QByteArray>
#include <QString>

// Received bytes as one printable line: \r, \n and \0 as escapes, other
// control bytes and bytes above ASCII as \xNN. With a limit, at most that
// many bytes, then "...".
QString printableBytes(const QByteArray &bytes, int limit = -1);
