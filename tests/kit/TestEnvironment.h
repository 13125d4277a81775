#pragma once

#include <QString>

// Helpers shared by all tests.
namespace TestEnvironment {

// True when the test runs inside the throw-away home and data root that
// tests/isolated.sh prepares; tests that write files call this first.
bool isIsolated();

// The folder that holds the built programs and libTraceHub.
QString binaryFolder();

// How long to wait for something the program does: `ms` in the normal
// build, a multiple in a sanitizer build, whose test environment sets
// CAMVOX_TEST_WAIT_SCALE (the program runs several times slower there).
int waitMs(int ms);

} // namespace TestEnvironment
