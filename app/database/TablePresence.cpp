/*
 * Takes a snapshot of the table names in sqlite_master and answers lookups from it. Later creates
 * and drops do not show until read() is called again.
 */
#include "database/TablePresence.h"

#include <QSqlQuery>

TablePresence TablePresence::read(QSqlDatabase &db)
{
    TablePresence presence;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"))) {
        while (query.next()) {
            const QString name = query.value(0).toString();
            // SQLite reserves this prefix for its own tables, such as sqlite_sequence, which
            // AUTOINCREMENT creates.
            if (!name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                presence.m_names.append(name);
        }
    }
    query.finish();
    return presence;
}

bool TablePresence::has(const char *table) const
{
    return has(QString::fromLatin1(table));
}

bool TablePresence::has(const QString &table) const
{
    return m_names.contains(table, Qt::CaseInsensitive);
}
