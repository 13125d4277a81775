/*
 * Finds the first line of a text file with a given prefix and takes out its quoted text, and
 * separately orders dotted version texts. Neither part reports errors: they fall back to "EOF", an
 * empty text or 0.
 */
#include "update/UpdateDescription.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace UpdateDescription {

namespace {

int field(const QStringList &fields, int index)
{
    if (index >= fields.size())
        return 0;
    bool ok = false;
    const int number = fields.at(index).trimmed().toInt(&ok, 10);
    return ok ? number : 0;
}

} // namespace

QString valueOfLine(const QString &line)
{
    const int quotes = line.count(QLatin1Char('"'));
    if (quotes < 2)
        return line;
    if (quotes > 2)
        return QString();
    const int first = line.indexOf(QLatin1Char('"'));
    const int second = line.indexOf(QLatin1Char('"'), first + 1);
    // For MacVersion = "1.2" the quotes stand at 13 and 17, so mid(14, 3) gives 1.2.
    return line.mid(first + 1, second - first - 1);
}

QString value(const QString &filePath, const QString &key)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("EOF");
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString line;
    while (in.readLineInto(&line)) {
        if (line.startsWith(key))
            return valueOfLine(line);
    }
    return QStringLiteral("EOF");
}

bool isNewer(const QString &base, const QString &candidate)
{
    const QStringList a = base.split(QLatin1Char('.'));
    const QStringList b = candidate.split(QLatin1Char('.'));
    // Comparing numbers matters: from 1.9 to 1.10 the first fields tie and 9 < 10 answers true,
    // while a text comparison would put 1.10 first.
    for (int i = 0; i < 4; ++i) {
        const int left = field(a, i);
        const int right = field(b, i);
        if (left > right)
            return false;
        if (right > left)
            return true;
    }
    return false;
}

} // namespace UpdateDescription
