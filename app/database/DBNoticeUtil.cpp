/*
 * Collects pending device changes in three static flags and turns them into Qt signals on request.
 * Setters raise flags, noticeDBStatus delivers and clears them, and forceNoticeDBChange signals at
 * once without them.
 */
#include "database/DBNoticeUtil.h"

bool DBNoticeUtil::insertDevice = false;
bool DBNoticeUtil::updateDevice = false;
bool DBNoticeUtil::deleteDevice = false;

DBNoticeUtil::DBNoticeUtil(QObject *parent)
    : QObject(parent)
{
}

DBNoticeUtil::~DBNoticeUtil() = default;

void DBNoticeUtil::setInsertDevice(bool on)
{
    insertDevice = on;
}

void DBNoticeUtil::setUpdateDevice(bool on)
{
    updateDevice = on;
}

void DBNoticeUtil::setDeleteDevice(bool on)
{
    deleteDevice = on;
}

void DBNoticeUtil::resetNoticeStatus()
{
    insertDevice = false;
    updateDevice = false;
    deleteDevice = false;
}

void DBNoticeUtil::noticeDBStatus(bool notify)
{
    // With insert and delete raised, the order is noticeInsertDevice, noticeDeleteDevice,
    // noticeChangeDevice. With notify false, pending flags are dropped silently.
    if (notify) {
        if (insertDevice)
            emit noticeInsertDevice();
        if (updateDevice)
            emit noticeUpdateDevice();
        if (deleteDevice)
            emit noticeDeleteDevice();
        // A receiver may have cleared the flags meanwhile.
        if (insertDevice || updateDevice || deleteDevice)
            emit noticeChangeDevice();
    }
    // This also clears a flag that a directly connected receiver raised during the signals above.
    resetNoticeStatus();
}

void DBNoticeUtil::forceNoticeDBChange(NoitceDBChangeType type)
{
    switch (type) {
    case Insert:
        emit noticeInsertDevice();
        break;
    case Update:
        emit noticeUpdateDevice();
        break;
    case Delete:
        emit noticeDeleteDevice();
        break;
    default:
        return;
    }
    emit noticeChangeDevice();
}
