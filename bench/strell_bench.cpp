// Throughput of strell on two corpora (a ~50 MB concatenation of the JDK's java.base sources,
// and one of the /usr/include headers), each beside the floor of a one-pass character engine
// (a chunked switch loop), a getc/putc copy loop and cat, all in one run; peak memory on 50 MB
// and 500 MB inputs; start time on a 5-line file beside cat's. Prints figures beside their
// goals; never fails.
//   usage: strell_bench [SRC_ZIP [STRELL]]   (STRELL: another build to measure, e.g. an older one)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine.hpp"
#include "reindent.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t TARGET_BYTES = 50U * 1024 * 1024;
constexpr int REPEATS = 5;

// The strell program measured.
std::string strell_exe = STRELL_EXE;

struct ChildRun {
    int exit_code = -1;
    double seconds = 0;      // wall-clock time
    double cpu_seconds = 0;  // user and system time of the child
};

double seconds_of(const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

/// Runs argv in folder with standard output redirected; measures wall and CPU time. The
/// child is spawned without copying this large process (as a fork would, and the copy's
/// cost would be counted as the child's own time).
ChildRun run_child(const std::vector<std::string>& argv, const fs::path& folder,
                   const std::string& stdout_path = "/dev/null") {
    std::fflush(stdout);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdout_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = -1;
    const bool started =
        posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (!started || wait4(child, &status, 0, &usage) != child) {
        return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
    return run;
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// True when strell takes text to its end and leaves its engine as it found it: no brace,
/// parenthesis, if or one-statement indent still open. A header with unbalanced braces (in
/// the branches of an #if, say) would otherwise indent every file after it deeper, and the
/// output of the concatenation would grow to many times the input.
bool stands_alone(const std::string& text) {
    std::string output, console;
    strell::MemorySource source(text);
    strell::StringSink sink(output), messages(console);
    const auto state = std::make_unique<strell::State>(source, sink, messages, strell::Options{});
    if (strell::run_engine(*state) != strell::EngineEnd::end_mark) {
        return false;
    }
    const strell::Engine& e = state->engine;
    const bool frames_closed = std::all_of(e.frames.begin(), e.frames.end(), [](const auto& f) {
        return f.pending_count == 0 && !f.pending_owned;
    });
    return e.indent_level == 0 && e.brace_depth == 0 && e.paren_depth == 0 && e.if_count == 0 &&
           !e.if_open && e.pending_frame == 0 && frames_closed;
}

/// The files under folder (sorted) that pass keep.
template <typename Keep>
std::vector<fs::path> files_under(const fs::path& folder, Keep keep) {
    std::vector<fs::path> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(
             folder, fs::directory_options::skip_permission_denied, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!error && it->is_regular_file(error) && keep(it->path())) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

/// Concatenates the files that strell takes to their end (exit 0) and that stand alone, over
/// and over, until about 50 MB.
std::size_t build_input(const std::vector<fs::path>& files, const fs::path& target) {
    std::vector<std::string> taken;
    for (const fs::path& file : files) {
        std::string text = read_all(file);
        if (!text.empty() && text.find('\x1a') == std::string::npos && stands_alone(text)) {
            taken.push_back(std::move(text));
        }
    }
    std::printf("%s: %zu of %zu files taken\n", target.filename().c_str(), taken.size(),
                files.size());
    std::ofstream out(target, std::ios::binary);
    std::size_t written = 0;
    while (written < TARGET_BYTES && !taken.empty()) {
        for (const std::string& text : taken) {
            out << text;
            written += text.size();
            if (written >= TARGET_BYTES) {
                break;
            }
        }
    }
    return written;
}

/// The run of the round with the least wall time, the one least disturbed by other load;
/// its CPU time comes from the same run, so the two figures describe one run.
ChildRun best_round(const std::vector<ChildRun>& rounds) {
    return *std::min_element(
        rounds.begin(), rounds.end(),
        [](const ChildRun& a, const ChildRun& b) { return a.seconds < b.seconds; });
}

/// Peak memory in KiB and exit code of strell on a copy of input in folder, measured by
/// the small launcher (a fork of this larger process would count its own memory too).
std::pair<long, int> peak_memory_on(const fs::path& input, const fs::path& folder) {
    fs::copy_file(input, folder / "big.java", fs::copy_options::overwrite_existing);
    const std::string command =
        "cd '" + folder.string() + "' && " PEAK_MEMORY_EXE " '" + strell_exe + "' big.java";
    std::FILE* pipe = popen(command.c_str(), "r");
    long kib = -1;
    int code = -1;
    if (pipe != nullptr) {
        if (std::fscanf(pipe, "%ld %d", &kib, &code) != 2) {
            kib = -1;
        }
        pclose(pipe);
    }
    fs::remove(folder / "big.java");
    fs::remove(folder / "big.bak");
    return {kib, code};
}

// Goals: strell takes at most twice the time of the chunked switch loop, the floor of a
// one-pass character filter; it starts about as fast as cat; its memory does not grow with the
// input.
constexpr double FLOOR_RATIO_GOAL = 2.0;
constexpr double START_RATIO_GOAL = 1.5;
constexpr long PEAK_MEMORY_GOAL_KIB = 2048;

/// One program's throughput on input: MB of input per second of CPU time (user and system)
/// and per second of wall time from fork to exit, both from its best round.
void print_rate(const char* what, double mb, const ChildRun& run) {
    std::printf("  %-20s %7.1f MB/s CPU (%6.3f s), %7.1f MB/s wall (%6.3f s)\n", what,
                mb / run.cpu_seconds, run.cpu_seconds, mb / run.seconds, run.seconds);
}

/// strell's time divided by another program's, CPU and wall.
void print_ratio(const char* other, const ChildRun& strell, const ChildRun& run, double goal = 0) {
    std::printf("  strell time / %s time: %5.2f CPU, %5.2f wall", other,
                strell.cpu_seconds / run.cpu_seconds, strell.seconds / run.seconds);
    if (goal > 0) {
        std::printf("  (goal < %.1f for each)", goal);
    }
    std::printf("\n");
}

/// Times strell (each run on a fresh copy, the copy not timed) and the three loops on input.
/// The programs take turns in every round, so that on a shared machine each of them meets
/// the same load; each program's best round counts.
void measure_throughput(const char* name, const fs::path& input, double mb, const fs::path& work) {
    std::vector<ChildRun> strell_runs, chunk_runs, copy_runs, cat_runs;
    for (int i = 0; i < REPEATS; ++i) {
        fs::copy_file(input, work / "big.java", fs::copy_options::overwrite_existing);
        strell_runs.push_back(run_child({strell_exe, "big.java"}, work));
        chunk_runs.push_back(run_child({CHUNK_LOOP_EXE, input.string(), "chunk.out"}, work));
        copy_runs.push_back(run_child({COPY_LOOP_EXE, input.string(), "copy.out"}, work));
        cat_runs.push_back(run_child({"cat", input.string()}, work, (work / "cat.out").string()));
    }
    const int worst_exit = std::max_element(strell_runs.begin(), strell_runs.end(),
                                            [](const ChildRun& a, const ChildRun& b) {
                                                return a.exit_code < b.exit_code;
                                            })
                               ->exit_code;
    const ChildRun strell = best_round(strell_runs);
    const ChildRun chunk = best_round(chunk_runs);
    const ChildRun copy = best_round(copy_runs);
    const ChildRun cat = best_round(cat_runs);
    std::printf(
        "%s: %.1f MB; best of %d rounds each (least wall time, CPU time of that same run); "
        "strell's worst exit code %d\n",
        name, mb, REPEATS, worst_exit);
    print_rate("strell", mb, strell);
    print_rate("chunked switch loop", mb, chunk);
    print_rate("getc/putc copy loop", mb, copy);
    print_rate("cat", mb, cat);
    print_ratio("chunked switch loop", strell, chunk, FLOOR_RATIO_GOAL);
    print_ratio("getc/putc copy loop", strell, copy);
    print_ratio("cat", strell, cat);
    for (const char* out : {"big.java", "big.bak", "chunk.out", "copy.out", "cat.out"}) {
        fs::remove(work / out);
    }
}

/// Starts of strell on a 5-line file (fresh copies, not timed) and of cat on it, taking
/// turns; the best start of each (least wall time from fork to exit, CPU time of that start).
void measure_start(const fs::path& work) {
    constexpr int STARTS = 200;
    const std::string small = "class A {\nint x;\nvoid m() {\nx = 1;\n}\n}\n";
    std::vector<ChildRun> strell_runs, cat_runs;
    int strell_code = 0;
    for (int i = 0; i < STARTS; ++i) {
        std::ofstream(work / "small.java", std::ios::binary) << small;
        strell_runs.push_back(run_child({strell_exe, "small.java"}, work));
        strell_code = std::max(strell_code, strell_runs.back().exit_code);
        cat_runs.push_back(run_child({"cat", (work / "small.java").string()}, work));
    }
    const ChildRun strell = best_round(strell_runs);
    const ChildRun cat = best_round(cat_runs);
    std::printf(
        "start on a 5-line file, best of %d: strell %.3f ms wall, %.3f ms CPU (worst exit %d); "
        "cat %.3f ms wall, %.3f ms CPU; strell / cat wall time: %.2f (goal < %.1f)\n",
        STARTS, strell.seconds * 1e3, strell.cpu_seconds * 1e3, strell_code, cat.seconds * 1e3,
        cat.cpu_seconds * 1e3, strell.seconds / cat.seconds, START_RATIO_GOAL);
    fs::remove(work / "small.java");
    fs::remove(work / "small.bak");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string zip = argc > 1 ? argv[1] : "/usr/lib/jvm/openjdk-17/lib/src.zip";
    if (argc > 2) {
        strell_exe = fs::absolute(argv[2]).string();
    }
    std::printf("strell measured: %s\n", strell_exe.c_str());
    const fs::path work = fs::temp_directory_path() / ("strell-bench-" + std::to_string(getpid()));
    fs::create_directories(work / "src");
    const std::string unzip =
        "unzip -q '" + zip + "' 'java.base/*' -d '" + (work / "src").string() + "'";
    if (std::system(unzip.c_str()) != 0) {
        std::cerr << "cannot unpack " << zip << " (install openjdk-17-source)\n";
        return 1;
    }
    const fs::path java_input = work / "java_base.java";
    const auto is_java = [](const fs::path& p) { return p.extension() == ".java"; };
    const double java_mb =
        static_cast<double>(build_input(files_under(work / "src", is_java), java_input)) / 1e6;
    fs::remove_all(work / "src");
    const fs::path headers_input = work / "headers.h";
    const auto any_file = [](const fs::path&) { return true; };
    const double headers_mb =
        static_cast<double>(build_input(files_under("/usr/include", any_file), headers_input)) /
        1e6;

    measure_throughput("java.base sources", java_input, java_mb, work);
    measure_throughput("/usr/include headers", headers_input, headers_mb, work);
    fs::remove(headers_input);
    measure_start(work);

    const auto [peak_50, code_50] = peak_memory_on(java_input, work);
    std::printf(
        "strell peak memory (maximum resident set) on %4.0f MB: %ld KiB (exit %d; goal < %ld)\n",
        java_mb, peak_50, code_50, PEAK_MEMORY_GOAL_KIB);
    // Ten copies make the 500 MB input; it lives only for this measurement.
    {
        std::ofstream big(work / "big500.java", std::ios::binary);
        const std::string text = read_all(java_input);
        for (int i = 0; i < 10; ++i) {
            big << text;
        }
    }
    fs::remove(java_input);
    const auto [peak_500, code_500] = peak_memory_on(work / "big500.java", work);
    std::printf(
        "strell peak memory (maximum resident set) on %4.0f MB: %ld KiB (exit %d; goal < %ld, as "
        "on 50 MB)\n",
        java_mb * 10, peak_500, code_500, PEAK_MEMORY_GOAL_KIB);
    fs::remove_all(work);
    return 0;
}
