// The supervisor run for real: small /bin/sh scripts are the programs, and what they start is
// found among all processes by a sleep length no other process has (the scripts' shells carry
// one as their name). Run as root, the tests that matter to students also run as the user
// nobody, through setpriv, since an ordinary user takes another way into the namespaces.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "process_tree.h"
#include "supervised_program.h"

namespace tovin::supervisor {
namespace {

using namespace std::chrono_literals;
using namespace test_support;

TEST(ParentInStat, readsTheParentAfterTheCommandNameWhateverTheNameHolds) {
    struct Case {
        std::string stat;
        std::optional<pid_t> parent;
    };
    const Case cases[] = {
        {"1234 (sleep) S 77 1234 1234 0 -1", 77}, {"1234 (a) b) (c) R 5 1 1", 5},
        {"1234 (with blank) Z 1 0", 1},           {"1 (init) S 0 1 1", 0},
        {"1234 (sleep) S", std::nullopt},         {"1234 sleep S 77", std::nullopt},
        {"1234 (sleep) S x7", std::nullopt},      {"", std::nullopt},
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

TEST(Supervisor, endsAsTheProgramEnded) {
    struct Case {
        const char* script;
        std::string expected;
    };
    const Case cases[] = {
        {"exit 0", "exit 0"},           {"exit 3", "exit 3"},
        {"kill -KILL $$", "signal 9"},  {"kill -TERM $$", "signal 15"},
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
    return "sleep " + marker(1) + " & setsid sleep " + marker(2) + " & sh -c 'sleep " + marker(3) +
           " &'; echo started; ";
}

bool noMarkerLeft() {
    return waitUntil(
        [] {
            return !isRunningWith(marker(1)) && !isRunningWith(marker(2)) &&
                   !isRunningWith(marker(3));
        },
        1s);
}

bool allMarkersRunning() {
    return waitUntil(
        [] {
            return isRunningWith(marker(1)) && isRunningWith(marker(2)) && isRunningWith(marker(3));
        },
        5s);
}

bool noMarkerLeftOf(std::initializer_list<int> which) {
    return waitUntil(
        [which] {
            return std::none_of(which.begin(), which.end(),
                                [](int one) { return isRunningWith(marker(one)); });
        },
        1s);
}

class SupervisorTree : public ::testing::Test {
protected:
    void TearDown() override { killLeftovers(); }
};

// The two ways the supervisor holds a tree: the namespace the kernel gives here, and the
// subreaper it falls back on where there is none.
struct Scope {
    const char* name;
    std::vector<std::string> options;
};
const Scope kScopes[] = {{"namespace", {}}, {"descendants only", {"--descendants-only"}}};

TEST_F(SupervisorTree, aSignalToEndItEndsEverythingTheProgramStarted) {
    for (const Scope& scope : kScopes) {
        for (const int signal : {SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(scope.name) + ", " + strsignal(signal));
            Supervised run(startsThreeKindsOfChildren() + "sleep " + marker(4), scope.options);
            ASSERT_TRUE(run.printed("started"));
            ASSERT_TRUE(allMarkersRunning());
            ::kill(run.pid(), signal);
            EXPECT_EQ(describe(run.status().value_or(-1)), "signal 9") << "the program was killed";
            EXPECT_TRUE(noMarkerLeft());
        }
    }
}

TEST_F(SupervisorTree, whatTheProgramLeftRunningEndsWithIt) {
    for (const Scope& scope : kScopes) {
        SCOPED_TRACE(scope.name);
        Supervised run(startsThreeKindsOfChildren() + "exit 4", scope.options);
        ASSERT_TRUE(run.printed("started"));
        EXPECT_EQ(describe(run.status().value_or(-1)), "exit 4");
        EXPECT_TRUE(noMarkerLeft());
    }
}

TEST_F(SupervisorTree, anInterruptReachesTheProgramFirstAndTheRestEndsAfterTheGrace) {
    for (const Scope& scope : kScopes) {
        SCOPED_TRACE(scope.name);
        // The shell's trap runs once the sleep it waits for has heard the interrupt too.
        Supervised polite("trap 'echo bye; exit 5' INT; " + startsThreeKindsOfChildren() +
                              "sleep " + marker(4) + " & wait",
                          scope.options);
        ASSERT_TRUE(polite.printed("started"));
        ASSERT_TRUE(allMarkersRunning());
        ::kill(polite.pid(), SIGINT);
        EXPECT_TRUE(polite.printed("bye"));
        EXPECT_EQ(describe(polite.status().value_or(-1)), "exit 5");
        EXPECT_TRUE(noMarkerLeft());
    }
}

// A program deaf to SIGINT, and the sleep it started (deaf too, as the shell's children are),
// are killed once the grace is over: within seconds, not whenever the test gives up.
TEST_F(SupervisorTree, whatIgnoresAnInterruptIsKilledWhenTheGraceIsOver) {
    for (const Scope& scope : kScopes) {
        SCOPED_TRACE(scope.name);
        std::vector<std::string> options{"--grace-ms", "300"};
        options.insert(options.end(), scope.options.begin(), scope.options.end());
        Supervised deaf(
            "trap '' INT; sleep " + marker(1) + " & echo started; while :; do sleep 0.05; done",
            options);
        ASSERT_TRUE(deaf.printed("started"));
        ASSERT_TRUE(waitUntil([] { return isRunningWith(marker(1)); }, 5s));
        ::kill(deaf.pid(), SIGINT);
        EXPECT_EQ(describe(deaf.status(3s).value_or(-1)), "signal 9");
        EXPECT_TRUE(noMarkerLeftOf({1, kShellMarker}));
        killLeftovers();
    }
}

// The supervisor asks for its death signal and then checks that the one who started it is
// still its parent: had that one died first, nobody would ever send the signal.
TEST(Supervisor, runsNothingWhenItsParentIsNotTheOneNamed) {
    struct Case {
        const char* name;
        pid_t parent;
        std::string expected;
    };
    const Case cases[] = {
        {"the parent named", ::getpid(), "exit 0"},
        {"another process named", ::getppid(), "exit 125"},
    };
    for (const Case& c : cases) {
        Supervised run("echo ran", {"--parent", std::to_string(c.parent)});
        const std::optional<int> status = run.status(5s);
        ASSERT_TRUE(status) << c.name;
        EXPECT_EQ(describe(*status), c.expected) << c.name;
        EXPECT_EQ(run.printed("ran"), c.expected == "exit 0") << c.name;
    }
}

// A program that kills its parent, starts children of the three kinds and then ends its
// parent's parent too, as a student's program that "cleans up" might.
std::string killsItsParentAndStartsChildren() {
    return "kill -KILL $PPID; " + startsThreeKindsOfChildren() + "sleep " + marker(4);
}

// The start of a command that runs in a PID namespace of the test's own, which ends when
// the command's first process ends; empty where the kernel gives none.
std::vector<std::string> inOwnPidNamespace() {
    std::vector<std::string> words = {"/usr/bin/unshare", "--pid", "--fork", "--kill-child",
                                      "--mount-proc"};
    if (::geteuid() != 0)
        words.insert(words.begin() + 1, {"--user", "--map-root-user"});
    std::string trial;
    for (const std::string& word : words)
        trial += word + " ";
    if (::access(words[0].c_str(), X_OK) != 0 || std::system((trial + "/bin/true").c_str()) != 0)
        return {};
    return words;
}

// A supervisor whose namespace did not appear, as a kernel or a change could leave it, takes
// itself for a namespace's first process. It must still end only the program's tree: a
// signal to -1 would reach every process of the user. It runs in a namespace of the test's
// own, beside a process of the test's that must outlive it.
TEST_F(SupervisorTree, whereItsNamespaceDidNotAppearItEndsOnlyTheProgramsTree) {
    const std::vector<std::string> start = inOwnPidNamespace();
    if (start.empty())
        GTEST_SKIP() << "no PID namespace for the test here; the supervisor must not run without";
    const struct {
        const char* name;
        const char* end;  // how the program ends
    } cases[] = {
        {"the program ends", "exit 0"},
        {"the program is interrupted", "kill -INT $PPID; wait"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // setsid -f leaves the sibling the default answer to SIGINT, which a shell's
        // background job would ignore.
        const std::string program = startsThreeKindsOfChildren() + c.end;
        const std::string inside = "setsid -f sleep " + marker(5) + "; " +
                                   TOVIN_SUPERVISOR_NAMESPACE_SKIPPED_EXE +
                                   " --grace-ms 300 /bin/sh -c \"$1\" " + marker(kShellMarker) +
                                   "; echo supervisor-ended; read line";
        std::vector<std::string> words = start;
        words.insert(words.end(), {"/bin/sh", "-c", inside, "namespace", program});
        Supervised run(words);
        ASSERT_TRUE(run.printed("supervisor-ended"));
        EXPECT_TRUE(noMarkerLeft()) << "the program's tree outlived the supervisor";
        EXPECT_TRUE(isRunningWith(marker(5))) << "the supervisor ended a process not of its tree";
        killLeftovers();
    }
}

// Closing the console sends the supervisor SIGTERM; a crashed or killed Tovin, or the OOM
// killer, may end it with SIGKILL. Neither leaves anything of a program that attacked it.
TEST_F(SupervisorTree, aProgramThatKillsItsParentStillEndsWithEverythingItStarted) {
    for (const RunAs who : usersToRunAs()) {
        for (const int signal : {SIGTERM, SIGKILL}) {
            SCOPED_TRACE(std::string(nameOf(who)) + ", " + strsignal(signal));
            Supervised run(killsItsParentAndStartsChildren(), {}, who);
            ASSERT_TRUE(run.printed("started"));
            ASSERT_TRUE(allMarkersRunning());
            // The last sleep starts after the others: it may still be on its way.
            ASSERT_TRUE(waitUntil([] { return isRunningWith(marker(4)); }, 5s));
            EXPECT_FALSE(run.status(100ms)) << "the supervisor was killed by its program";
            ::kill(run.pid(), signal);
            EXPECT_TRUE(run.status(5s));
            EXPECT_TRUE(noMarkerLeftOf({1, 2, 3, 4, kShellMarker}));
            killLeftovers();
        }
    }
}

// The program sees itself as it is: the /proc entry of its own id is its own, its current
// folder is the supervisor's, and the files it writes belong to the one who runs it.
TEST(Supervisor, theProgramSeesItsOwnIdItsFolderAndWritesFilesAsItsUser) {
    char folderTemplate[] = "/tmp/supervisor-view-XXXXXX";
    const char* folder = ::mkdtemp(folderTemplate);
    ASSERT_NE(folder, nullptr);
    // Writable for nobody too, for this test's life only.
    ASSERT_EQ(::chmod(folder, 0777), 0);
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(folder), 0);
    for (const RunAs who : usersToRunAs()) {
        SCOPED_TRACE(nameOf(who));
        Supervised run(
            "tr '\\0' '\\n' < /proc/$$/cmdline | grep -qx \"$0\" && echo same-id; "
            "pwd; echo x > written; echo done",
            {}, who);
        EXPECT_TRUE(run.printed("done"));
        EXPECT_EQ(describe(run.status().value_or(-1)), "exit 0");
        EXPECT_TRUE(run.printed("same-id\n" + std::string(folder) + "\n"));
        struct stat written {};
        ASSERT_EQ(::stat("written", &written), 0);
        EXPECT_EQ(written.st_uid, who == RunAs::Self ? ::geteuid() : uid_t(65534));
        ::unlink("written");
    }
    ASSERT_EQ(::chdir(previous), 0);
    ::rmdir(folder);
}

bool confinedInNamespace() {
    FILE* out = ::popen(TOVIN_SUPERVISOR_EXE " --confinement", "r");
    char line[128] = {};
    const bool read = out != nullptr && std::fgets(line, sizeof line, out) != nullptr;
    if (out != nullptr)
        ::pclose(out);
    return read && std::string(line) != "subreaper\n";
}

std::string userName() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry != nullptr ? entry->pw_name : "";
}

// Two programs running at once each have the same small process id in their namespaces; a
// JVM's file of that name in /tmp/hsperfdata_<user> must be each one's own, or the second
// JVM prints a warning into the program's output. What one writes there stays its own.
TEST(Supervisor, eachProgramHasItsOwnJavaPerformanceFolder) {
    if (!confinedInNamespace())
        GTEST_SKIP() << "the programs share the machine's process ids here";
    for (const RunAs who : usersToRunAs()) {
        SCOPED_TRACE(nameOf(who));
        const std::string probe = "probe-" + std::to_string(::getpid());
        // The first holds its file while the second looks for it and writes one of its own.
        Supervised first("d=/tmp/hsperfdata_$(id -un); echo first > $d/" + probe +
                             "; echo ready; read line; cat $d/" + probe,
                         {}, who);
        ASSERT_TRUE(first.printed("ready"));
        Supervised second(
            "d=/tmp/hsperfdata_$(id -un); ls $d; echo second > $d/" + probe + "; echo done", {},
            who);
        EXPECT_TRUE(second.printed("done"));
        EXPECT_FALSE(second.printed(probe)) << "the second sees the first one's file";
        first.type("\n");
        EXPECT_TRUE(first.printed("first\n")) << "the second one's file took the first's place";
        EXPECT_TRUE(first.status().has_value());
        EXPECT_TRUE(second.status().has_value());
        const std::string outside = "/tmp/hsperfdata_" +
                                    std::string(who == RunAs::Self ? userName() : "nobody") + "/" +
                                    probe;
        EXPECT_NE(::access(outside.c_str(), F_OK), 0) << outside << " shows outside the programs";
        ::unlink(outside.c_str());
    }
}

TEST(Supervisor, saysWhatHoldsTheProgramsTree) {
    FILE* out = ::popen(TOVIN_SUPERVISOR_EXE " --confinement", "r");
    ASSERT_NE(out, nullptr);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    EXPECT_EQ(::pclose(out), 0);
    const std::string said = line;
    EXPECT_TRUE(said == "pid namespace\n" || said == "pid namespace in a user namespace\n" ||
                said == "subreaper\n")
        << said;
}

}  // namespace
}  // namespace tovin::supervisor
