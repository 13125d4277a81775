#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The user tables of a database file, looked up by name without regard to
// letter case (SQLite itself treats table names that way).
class TablePresence
{
public:
    // Reads the table list of `db`; an unreadable list counts as empty.
    static TablePresence read(QSqlDatabase &db);

    bool has(const char *table) const;
    bool has(const QString &table) const;
    const QStringList &names() const { return m_names; }

private:
    QStringList m_names;
};
