#include "platform/CrashSignalHandler.h"

#include "TraceHub.h"

#include <QCoreApplication>
#include <QFile>
#include <QtDebug>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const int kCrashSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS};

// The executable's path in the system's encoding, prepared before any crash
// so that the handler neither converts nor allocates.
constexpr std::size_t kPathCapacity = 4096;
char executablePath[kPathCapacity];
bool executablePathReady = false;

// A stack of its own for the handler, so a stack overflow of the main
// thread can still be handled.
char *alternateStack = nullptr;

pid_t forkInHandler()
{
#if defined(__GLIBC__) && defined(__GLIBC_PREREQ)
#if __GLIBC_PREREQ(2, 34)
    // Unlike fork(), _Fork() runs no at-fork handlers (malloc's among
    // them), so it cannot deadlock on a lock the crashed thread held.
    return _Fork();
#else
    return fork();
#endif
#else
    return fork();
#endif
}

void captureExecutablePath()
{
    QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || std::size_t(native.size()) >= kPathCapacity) {
        qWarning() << "Crash restart disabled: no usable executable path" << path;
        executablePathReady = false;
        return;
    }
    std::memcpy(executablePath, native.constData(), std::size_t(native.size()) + 1);
    executablePathReady = true;
}

void installAlternateStack()
{
    if (alternateStack)
        return;
    const std::size_t size = std::size_t(SIGSTKSZ) < 65536 ? 65536 : std::size_t(SIGSTKSZ);
    alternateStack = static_cast<char *>(std::malloc(size));
    if (!alternateStack)
        return;
    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = alternateStack;
    stack.ss_size = size;
    stack.ss_flags = 0;
    if (sigaltstack(&stack, nullptr) != 0) {
        std::free(alternateStack);
        alternateStack = nullptr;
    }
}

} // namespace

void CrashSignalHandler::install()
{
    captureExecutablePath();
    installAlternateStack();

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = &CrashSignalHandler::handle;
    sigemptyset(&action.sa_mask);
    for (int number : kCrashSignals)
        sigaddset(&action.sa_mask, number);
    // A fault inside the handler itself then ends the process the default way.
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (int number : kCrashSignals)
        sigaction(number, &action, nullptr);

    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

void CrashSignalHandler::handle(int)
{
    if (TraceHub::handlerCrash() && executablePathReady) {
        const pid_t child = forkInHandler();
        if (child == 0) {
            // The new program starts with no signal blocked and the default
            // action for every signal this program changed.
            struct sigaction byDefault;
            std::memset(&byDefault, 0, sizeof byDefault);
            byDefault.sa_handler = SIG_DFL;
            sigemptyset(&byDefault.sa_mask);
            for (int number : kCrashSignals)
                sigaction(number, &byDefault, nullptr);
            sigaction(SIGPIPE, &byDefault, nullptr);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);

            char *const arguments[] = {executablePath, nullptr};
            execv(executablePath, arguments);
            _exit(127);
        }
    }
    _exit(0);
}
