#pragma once

#include <QSqlDriverPlugin>

// Makes the driver available to QSqlDatabase under the name "SQLITECIPHER".
class SqlCipherDriverPlugin : public QSqlDriverPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QSqlDriverFactoryInterface_iid FILE "sqlcipher.json")

public:
    QSqlDriver *create(const QString &name) override;
};
