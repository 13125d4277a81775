#include "FuzzApplication.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstring>

QCoreApplication *fuzzApplication(const char *programName)
{
    static int argc = 1;
    static char name[64] = {};
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = [programName]() {
        std::strncpy(name, programName, sizeof(name) - 1);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // A network manager starts Qt's bearer thread, which polls the
        // network interfaces and allocates while an input runs; libFuzzer
        // then counts more allocations than frees and runs the input again
        // to look for a leak. No target needs the interface list: the poll
        // is put off for the life of the run.
        qputenv("QT_BEARER_POLL_TIMEOUT", "2147483647");
        return new QCoreApplication(argc, argv);
    }();
    return app;
}
