#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVector>

class DeviceManager;

// Brings a V2 database to the current layout in place: adds the columns that
// later releases introduced (appended in the column order of a new file),
// gives every group a blank remarks row and nine coverage rows where it has
// none. Every failure is ignored; the next start tries again.
class V2Upgrade
{
public:
    struct AddedColumn {
        const char *table;
        const char *column;
        const char *declaration;
    };
    // The columns in the order they are added.
    static const QVector<AddedColumn> &addedColumns();

    V2Upgrade(DeviceManager &manager, QSqlDatabase &db);
    void run();

    // Adds `column` to `table` when the probe "SELECT <column> FROM <table>"
    // fails. Shared with the V1 upgrade.
    static void addColumnIfMissing(QSqlDatabase &db, const QString &table,
                                   const QString &column, const QString &declaration);

private:
    void addMissingColumns();
    void addMissingRemarksRows();
    void addMissingCoverageRows();

    DeviceManager &m_manager;
    QSqlDatabase &m_db;
};
