/*
 * Finds the linked lists among the drawn objects and returns the stretches of them to fold. The
 * first pass gives each link at most one successor and notes which links have a predecessor; the
 * second walks each chain from its head and cuts it into runs. Results are indices into links, so
 * the caller's order must match.
 */
#include "memory_folds.h"

#include <algorithm>

namespace tovin::debug {

std::vector<FoldedRun> foldedRuns(const std::vector<ChainLink>& links, std::size_t foldAbove,
                                  std::size_t keep,
                                  const std::function<bool(std::size_t)>& opened) {
    const std::size_t count = links.size();
    // Each link's next: the first object of its own class its references reach.
    std::vector<std::optional<std::size_t>> next(count);
    std::vector<bool> hasBefore(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (!links[i].canLink)
            continue;
        // The first fitting target wins, so in a doubly linked node the order of the fields
        // decides which one the chain follows.
        for (std::size_t j : links[i].targets)
            if (j < count && j != i && links[j].canLink && links[j].type == links[i].type) {
                next[i] = j;
                hasBefore[j] = true;
                break;
            }
    }
    std::vector<FoldedRun> runs;
    std::vector<bool> inChain(count, false);
    for (std::size_t start = 0; start < count; ++start) {
        // A chain starts where nothing of its class leads in (a ring has no start: it stays whole).
        if (!links[start].canLink || hasBefore[start] || inChain[start])
            continue;
        std::vector<std::size_t> chain;
        // inChain ends the walk where it meets a ring or a chain already walked, so no link lands
        // in two chains.
        for (std::optional<std::size_t> at = start; at && !inChain[*at]; at = next[*at]) {
            inChain[*at] = true;
            chain.push_back(*at);
        }
        const std::size_t n = chain.size();
        if (n <= foldAbove || opened(start))
            continue;
        const auto shown = [&](std::size_t k) {
            return k < keep || k + keep >= n || links[chain[k]].mustShow;
        };
        // With 10 links, keep 2 and link 5 having to show, the runs are 2 to 4 and 6 to 7.
        for (std::size_t k = 0; k < n;) {
            std::size_t end = k;
            while (end < n && !shown(end))
                ++end;
            if (end - k >= 2) {
                FoldedRun run;
                run.chainStart = start;
                run.links.assign(chain.begin() + static_cast<std::ptrdiff_t>(k),
                                 chain.begin() + static_cast<std::ptrdiff_t>(end));
                if (end < n)
                    run.goesOnTo = chain[end];
                runs.push_back(std::move(run));
            }
            // At a shown link end equals k, so k + 1 is what moves the loop on.
            k = std::max(end, k + 1);
        }
    }
    return runs;
}

}  // namespace tovin::debug
