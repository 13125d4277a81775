// Stands in for the analytics helper program in the start-up tests: it
// appends "start <pid>" to the file named by CAMVOX_TEST_HELPER_RECORD, then
// waits for SIGTERM or SIGINT and appends "end <pid>" before it exits. It
// also gets SIGTERM when the program that started it dies, so no stand-in
// outlives a test.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

void record(const char *word)
{
    const char *path = std::getenv("CAMVOX_TEST_HELPER_RECORD");
    if (!path || !*path)
        return;
    char line[64];
    const int size = std::snprintf(line, sizeof line, "%s %ld\n", word, static_cast<long>(getpid()));
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::write(fd, line, std::size_t(size)) < 0)
        std::perror("helper record");
    ::close(fd);
}

} // namespace

int main()
{
    sigset_t waited;
    sigemptyset(&waited);
    sigaddset(&waited, SIGTERM);
    sigaddset(&waited, SIGINT);
    sigprocmask(SIG_BLOCK, &waited, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1)
        raise(SIGTERM); // the parent died before the request: pending, taken below
    record("start");
    int received = 0;
    sigwait(&waited, &received);
    record("end");
    return 0;
}
