#include "database/DatabaseIntegrity.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// At most this many findings are kept for the log line.
constexpr int kFindingsKept = 3;

QString failureText(const QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    QString text = error.driverText();
    if (!error.databaseText().isEmpty())
        text += QStringLiteral(" (") + error.databaseText() + QLatin1Char(')');
    return text;
}

} // namespace

bool DatabaseIntegrity::pagesPass(const QSqlDatabase &db, QString *problem)
{
    // One row per page that fails its checksum; none when all pass.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA cipher_integrity_check"))) {
        *problem = failureText(query);
        return false;
    }
    QStringList findings;
    while (query.next()) {
        if (findings.size() < kFindingsKept)
            findings << query.value(0).toString();
        else
            break;
    }
    if (findings.isEmpty())
        return true;
    *problem = findings.join(QStringLiteral("; "));
    return false;
}

bool DatabaseIntegrity::structurePasses(const QSqlDatabase &db, QString *problem)
{
    // A single row "ok" when the structure holds, else one row per finding.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check(%1)").arg(kFindingsKept))) {
        *problem = failureText(query);
        return false;
    }
    QStringList findings;
    while (query.next())
        findings << query.value(0).toString();
    if (findings == QStringList{QStringLiteral("ok")})
        return true;
    *problem = findings.isEmpty() ? failureText(query) : findings.join(QStringLiteral("; "));
    return false;
}

bool DatabaseIntegrity::check(const QSqlDatabase &db, bool encrypted, QString *problem)
{
    if (encrypted && !pagesPass(db, problem))
        return false;
    return structurePasses(db, problem);
}
