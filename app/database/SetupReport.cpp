/*
 * Writes the set-up's log lines and finds the SQL error behind a failed step. run() executes one
 * statement and is the base for replayError(), which repeats a statement inside a savepoint and
 * undoes it, and writeFailureCause() uses that with a probe table. The connection must be open.
 */
#include "database/SetupReport.h"

#include "foundation/Util.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kFunction = QStringLiteral("creatDeviceTable");
const QString kReplaySavepoint = QStringLiteral("camvox_setup_replay");

} // namespace

void SetupReport::info(const QString &message)
{
    Util::writeLog(kFunction, message, false, TraceHub::MAJOR_MSG);
}

void SetupReport::error(const QString &message)
{
    Util::writeLog(kFunction, message, false, TraceHub::ERROR);
}

int SetupReport::stop(int code, const QString &step, const QString &sqlError)
{
    // The two texts go in through one arg() call, so a percent marker inside the step or the error
    // is not replaced by mistake.
    error(QStringLiteral("creatDeviceTable .. stopped with code %1 .. %2 .. SQL error: %3")
              .arg(code)
              .arg(step, sqlError.isEmpty() ? QStringLiteral("(none reported)") : sqlError));
    return code;
}

QString SetupReport::errorOf(const QSqlQuery &query)
{
    const QSqlError sqlError = query.lastError();
    QString text = sqlError.databaseText();
    if (!sqlError.driverText().isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral(" / ");
        text += sqlError.driverText();
    }
    return text;
}

QString SetupReport::replayError(QSqlDatabase &db, const QString &statement)
{
    QString failure;
    // Without an open savepoint the replay could not be undone, so the statement is not run and
    // this error is answered instead.
    if (!run(db, QStringLiteral("SAVEPOINT ") + kReplaySavepoint, &failure))
        return failure;
    run(db, statement, &failure);
    // ROLLBACK TO leaves the savepoint on the stack, so RELEASE must follow. Neither call receives
    // the error pointer, which keeps the replay's own error intact.
    run(db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + kReplaySavepoint);
    run(db, QStringLiteral("RELEASE SAVEPOINT ") + kReplaySavepoint);
    return failure;
}

QString SetupReport::writeFailureCause(QSqlDatabase &db)
{
    const QString failure =
        replayError(db, QStringLiteral("CREATE TABLE camvox_write_probe (probe INTEGER)"));
    return failure.isEmpty()
               ? QStringLiteral("the row was refused (the file itself accepts writes)")
               : failure;
}

bool SetupReport::run(QSqlDatabase &db, const QString &statement, QString *sqlError)
{
    QSqlQuery query(db);
    const bool ok = query.exec(statement);
    if (!ok && sqlError)
        *sqlError = errorOf(query);
    query.finish();
    return ok;
}
