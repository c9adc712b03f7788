#pragma once
// The supervisor run for real in a test: small /bin/sh scripts are the programs, and what they
// start is found among all processes by a sleep length no other process has (the scripts'
// shells carry one as their name).
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tovin::supervisor::test_support {

using namespace std::chrono_literals;

// Every script's shell has marker(kShellMarker) as its name ($0).
constexpr int kShellMarker = 9;

// A sleep length no other process has, so the test finds the sleep among all processes.
inline std::string marker(int which) {
    return std::to_string(300000 + ::getpid() % 100000) + "." + std::to_string(which);
}

// Ids of the processes with argument as a word of their command line.
inline std::vector<pid_t> processesWith(const std::string& argument) {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    while (const dirent* entry = proc != nullptr ? ::readdir(proc) : nullptr) {
        std::ifstream cmdline(std::string("/proc/") + entry->d_name + "/cmdline");
        std::string word;
        while (std::getline(cmdline, word, '\0')) {
            if (word == argument) {
                found.push_back(std::atoi(entry->d_name));
                break;
            }
        }
    }
    if (proc != nullptr)
        ::closedir(proc);
    return found;
}

inline bool isRunningWith(const std::string& argument) {
    return !processesWith(argument).empty();
}

// A failing test leaves nothing behind that would hold a pipe of whoever runs the tests.
inline void killLeftovers() {
    for (const int which : {1, 2, 3, 4, 5, 6, kShellMarker}) {
        for (const pid_t pid : processesWith(marker(which)))
            ::kill(pid, SIGKILL);
    }
}

inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Who runs the supervisor: this test's user, or the user nobody (when this is root).
enum class RunAs { Self, Nobody };

constexpr const char* kSetpriv = "/usr/bin/setpriv";

// Whether the tests can run as nobody: root with setpriv.
inline bool canRunAsNobody() {
    return ::geteuid() == 0 && ::access(kSetpriv, X_OK) == 0;
}

// The command that runs script under the supervisor, as who.
inline std::vector<std::string> supervisorCommand(const std::string& script,
                                                  const std::vector<std::string>& options,
                                                  RunAs who) {
    std::vector<std::string> words;
    if (who == RunAs::Nobody)
        words = {kSetpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
    words.emplace_back(TOVIN_SUPERVISOR_EXE);
    words.insert(words.end(), options.begin(), options.end());
    for (const char* word : {"/bin/sh", "-c"})
        words.emplace_back(word);
    words.push_back(script);
    words.push_back(marker(kShellMarker));
    return words;
}

// The supervisor running a script (or any command), with its standard input and output in
// pipes.
class Supervised {
public:
    explicit Supervised(const std::string& script, const std::vector<std::string>& options = {},
                        RunAs who = RunAs::Self)
        : Supervised(supervisorCommand(script, options, who)) {}
    explicit Supervised(std::vector<std::string> words) {
        int out[2];
        int in[2];
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(in[0], 0);
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            _exit(99);
        }
        ::close(out[1]);
        ::close(in[0]);
        out_ = out[0];
        in_ = in[1];
    }
    ~Supervised() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
        ::close(in_);
    }

    pid_t pid() const { return pid_; }

    int& input() { return in_; }

    void type(const std::string& text) const {
        EXPECT_EQ(::write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // Reads output until it holds text; false when the pipe ends or 10 s pass first.
    bool printed(const std::string& text) {
        char buffer[256];
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (output_.find(text) == std::string::npos) {
            pollfd readable{out_, POLLIN, 0};
            if (::poll(&readable, 1, 100) == 0) {
                if (std::chrono::steady_clock::now() > end)
                    return false;
                continue;
            }
            const ssize_t got = ::read(out_, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            output_.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    // The supervisor's wait status once it has ended; nothing when it did not end in time.
    std::optional<int> status(std::chrono::milliseconds limit = 10s) {
        waitUntil(
            [this] {
                int status = 0;
                if (::waitpid(pid_, &status, WNOHANG) == pid_)
                    status_ = status;
                return status_.has_value();
            },
            limit);
        return status_;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    std::string output_;
    std::optional<int> status_;
};

inline std::string describe(int status) {
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    return WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "other";
}

inline std::vector<RunAs> usersToRunAs() {
    if (canRunAsNobody())
        return {RunAs::Self, RunAs::Nobody};
    return {RunAs::Self};
}

inline const char* nameOf(RunAs who) {
    return who == RunAs::Self ? "this user" : "nobody";
}

}  // namespace tovin::supervisor::test_support
