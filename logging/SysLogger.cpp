/*
 * Starts a logger without an owner and with one-line-at-a-time dispatch as the default.
 */
#include "SysLogger.h"

SysLogger::SysLogger()
    : owner(nullptr)
{
}

SysLogger::~SysLogger() = default;

bool SysLogger::writesConcurrently() const
{
    return false;
}
