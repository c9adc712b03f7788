// Throughput of the text tools on about 5 MB of real Java: the JDK's own java.util sources.
// Needs `unzip` and the JDK source archive; without them every benchmark skips with a message.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CrossRef.h"
#include "linesContaining.h"
#include "text_files.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSourceArchive = "/usr/lib/jvm/openjdk-17/lib/src.zip";
// A threshold, not an exact size: whole files are added while the total is below 5,242,880 bytes,
// so the last one may carry the corpus past it.
constexpr std::size_t kCorpusBytes = 5 * 1024 * 1024;

/// The corpus as a file on disk, as its bytes and as its lines; empty with a reason when missing.
struct Corpus {
    // Stays empty when the archive is not found, which tells the destructor there is nothing to
    // delete.
    fs::path folder;
    std::string fileName;
    std::string bytes;
    std::vector<std::string> lines;
    std::string missing;

    Corpus() {
        if (!fs::exists(kSourceArchive)) {
            missing = std::string("JDK sources not found: ") + kSourceArchive;
            return;
        }
        // The process id keeps benchmark runs going on at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("tovin_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // The quotes leave the pattern for unzip to expand instead of the shell. Its * also
        // matches slashes, so subpackages of java.util are extracted too.
        const std::string command = std::string("unzip -qq -o ") + kSourceArchive +
                                    " 'java.base/java/util/*.java' -d '" + folder.string() + "'";
        // A missing unzip ends here as well, since the shell then returns a nonzero status.
        if (std::system(command.c_str()) != 0) {
            missing = "could not extract java.util sources with unzip";
            return;
        }
        // Must come before the two uses of bytes below, which it fills.
        collect();
        fileName = (folder / "Corpus.java").string();
        tovin::writeFileBytes(fileName, bytes);
        lines = tovin::splitLinesLoaded(bytes);
    }
    // Also clears up after a failed extraction, because folder is set before unzip runs.
    ~Corpus() {
        if (!folder.empty())
            fs::remove_all(folder);
    }

    /// Concatenates the sources in name order until the corpus reaches its size.
    void collect() {
        std::vector<fs::path> sources;
        for (const auto& entry : fs::recursive_directory_iterator(folder / "java.base"))
            if (entry.is_regular_file())
                sources.push_back(entry.path());
        // Directory iteration has no specified order; sorting makes the same archive give the same
        // corpus on each run.
        std::sort(sources.begin(), sources.end());
        for (const auto& source : sources) {
            if (bytes.size() >= kCorpusBytes)
                break;
            bytes += tovin::readFileBytes(source.string());
        }
    }
};

const Corpus& corpus() {
    // Built on the first call and shared by all the benchmarks, so extraction happens once. That
    // call comes from skipWithoutCorpus, ahead of the timed loop.
    static const Corpus instance;
    return instance;
}

// Callers must return on true, before they touch the corpus or start their loop.
bool skipWithoutCorpus(benchmark::State& state) {
    if (corpus().missing.empty())
        return false;
    state.SkipWithError(corpus().missing.c_str());
    return true;
}

void BM_CrossRef(benchmark::State& state) {
    if (skipWithoutCorpus(state))
        return;
    // Joined once outside the loop, so only CrossRef is timed.
    const std::string source = tovin::joinLinesCrLf(corpus().lines) + ' ';
    for (auto _ : state)
        benchmark::DoNotOptimize(tovin::CrossRef(source));
    // Counts the joined text, whose length can differ from that of the corpus bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_CrossRef)->Unit(benchmark::kMillisecond);

void BM_CrossReferenceListingOfFile(benchmark::State& state) {
    if (skipWithoutCorpus(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(tovin::crossReferenceListingOfFile(corpus().fileName));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(corpus().bytes.size()));
}
BENCHMARK(BM_CrossReferenceListingOfFile)->Unit(benchmark::kMillisecond);

void BM_LinesContaining(benchmark::State& state) {
    if (skipWithoutCorpus(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(tovin::linesContaining(corpus().lines, "return", true));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(corpus().bytes.size()));
}
BENCHMARK(BM_LinesContaining)->Unit(benchmark::kMillisecond);

void BM_LinesContainingInFile(benchmark::State& state) {
    if (skipWithoutCorpus(state))
        return;
    // The last argument differs from the one in BM_LinesContaining, so the gap between the two
    // figures is not file access alone.
    for (auto _ : state)
        benchmark::DoNotOptimize(tovin::linesContainingInFile(corpus().fileName, "return", false));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(corpus().bytes.size()));
}
BENCHMARK(BM_LinesContainingInFile)->Unit(benchmark::kMillisecond);

}  // namespace
