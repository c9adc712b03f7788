#pragma once
// Which parts of a long chain of nodes the Memory view folds: a chain is a run of objects of
// one class, each reached by the one before alone (a linked list); one longer than a screen
// shows its first and last few nodes and every node something else points at or the step
// changed, and each run between those, of two nodes or more, is one fold.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tovin::debug {

/// One object drawn, as the chains see it.
struct ChainLink {
    std::string type;                  ///< its class: a chain is of one class
    bool canLink = false;              ///< one of the student's objects, drawn, not a lost one
    std::vector<std::size_t> targets;  ///< the links its references reach, in its cells' order
    bool mustShow = false;  ///< something else points at it too, or the step made or changed it
};

/// A run of a chain drawn as one fold.
struct FoldedRun {
    std::size_t chainStart = 0;           ///< the chain's first link, by which the chain opens
    std::vector<std::size_t> links;       ///< the links the fold stands for, in the chain's order
    std::optional<std::size_t> goesOnTo;  ///< the link after the fold
};

/// The folds of the chains among links: a chain longer than foldAbove, unless opened says its
/// first link was opened, keeps its first and last keep links and those that must show.
std::vector<FoldedRun> foldedRuns(const std::vector<ChainLink>& links, std::size_t foldAbove,
                                  std::size_t keep, const std::function<bool(std::size_t)>& opened);

}  // namespace tovin::debug
