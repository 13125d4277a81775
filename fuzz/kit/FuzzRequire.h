#pragma once

// Ends the fuzz run with a crash report when an invariant breaks: prints
// "invariant broken: <what> (<value>)" and aborts, so libFuzzer keeps the
// input that broke it.
void fuzzRequire(bool condition, const char *what, long long value);
