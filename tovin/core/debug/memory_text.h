#pragma once
// The Memory view as sentences, for a screen reader and the keyboard: each frame's variables
// ("a and b refer to the same int[4] {9, 2, 3, 4}"), then every object by its number
// with what refers to it, what changed since the step before marked.

#include <string>

#include "memory_model.h"

namespace tovin::debug {

/// The text of now, one sentence a line; previous (or nullptr) is the step before.
std::string memoryText(const MemorySnapshot& now, const MemorySnapshot* previous);

}  // namespace tovin::debug
