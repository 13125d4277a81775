#pragma once

#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

// Log lines of the table set-up and upgrade (all under the function name
// "creatDeviceTable"), and the report of a step that stops it.
class SetupReport
{
public:
    // One line at level 4.
    static void info(const QString &message);
    // One line at level 2.
    static void error(const QString &message);
    // Logs at level 2 that the set-up stops with `code` at `step`, with the
    // SQL error, and answers `code`.
    static int stop(int code, const QString &step, const QString &sqlError);

    // The SQL error of a query, driver and database text together.
    static QString errorOf(const QSqlQuery &query);
    // Runs `statement` once more inside a savepoint that is always rolled
    // back, only to learn why it failed; changes nothing in the file.
    static QString replayError(QSqlDatabase &db, const QString &statement);
    // Why a write on `db` failed when the statement itself cannot be
    // replayed: tries a throw-away write in a rolled-back savepoint and
    // answers its error, or that the row itself was refused.
    static QString writeFailureCause(QSqlDatabase &db);
    // Runs a statement without values; true on success, `sqlError` filled
    // on failure.
    static bool run(QSqlDatabase &db, const QString &statement, QString *sqlError = nullptr);
};
