#pragma once

#include <QPointer>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>
#include <QVector>

#include "database/sqlcipher/SqlCipherColumnType.h"

struct sqlite3_stmt;
class SqlCipherDriver;

// One statement on an SQLITECIPHER connection.
//
// A scrollable result reads every row when it runs and keeps them, so the
// statement holds no lock afterwards. A forward-only result reads one row at
// a time. Any number of results may be active on one connection at once.
class SqlCipherResult : public QSqlResult
{
public:
    explicit SqlCipherResult(const SqlCipherDriver *driver);
    ~SqlCipherResult() override;

    // The connection is closing: drop the statement.
    void finalizeStatement();

protected:
    bool reset(const QString &query) override;
    bool prepare(const QString &query) override;
    bool exec() override;
    QVariant data(int field) override;
    bool isNull(int field) override;
    bool fetch(int row) override;
    bool fetchNext() override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant lastInsertId() const override;
    void detachFromResultSet() override;

private:
    using Row = QVector<QVariant>;

    bool bindValues();
    bool bindOne(int index, const QVariant &value);
    void buildRecord();
    void readRow(Row *row) const;
    QVariant columnValue(int column) const;
    bool stepForward();
    void clearRows();
    void reportStatementError(const QString &driverText, int code);
    const Row *currentRow() const;

    QPointer<SqlCipherDriver> m_driver;
    sqlite3_stmt *m_stmt = nullptr;
    QSqlRecord m_record;
    QVector<SqlCipherColumnType::Kind> m_columnKinds;
    QVector<Row> m_rows;       // every row of a scrollable result
    Row m_current;             // the current row of a forward-only result
    bool m_firstRowWaiting = false;
    bool m_stepping = false;
    int m_rowsAffected = -1;
    QVariant m_lastInsertId;
};
