#pragma once
// Lists of names in a sentence, as a student reads them.

#include <string>
#include <vector>

namespace tovin {

/// "a", "a and b", "a, b and c"; empty for none.
std::string joinedWithAnd(const std::vector<std::string>& names);

}  // namespace tovin
