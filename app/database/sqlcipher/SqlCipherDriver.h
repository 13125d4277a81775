#pragma once

#include <QList>
#include <QSqlDriver>
#include <QVector>

struct sqlite3;
class SqlCipherResult;

// The "SQLITECIPHER" Qt SQL driver: SQLite databases encrypted with
// SQLCipher 4. The password given to the connection is the passphrase; it is
// handed to the library's key API and not kept after the open.
class SqlCipherDriver : public QSqlDriver
{
    Q_OBJECT

public:
    explicit SqlCipherDriver(QObject *parent = nullptr);
    ~SqlCipherDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString &db, const QString &user, const QString &password,
              const QString &host, int port, const QString &connectOptions) override;
    void close() override;
    QSqlResult *createResult() const override;

    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString &tableName) const override;
    QSqlIndex primaryIndex(const QString &tableName) const override;
    QString escapeIdentifier(const QString &identifier, IdentifierType type) const override;

    // For the results of this connection.
    sqlite3 *connection() const { return m_db; }
    void attachResult(SqlCipherResult *result) const;
    void detachResult(SqlCipherResult *result) const;

private:
    bool runTransactionStatement(const char *sql, const QString &what);
    struct ColumnInfo
    {
        QString name;
        QString declaredType;
        bool notNull = false;
        QString defaultValue;
        int primaryKeyPosition = 0;
    };
    QVector<ColumnInfo> tableInfo(const QString &tableName) const;
    QVector<ColumnInfo> tableInfo(const QString &table, const QString &schema) const;
    void failOpen(const QString &message, int code);

    sqlite3 *m_db = nullptr;
    mutable QList<SqlCipherResult *> m_results;
};
