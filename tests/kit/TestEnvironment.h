#pragma once

#include <QString>

// Helpers shared by all tests.
namespace TestEnvironment {

// True when the test runs inside the throw-away home and data root that
// tests/isolated.sh prepares; tests that write files call this first.
bool isIsolated();

// The folder that holds the built programs and libTraceHub.
QString binaryFolder();

} // namespace TestEnvironment
