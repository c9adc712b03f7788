#pragma once
// Lists of names in a sentence, as a student reads them.

#include <string>
#include <string_view>
#include <vector>

namespace tovin {

/// "a", "a and b", "a, b and c"; empty for none.
std::string joinedWithAnd(const std::vector<std::string>& names);

/// word after the article its first letter asks for: "an int", "a boolean", "an Object";
/// capital gives "An int". A word starting with no letter gets "a".
std::string withArticle(std::string_view word, bool capital = false);

}  // namespace tovin
