#pragma once

#include <QSqlDatabase>
#include <QString>

// Makes a run of statements on one connection all-or-nothing: the savepoint
// opens on construction, release() keeps the work, and a savepoint that was
// not released is rolled back when the object goes away. Savepoints nest, so
// this works whether or not the caller has a transaction of its own open.
class SqlSavepoint
{
public:
    // name must be a plain identifier chosen by the program.
    SqlSavepoint(QSqlDatabase &db, const QString &name);
    ~SqlSavepoint();

    SqlSavepoint(const SqlSavepoint &) = delete;
    SqlSavepoint &operator=(const SqlSavepoint &) = delete;

    // True when the savepoint could be opened.
    bool isOpen() const;
    // Keeps everything done since the savepoint opened; true on success.
    // When the release fails the work is rolled back.
    bool release();
    // Undoes everything done since the savepoint opened.
    void rollback();

private:
    bool run(const QString &statement);

    QSqlDatabase &m_db;
    QString m_name;
    bool m_open;
};
