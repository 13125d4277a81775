#include "SysLogger.h"

SysLogger::SysLogger()
    : owner(nullptr)
{
}

SysLogger::~SysLogger() = default;
