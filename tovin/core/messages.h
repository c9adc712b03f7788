#pragma once
// Every text the IDE shows, character for character. Texts with one "%s" are filled with
// tovin::fillPercentS; "\r\n" is the line break the boxes show.

#include <string>
#include <string_view>

namespace tovin {

/// format with its first "%s" replaced by value (the rest of format unchanged).
std::string fillPercentS(std::string_view format, std::string_view value);

namespace msg {

// ---- Start-up, document, find and replace, editor services ----

// ---- Compile, run, Java system, batch compile, program kind ----

// ---- Wizards, text tools, help and about, Indent Code ----

}  // namespace msg
}  // namespace tovin
