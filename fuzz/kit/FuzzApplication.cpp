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
        return new QCoreApplication(argc, argv);
    }();
    return app;
}
