// Arbitrary device text through the Shure handler inside its engine: the
// focus, the trigger timer and the preset requests it leads to.

#include "ShureFuzzEngine.h"
#include "ShureFuzzInput.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_shure_engine";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = []() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QCoreApplication(argc, argv);
    }();
    return app;
}

ShureFuzzEngine *engine()
{
    static ShureFuzzEngine *rig = []() {
        auto *made = new ShureFuzzEngine();
        if (!made->isReady()) {
            std::fprintf(stderr, "the Shure link on loopback could not be set up\n");
            std::abort();
        }
        return made;
    }();
    return rig;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    const ShureFuzzInput input(data, size);
    engine()->run(input);
    return 0;
}
