#pragma once

#include <QString>

// One entry of the Bosch log-in registry kept by Util: the group that owns a
// log-in to a Bosch system, its session id and the account it logged in with.
class BoschLoginRecord
{
public:
    // A new record: device id 0, empty session id and address, user
    // "camvox" and the configured default Bosch password.
    BoschLoginRecord();

    int deviceId;
    QString sid;
    QString ip;
    QString user;
    QString password;

    static QString defaultUser();

    // True when address, user and password equal the given ones (exact,
    // case-sensitive).
    bool hasAccount(const QString &ip, const QString &user, const QString &password) const;
};
