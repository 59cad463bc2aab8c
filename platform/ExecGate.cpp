// velkor-exec-gate: the first step of a program Velkor starts into a systemd scope of its own.
//   velkor-exec-gate BOUND_MS PROGRAM [ARG...]      with Velkor's end of a socket as fd 3
// It waits on fd 3 until Velkor lets it go (Velkor shuts its end once the scope's job has
// ended, or its own bound has passed) and then becomes PROGRAM by execv, in the same process,
// so the scope holds the program before it can start anything of its own. It goes on by itself
// after BOUND_MS, should Velkor hang, and at once should Velkor end: a start is never held for
// long. When the exec fails, Velkor reads its errno from fd 3; the program gets no fd 3.
//
// Plain C library only: it runs for every start, and what it loads delays the program.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr int kVelkor = 3;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 127;
    const int bound = std::atoi(argv[1]);
    pollfd gate{kVelkor, POLLIN, 0};
    // Velkor's shutdown, its end or the bound: whichever comes first. A signal that
    // interrupts the wait counts as the bound.
    ::poll(&gate, 1, bound > 0 ? bound : 0);
    ::fcntl(kVelkor, F_SETFD, FD_CLOEXEC);
    ::execv(argv[2], argv + 2);
    const int error = errno;
    [[maybe_unused]] const ssize_t told = ::write(kVelkor, &error, sizeof error);
    return 127;
}
