// The Bosch log-in registry of Util. Every operation holds Util::mutex for
// its whole run and calls nothing else under it.
#include "foundation/Util.h"

#include <QMutexLocker>

// Shared by the functions below and guarded by mutex. A record enters with an empty sid, which
// setBoschSid fills in later.
QList<BoschLoginRecord> Util::boschLoggingList;
QMutex Util::mutex;

// True just while the account's record still has an empty sid; after setBoschSid stores a
// non-empty one, the same account yields false.
bool Util::checkBoschLogging(QString ip, QString user, QString password)
{
    QMutexLocker lock(&mutex);
    for (const BoschLoginRecord &record : qAsConst(boschLoggingList)) {
        if (record.sid.isEmpty() && record.hasAccount(ip, user, password))
            return true;
    }
    return false;
}

// An account that is already listed keeps its record, with its deviceId and sid untouched.
void Util::addBoschLogging(int deviceId, QString ip, QString user, QString password)
{
    // Built before the lock: a new record reads the configured default
    // password, which must not happen under the registry's mutex.
    BoschLoginRecord added;
    added.deviceId = deviceId;
    added.sid.clear();
    added.ip = ip;
    added.user = user;
    added.password = password;

    QMutexLocker lock(&mutex);
    for (const BoschLoginRecord &record : qAsConst(boschLoggingList)) {
        if (record.hasAccount(ip, user, password))
            return;
    }
    boschLoggingList.append(added);
}

// Either the id or the account is enough to match, so one call can drop several records.
void Util::removeBoschLogging(int deviceId, QString ip, QString user, QString password)
{
    QMutexLocker lock(&mutex);
    // Walks from the end because removeAt shifts the later elements down; going forwards would
    // skip the element after each removed one.
    for (int i = boschLoggingList.size() - 1; i >= 0; --i) {
        const BoschLoginRecord &record = boschLoggingList.at(i);
        if (record.deviceId == deviceId || record.hasAccount(ip, user, password))
            boschLoggingList.removeAt(i);
    }
}

// Changes the first record with this id; an unknown id leaves the list as it is.
void Util::setBoschSid(int deviceId, QString sid)
{
    QMutexLocker lock(&mutex);
    for (BoschLoginRecord &record : boschLoggingList) {
        if (record.deviceId == deviceId) {
            record.sid = sid;
            return;
        }
    }
}

// Finds the record by account and gives it a new id, after which setBoschSid can reach it under
// that id.
void Util::setBoschDeviceId(int deviceId, QString ip, QString user, QString password)
{
    QMutexLocker lock(&mutex);
    for (BoschLoginRecord &record : boschLoggingList) {
        if (record.hasAccount(ip, user, password)) {
            record.deviceId = deviceId;
            return;
        }
    }
}

// Returns a copy, so the caller can use it without the lock. List order decides: an earlier match
// by account wins over a later match by id.
BoschLoginRecord Util::getBoschLogging(int deviceId, QString ip, QString user, QString password)
{
    {
        QMutexLocker lock(&mutex);
        for (const BoschLoginRecord &record : qAsConst(boschLoggingList)) {
            if (record.deviceId == deviceId || record.hasAccount(ip, user, password))
                return record;
        }
    }
    // The inner block has released the mutex by now, because building a default record reads the
    // configured password.
    return BoschLoginRecord();
}
