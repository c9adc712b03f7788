#pragma once
// The rules of the resident compiler, our Java helper that runs the JDK's compiler in a JVM
// that stays up: which javac command lines it may serve with exactly the javac process's result,
// the options JDK_JAVAC_OPTIONS adds as the javac launcher reads them, and the line protocol
// between Tovin and the helper.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "source_check.h"

namespace tovin {

/// The options the javac launcher reads from the value of JDK_JAVAC_OPTIONS, in its own way:
/// blanks, tabs, form feeds and line breaks separate, single or double quotes group (the other
/// kind stays inside them); a separator at the very start gives an empty first option, as the
/// launcher's does. None for an unmatched quote, which the launcher refuses.
std::optional<std::vector<std::string>> launcherEnvironmentOptions(std::string_view value);

/// True when every argument is a shape the resident compiler reproduces exactly: -g forms,
/// -Xlint forms, -nowarn, -deprecation, -Werror, -parameters, -Xdiags:, -implicit:, one class
/// path (no wildcard entry), -sourcepath, -d, -encoding, -source, -target, --release,
/// -Xmaxerrs, -Xmaxwarns (each with its value) and .java files. Anything else (help and version,
/// which javac writes to standard output, -J, @files, processors, modules) is the process's.
bool residentCompilerServes(const std::vector<std::string>& arguments);

/// The environment, read through lookup (none: unset), leaves the javac process's result to the
/// resident compiler: no JAVA_TOOL_OPTIONS or _JAVA_OPTIONS (the JVM would print that it picked
/// them up, and apply them) and no wildcard in CLASSPATH (the launcher expands it).
bool environmentAllowsResidentCompile(
    const std::function<std::optional<std::string>(std::string_view)>& lookup);

/// One field of a protocol line: backslash, tab, line feed and carriage return escaped.
std::string protocolField(std::string_view text);

/// The fields of a protocol line (without its line feed), unescaped.
std::vector<std::string> protocolFields(std::string_view line);

/// The request line (with its line feed) to compile with arguments, the options of
/// JDK_JAVAC_OPTIONS already in front.
std::string compileRequestLine(std::uint64_t id, const std::vector<std::string>& arguments);

/// The request line (with its line feed) to check request's text.
std::string checkRequestLine(std::uint64_t id, const CheckRequest& request);

namespace resident {

/// The helper is up in folder and takes requests.
struct Ready {
    std::string version;
    std::string folder;
};
/// The helper cannot serve at all with this Java system (code "no-compiler"), and why.
struct Unavailable {
    std::string code;
    std::string text;
};
/// A compile ran: javac's exit status and its error output, the bytes the process would write.
struct Compiled {
    std::uint64_t id = 0;
    int exitCode = 0;
    std::string errorOutput;
};
/// A request the helper left alone (a processor on the class path, a compiler fault).
struct Refused {
    std::uint64_t id = 0;
    std::string why;
};
/// A check's problems.
struct Checked {
    std::uint64_t id = 0;
    std::vector<SourceProblem> problems;
};
/// A line that is none of these, and why.
struct Malformed {
    std::string why;
};

using Answer = std::variant<Ready, Unavailable, Compiled, Refused, Checked, Malformed>;

}  // namespace resident

/// One answer line of the helper (without its line feed).
resident::Answer parseResidentAnswer(std::string_view line);

/// Bytes of standard Base64 text; none when it is not Base64.
std::optional<std::string> fromBase64(std::string_view text);

}  // namespace tovin
