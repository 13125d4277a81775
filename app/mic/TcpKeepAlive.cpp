/*
 * Sets and reads back the four keep-alive options of a socket through setsockopt and getsockopt.
 * apply() and read() go through the same two helpers and the same option names, so what one writes
 * the other can compare. On systems that are not Unix both report failure and touch nothing.
 */
#include "mic/TcpKeepAlive.h"

#if defined(Q_OS_UNIX)
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/types.h>
#endif

namespace {

#if defined(Q_OS_UNIX)
#if defined(TCP_KEEPIDLE)
constexpr int kIdleOption = TCP_KEEPIDLE;
#elif defined(TCP_KEEPALIVE)
constexpr int kIdleOption = TCP_KEEPALIVE;
#endif

bool setOption(qintptr fd, int level, int name, int value)
{
    return ::setsockopt(static_cast<int>(fd), level, name, &value, sizeof(value)) == 0;
}

bool getOption(qintptr fd, int level, int name, int *value)
{
    // getsockopt takes the buffer size in and writes the stored size back, so it needs a variable.
    socklen_t length = sizeof(*value);
    return ::getsockopt(static_cast<int>(fd), level, name, value, &length) == 0;
}
#endif

} // namespace

TcpKeepAlive::Values TcpKeepAlive::microphoneLink()
{
    Values values;
    values.enabled = 1;
    values.idleSeconds = 3;
    values.intervalSeconds = 3;
    values.probeCount = 5;
    return values;
}

bool TcpKeepAlive::apply(qintptr descriptor, const Values &values)
{
    if (descriptor < 0)
        return false;
#if defined(Q_OS_UNIX)
    bool ok = setOption(descriptor, SOL_SOCKET, SO_KEEPALIVE, values.enabled);
    // The call stands before "&& ok", so a refused option does not keep the later ones from being
    // tried.
    ok = setOption(descriptor, IPPROTO_TCP, kIdleOption, values.idleSeconds) && ok;
    ok = setOption(descriptor, IPPROTO_TCP, TCP_KEEPINTVL, values.intervalSeconds) && ok;
    ok = setOption(descriptor, IPPROTO_TCP, TCP_KEEPCNT, values.probeCount) && ok;
    return ok;
#else
    Q_UNUSED(values)
    return false;
#endif
}

bool TcpKeepAlive::read(qintptr descriptor, Values *values)
{
    if (descriptor < 0 || !values)
        return false;
#if defined(Q_OS_UNIX)
    // An option that cannot be read stays 0, and *values is filled even when the result is false.
    Values result;
    bool ok = getOption(descriptor, SOL_SOCKET, SO_KEEPALIVE, &result.enabled);
    ok = getOption(descriptor, IPPROTO_TCP, kIdleOption, &result.idleSeconds) && ok;
    ok = getOption(descriptor, IPPROTO_TCP, TCP_KEEPINTVL, &result.intervalSeconds) && ok;
    ok = getOption(descriptor, IPPROTO_TCP, TCP_KEEPCNT, &result.probeCount) && ok;
    // SO_KEEPALIVE reads back as any non-zero value when on.
    result.enabled = result.enabled ? 1 : 0;
    *values = result;
    return ok;
#else
    return false;
#endif
}
