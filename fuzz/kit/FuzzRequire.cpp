/*
 * Prints a failed check to stderr and aborts; a true condition just returns.
 */
#include "FuzzRequire.h"

#include <cstdio>
#include <cstdlib>

void fuzzRequire(bool condition, const char *what, long long value)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken: %s (%lld)\n", what, value);
    std::abort();
}
