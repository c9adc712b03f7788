#pragma once
// What Indent Code tells the user once strell has ended, with strell's own words when it
// failed.

#include <string>
#include <string_view>

namespace tovin {

/// The completion message when strell started and ended with 0. Otherwise the failure message
/// (the file is unchanged) followed by an empty line and what strell printed, its line ends
/// made CR LF and trailing blank lines dropped; nothing is added when it printed nothing.
std::string indentCodeReport(bool started, int exitCode, std::string_view strellOutput);

}  // namespace tovin
