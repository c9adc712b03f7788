// The supervisor run for real: small /bin/sh scripts are the programs, and what they start is
// found among all processes by a sleep length no other process has.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "process_tree.h"

namespace tovin::supervisor {
namespace {

using namespace std::chrono_literals;

// The line holds the id, the name in brackets, the state and the parent. The name may hold
// brackets itself, so it ends at the last closing one: in "1234 (a) b) (c) R 5 1 1" that leaves R
// as the state and 5 as the parent, while stopping at the first would leave "b)" and "(c)" in
// their places.
TEST(ParentInStat, readsTheParentAfterTheCommandNameWhateverTheNameHolds) {
    struct Case {
        std::string stat;
        std::optional<pid_t> parent;
    };
    // Parent 0 is a real answer, the one for process 1, so a line that cannot be read must give
    // nullopt and not 0.
    const Case cases[] = {
        {"1234 (sleep) S 77 1234 1234 0 -1", 77},
        {"1234 (a) b) (c) R 5 1 1", 5},
        {"1234 (with blank) Z 1 0", 1},
        {"1 (init) S 0 1 1", 0},
        {"1234 (sleep) S", std::nullopt},
        {"1234 sleep S 77", std::nullopt},
        {"1234 (sleep) S x7", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parentInStat(c.stat), c.parent) << c.stat;
}

TEST(DescendantsOf, findsTheWholeSubtreeEachProcessAfterItsParentAndNothingElse) {
    // Each entry is an id and its parent. 30 comes before its parent 20, so a single pass in table
    // order would miss it. Below 10 lie 20 and 11, then 30 and 12, then 31; 40 and 41 hang from 1
    // and must stay out.
    const std::vector<ProcessEntry> processes = {
        {30, 20}, {20, 10}, {11, 10}, {10, 1}, {40, 1}, {41, 40}, {31, 30}, {12, 11},
    };
    const std::vector<ProcessEntry> found = descendantsOf(10, processes);
    std::vector<pid_t> ids;
    for (const ProcessEntry& entry : found)
        ids.push_back(entry.pid);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<pid_t>{11, 12, 20, 30, 31}));
    for (std::size_t at = 0; at < found.size(); ++at) {
        // 10 is not part of its own result, so its direct children have no parent to look for in
        // found.
        if (found[at].parent == 10)
            continue;
        bool parentBefore = false;
        for (std::size_t before = 0; before < at; ++before)
            parentBefore |= found[before].pid == found[at].parent;
        EXPECT_TRUE(parentBefore) << found[at].pid;
    }
    EXPECT_TRUE(descendantsOf(41, processes).empty());
    // Ids reused while the table was read can make a loop; it must still end.
    EXPECT_EQ(descendantsOf(50, {{51, 50}, {52, 51}, {51, 52}}).size(), 2u);
}

// A sleep length no other process has, so the test finds the sleep among all processes.
std::string marker(int which) {
    // The whole part lies between 300000 and 399999 seconds, more than three days, so no sleep
    // ends by itself during a test. Process 4321 gets "304321.2" for marker(2).
    return std::to_string(300000 + ::getpid() % 100000) + "." + std::to_string(which);
}

// Ids of the processes with argument as a word of their command line.
std::vector<pid_t> processesWith(const std::string& argument) {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    while (const dirent* entry = proc != nullptr ? ::readdir(proc) : nullptr) {
        // A process that ends between readdir and this open gives a stream that fails at once and
        // adds nothing. A zombie's cmdline is empty, so a process that has ended but was not
        // reaped does not count as running.
        std::ifstream cmdline(std::string("/proc/") + entry->d_name + "/cmdline");
        std::string word;
        while (std::getline(cmdline, word, '\0')) {
            // The whole word must match: a shell has the marker inside its longer script argument
            // and is not taken for the sleep.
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

bool isRunningWith(const std::string& argument) {
    return !processesWith(argument).empty();
}

// A failing test leaves nothing behind that would hold a pipe of whoever runs the tests.
void killLeftovers() {
    // These are the numbers the tests pass to marker(); a further one has to be added here, or its
    // sleep outlives a failing test.
    for (const int which : {1, 2, 3, 4}) {
        for (const pid_t pid : processesWith(marker(which)))
            ::kill(pid, SIGKILL);
    }
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The supervisor running a script, with its standard input and output in pipes.
class Supervised {
public:
    explicit Supervised(const std::string& script, std::vector<std::string> options = {}) {
        int out[2];
        int in[2];
        // Close-on-exec keeps the pipes' own descriptors out of the supervisor; the copies dup2
        // makes on 0 and 1 lose the flag and stay. Otherwise the child would hold the write end of
        // its own input and never see it end.
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
        std::vector<std::string> words{TOVIN_SUPERVISOR_EXE};
        words.insert(words.end(), options.begin(), options.end());
        for (const char* word : {"/bin/sh", "-c"})
            words.emplace_back(word);
        words.push_back(script);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(in[0], 0);
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            // Reached only when execv failed. _exit skips the exit handlers inherited from the
            // test process, and 99 is a code no test expects.
            _exit(99);
        }
        ::close(out[1]);
        ::close(in[0]);
        // The parent has just given up its copies of the child's ends; with out[1] still open
        // here, read() would never report the end of the output.
        out_ = out[0];
        in_ = in[1];
    }
    ~Supervised() {
        // Once status() has reaped the child, its id may belong to another process, so only an
        // unreaped child is killed and waited for.
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
        ::close(in_);
    }

    pid_t pid() const { return pid_; }

    // A reference, so that a test can close the input early and leave -1 in its place; the
    // destructor then cannot close a descriptor that has been reused.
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
                // waitpid yields the status only once; later calls fail and leave status_ alone,
                // so status() can be asked again.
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

std::string describe(int status) {
    // Tests pass -1 for a supervisor that did not end in time: it is neither an exit nor a signal
    // and reads "other", which no test expects.
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    return WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "other";
}

TEST(Supervisor, endsAsTheProgramEnded) {
    struct Case {
        const char* script;
        std::string expected;
    };
    // $$ is the shell itself, so the last three programs die of a signal. The supervisor has to
    // die of the same one: turning it into a code such as 137 would read "exit 137" and fail.
    const Case cases[] = {
        {"exit 0", "exit 0"},
        {"exit 3", "exit 3"},
        {"kill -KILL $$", "signal 9"},
        {"kill -TERM $$", "signal 15"},
        {"kill -SEGV $$", "signal 11"},
    };
    for (const Case& c : cases) {
        Supervised run(c.script);
        const std::optional<int> status = run.status();
        ASSERT_TRUE(status) << c.script;
        EXPECT_EQ(describe(*status), c.expected) << c.script;
    }
}

TEST(Supervisor, passesTheProgramItsOwnOutputAndInput) {
    Supervised run("echo ready; read line; echo \"got $line\"; read other || echo end");
    ASSERT_TRUE(run.printed("ready\n"));
    run.type("Ann\n");
    EXPECT_TRUE(run.printed("got Ann\n"));
    // Without a newline before the end of input, read fails although it got text, so the shell
    // prints end only once the close below has reached it.
    run.type("no end of line");
    ::close(std::exchange(run.input(), -1));
    EXPECT_TRUE(run.printed("end\n"));
    EXPECT_EQ(describe(run.status().value_or(-1)), "exit 0");
}

TEST(Supervisor, reportsAProgramThatCannotStartOnTheStatusDescriptor) {
    struct Case {
        std::string program;
        std::string reason;
    };
    const Case cases[] = {
        {"/no/such/program", "execve: No such file or directory"},
        {"/dev/null", "execve: Permission denied"},
        {"/bin/true", ""},
    };
    for (const Case& c : cases) {
        // Made without close-on-exec, unlike the pipes of Supervised, because the supervisor must
        // inherit the write end and is told its number.
        int status[2];
        ASSERT_EQ(::pipe(status), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(status[0]);
            const std::string fd = std::to_string(status[1]);
            ::execl(TOVIN_SUPERVISOR_EXE, TOVIN_SUPERVISOR_EXE, "--status-fd", fd.c_str(),
                    c.program.c_str(), static_cast<char*>(nullptr));
            _exit(99);
        }
        ::close(status[1]);
        std::string reported;
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::read(status[0], buffer, sizeof buffer)) > 0)
            reported.append(buffer, static_cast<std::size_t>(got));
        ::close(status[0]);
        int exit = 0;
        ::waitpid(pid, &exit, 0);
        EXPECT_EQ(reported, c.reason) << c.program;
        EXPECT_EQ(describe(exit), c.reason.empty() ? "exit 0" : "exit 127") << c.program;
    }
}

// The three ways a program leaves something running: a child, a child in a session of its
// own, and the orphan of a shell that has ended.
std::string startsThreeKindsOfChildren() {
    // setsid takes the second sleep out of the shell's process group, so a signal to that group
    // would miss it. The inner sh ends at once, so the third no longer has the shell that started
    // it as its parent.
    return "sleep " + marker(1) + " & setsid sleep " + marker(2) + " & sh -c 'sleep " +
           marker(3) + " &'; echo started; ";
}

bool noMarkerLeft() {
    return waitUntil([] {
        return !isRunningWith(marker(1)) && !isRunningWith(marker(2)) &&
               !isRunningWith(marker(3));
    }, 1s);
}

bool allMarkersRunning() {
    // The word started can be printed before a background sleep has replaced its shell, so a
    // signal sent on that word alone might arrive before the marker shows in a command line.
    return waitUntil([] {
        return isRunningWith(marker(1)) && isRunningWith(marker(2)) && isRunningWith(marker(3));
    }, 5s);
}

class SupervisorTree : public ::testing::Test {
protected:
    void TearDown() override { killLeftovers(); }
};

TEST_F(SupervisorTree, aSignalToEndItEndsEverythingTheProgramStarted) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        Supervised run(startsThreeKindsOfChildren() + "sleep " + marker(4));
        ASSERT_TRUE(run.printed("started"));
        ASSERT_TRUE(allMarkersRunning());
        ::kill(run.pid(), signal);
        EXPECT_EQ(describe(run.status().value_or(-1)), "signal 9") << "the program was killed";
        EXPECT_TRUE(noMarkerLeft()) << strsignal(signal);
    }
}

TEST_F(SupervisorTree, whatTheProgramLeftRunningEndsWithIt) {
    // No signal is sent here: the shell ends by itself, and its code 4 must survive the clean-up
    // of its children.
    Supervised run(startsThreeKindsOfChildren() + "exit 4");
    ASSERT_TRUE(run.printed("started"));
    EXPECT_EQ(describe(run.status().value_or(-1)), "exit 4");
    EXPECT_TRUE(noMarkerLeft());
}

TEST_F(SupervisorTree, anInterruptReachesTheProgramFirstAndTheRestEndsAfterTheGrace) {
    // The shell's trap runs once the sleep it waits for has heard the interrupt too.
    Supervised polite("trap 'echo bye; exit 5' INT; " + startsThreeKindsOfChildren() +
                      "sleep " + marker(4) + " & wait");
    ASSERT_TRUE(polite.printed("started"));
    ASSERT_TRUE(allMarkersRunning());
    ::kill(polite.pid(), SIGINT);
    EXPECT_TRUE(polite.printed("bye"));
    EXPECT_EQ(describe(polite.status().value_or(-1)), "exit 5");
    EXPECT_TRUE(noMarkerLeft());

    // The shell ignores the interrupt, and its sleeps inherit that, so it runs on until the 300 ms
    // of grace are over and it is killed, well within the 10 s status() waits.
    Supervised deaf("trap '' INT; echo started; while :; do sleep 0.05; done", {"--grace-ms", "300"});
    ASSERT_TRUE(deaf.printed("started"));
    ::kill(deaf.pid(), SIGINT);
    EXPECT_EQ(describe(deaf.status().value_or(-1)), "signal 9");
}

}  // namespace
}  // namespace tovin::supervisor
