/*
 * Splits the option text at each ";", then checks and stores the known options one by one. The
 * first bad value ends the parse with false, and options stored before it stay set.
 */
#include "database/sqlcipher/SqlCipherConnectOptions.h"

#include <QStringList>

bool SqlCipherConnectOptions::parse(const QString &text, QString *error)
{
    *this = SqlCipherConnectOptions();
    // Resetting the object above drops the results of an earlier parse. Empty pieces, as in
    // "a;;b", are skipped.
    const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        // Only the first "=" separates, so a value may itself contain one.
        const int equals = item.indexOf(QLatin1Char('='));
        const QString name = (equals < 0 ? item : item.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : item.mid(equals + 1).trimmed();
        if (name.isEmpty())
            continue;

        if (name == QLatin1String("QSQLITE_USE_CIPHER")) {
            if (value.compare(QLatin1String("sqlcipher"), Qt::CaseInsensitive) != 0) {
                if (error)
                    *error = QStringLiteral("unsupported cipher \"%1\" in QSQLITE_USE_CIPHER").arg(value);
                return false;
            }
        } else if (name == QLatin1String("SQLCIPHER_LEGACY")) {
            bool ok = false;
            const int version = value.toInt(&ok);
            // toInt() reports failure for an empty value too, so the option given without a number
            // is refused.
            if (!ok || version < 1 || version > 4) {
                if (error)
                    *error = QStringLiteral("SQLCIPHER_LEGACY must be 1, 2, 3 or 4");
                return false;
            }
            m_legacyVersion = version;
        } else if (name == QLatin1String("QSQLITE_CREATE_KEY")) {
            // A bare switch: its presence turns it on and a value after "=" is not read.
            m_createKey = true;
        } else if (name == QLatin1String("QSQLITE_OPEN_READONLY")) {
            m_readOnly = true;
        } else if (name == QLatin1String("QSQLITE_BUSY_TIMEOUT")) {
            bool ok = false;
            const int timeout = value.toInt(&ok);
            if (!ok || timeout < 0) {
                if (error)
                    *error = QStringLiteral("QSQLITE_BUSY_TIMEOUT must be a number of milliseconds");
                return false;
            }
            m_busyTimeoutMs = timeout;
        }
    }
    return true;
}
