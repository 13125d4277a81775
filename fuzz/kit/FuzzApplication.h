#pragma once

class QCoreApplication;

// The one application object of a fuzz program, made on the first call with
// the offscreen platform (the code under test runs on this, the GUI thread,
// as in the program) and without the periodic poll of Qt's bearer thread.
// The name counts only on the first call.
QCoreApplication *fuzzApplication(const char *programName);
