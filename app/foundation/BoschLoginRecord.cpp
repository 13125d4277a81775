/*
 * Fills a new record with default account values and tells whether a record belongs to a given
 * account.
 */
#include "foundation/BoschLoginRecord.h"

#include "foundation/ConfiguredSecrets.h"

BoschLoginRecord::BoschLoginRecord()
    : deviceId(0)
    , user(defaultUser())
    , password(ConfiguredSecrets::defaultBoschPassword())
{
}

QString BoschLoginRecord::defaultUser()
{
    return QStringLiteral("camvox");
}

// deviceId and sid play no part in the match.
bool BoschLoginRecord::hasAccount(const QString &otherIp, const QString &otherUser,
                                  const QString &otherPassword) const
{
    return ip == otherIp && user == otherUser && password == otherPassword;
}
