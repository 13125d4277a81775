#include "database/SqlSavepoint.h"

#include <QSqlQuery>

SqlSavepoint::SqlSavepoint(QSqlDatabase &db, const QString &name)
    : m_db(db)
    , m_name(name)
    , m_open(false)
{
    m_open = run(QStringLiteral("SAVEPOINT ") + m_name);
}

SqlSavepoint::~SqlSavepoint()
{
    rollback();
}

bool SqlSavepoint::isOpen() const
{
    return m_open;
}

bool SqlSavepoint::release()
{
    if (!m_open)
        return false;
    if (run(QStringLiteral("RELEASE SAVEPOINT ") + m_name)) {
        m_open = false;
        return true;
    }
    rollback();
    return false;
}

void SqlSavepoint::rollback()
{
    if (!m_open)
        return;
    // Rolling back to the savepoint keeps it on the stack; releasing it
    // afterwards removes it and ends the transaction it may have begun.
    run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    run(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    m_open = false;
}

bool SqlSavepoint::run(const QString &statement)
{
    QSqlQuery query(m_db);
    const bool ok = query.exec(statement);
    query.finish();
    return ok;
}
