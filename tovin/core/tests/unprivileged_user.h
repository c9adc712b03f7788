#pragma once
// Checks that only hold for an ordinary user: the administrator may write any folder, so a
// test run as root runs such a check in a child that has become the user nobody.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tovin::test_support {

inline constexpr uid_t kNobody = 65534;

/// Runs check as the unprivileged user nobody when the tests run as root, else as the user;
/// true when check returned true.
inline bool asUnprivilegedUser(const std::function<bool()>& check) {
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Runs check in a child process, so that it may change the environment freely; true when
/// check returned true.
inline bool inChildProcess(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(check() ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tovin::test_support
