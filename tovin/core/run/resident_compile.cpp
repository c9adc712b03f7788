#include "resident_compile.h"

#include <array>
#include <charconv>

#include "debug_protocol.h"

namespace tovin {
namespace {

bool startsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A comma-separated list of words of [a-z-] ("all,-serial"); empty words are not.
bool isWordList(std::string_view list) {
    if (list.empty())
        return false;
    std::size_t wordLength = 0;
    for (const char c : list) {
        if (c == ',') {
            if (wordLength == 0)
                return false;
            wordLength = 0;
        } else if ((c >= 'a' && c <= 'z') || c == '-') {
            ++wordLength;
        } else {
            return false;
        }
    }
    return wordLength > 0;
}

bool isFlag(std::string_view argument) {
    static constexpr std::array<std::string_view, 12> kFlags = {
        "-g",       "-g:none", "-nowarn",        "-deprecation",  "-Werror",       "-parameters",
        "-Xlint",   "-Xlint:none", "-Xdiags:compact", "-Xdiags:verbose", "-implicit:none",
        "-implicit:class"};
    for (const std::string_view flag : kFlags)
        if (argument == flag)
            return true;
    if (startsWith(argument, "-g:"))
        return isWordList(argument.substr(3));
    if (startsWith(argument, "-Xlint:"))
        return isWordList(argument.substr(7));
    return false;
}

bool isClassPathOption(std::string_view argument) {
    return argument == "-classpath" || argument == "-cp" || argument == "--class-path";
}

bool takesValue(std::string_view argument) {
    static constexpr std::array<std::string_view, 11> kWithValue = {
        "-sourcepath", "--source-path", "-d", "-encoding", "-source", "--source", "-target",
        "--target", "--release", "-Xmaxerrs", "-Xmaxwarns"};
    for (const std::string_view option : kWithValue)
        if (argument == option)
            return true;
    return false;
}

bool hasWildcardEntry(std::string_view classPath) {
    return classPath.find('*') != std::string_view::npos;
}

bool isSourceFile(std::string_view argument) {
    return !argument.empty() && argument[0] != '-' && argument[0] != '@' &&
           endsWith(argument, ".java");
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

template <class Number>
bool readNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

resident::Answer checkedAnswer(const std::vector<std::string>& fields, std::uint64_t id) {
    constexpr std::size_t kProblemFields = 5;
    if ((fields.size() - 2) % kProblemFields != 0)
        return resident::Malformed{"a problem with too few fields"};
    resident::Checked checked{id, {}};
    for (std::size_t i = 2; i < fields.size(); i += kProblemFields) {
        SourceProblem problem;
        if (fields[i] != "error" && fields[i] != "warning")
            return resident::Malformed{"unknown kind " + fields[i]};
        problem.isError = fields[i] == "error";
        if (!readNumber(fields[i + 1], problem.line) || !readNumber(fields[i + 2], problem.column) ||
            !readNumber(fields[i + 3], problem.endColumn) || problem.line < 1 ||
            problem.column < 1 || problem.endColumn <= problem.column)
            return resident::Malformed{"a problem's place is no line and columns"};
        problem.message = fields[i + 4];
        checked.problems.push_back(std::move(problem));
    }
    return checked;
}

}  // namespace

std::optional<std::vector<std::string>> launcherEnvironmentOptions(std::string_view value) {
    std::vector<std::string> options;
    // Blank as Java's trim() sees it: nothing above the space character.
    bool blank = true;
    for (const char c : value)
        blank = blank && static_cast<unsigned char>(c) <= ' ';
    if (blank)
        return options;
    const auto isSeparator = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    };
    std::string option;
    char quote = 0;
    std::size_t pos = 0;
    while (pos < value.size()) {
        const char c = value[pos];
        if (c == '"' || c == '\'') {
            if (quote == 0)
                quote = c;
            else if (quote == c)
                quote = 0;
            else
                option += c;
            ++pos;
        } else if (isSeparator(c) && quote == 0) {
            // Like the launcher: a separator ends the option even when it is empty.
            options.push_back(option);
            option.clear();
            while (pos < value.size() && isSeparator(value[pos]))
                ++pos;
        } else {
            option += c;
            ++pos;
        }
    }
    if (!option.empty())
        options.push_back(option);
    if (quote != 0)
        return std::nullopt;
    return options;
}

bool residentCompilerServes(const std::vector<std::string>& arguments) {
    bool classPathSeen = false;
    bool sourceSeen = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (isFlag(argument))
            continue;
        if (isSourceFile(argument)) {
            sourceSeen = true;
            continue;
        }
        const bool classPath = isClassPathOption(argument);
        if (!classPath && !takesValue(argument))
            return false;
        if (i + 1 == arguments.size())
            return false;
        const std::string& value = arguments[++i];
        if (classPath) {
            if (classPathSeen || hasWildcardEntry(value))
                return false;
            classPathSeen = true;
        }
    }
    return sourceSeen;
}

bool environmentAllowsResidentCompile(
    const std::function<std::optional<std::string>(std::string_view)>& lookup) {
    if (lookup("JAVA_TOOL_OPTIONS") || lookup("_JAVA_OPTIONS"))
        return false;
    const auto classPath = lookup("CLASSPATH");
    return !classPath || !hasWildcardEntry(*classPath);
}

std::string protocolField(std::string_view text) {
    // The same escapes as the debug helper's lines: both helpers read them one way.
    return debug::escapeField(text);
}

std::vector<std::string> protocolFields(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.push_back(std::move(field));
            field.clear();
        } else if (c == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            field += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            field += c;
        }
    }
    fields.push_back(std::move(field));
    return fields;
}

std::string compileRequestLine(std::uint64_t id, const std::vector<std::string>& arguments) {
    std::string line = "compile\t" + std::to_string(id);
    for (const std::string& argument : arguments)
        line += '\t' + protocolField(argument);
    return line + '\n';
}

std::string checkRequestLine(std::uint64_t id, const CheckRequest& request) {
    std::string line = "check\t" + std::to_string(id) + '\t' + protocolField(request.path) + '\t' +
                       (request.lint ? "1" : "0") + '\t' + protocolField(request.text);
    for (const OpenSource& sibling : request.openSiblings)
        line += '\t' + protocolField(sibling.path) + '\t' + protocolField(sibling.text);
    return line + '\n';
}

resident::Answer parseResidentAnswer(std::string_view line) {
    const std::vector<std::string> fields = protocolFields(line);
    const std::string& kind = fields[0];
    if (kind == "ready" && fields.size() == 3)
        return resident::Ready{fields[1], fields[2]};
    if (kind == "error" && fields.size() == 3)
        return resident::Unavailable{fields[1], fields[2]};
    std::uint64_t id = 0;
    if (fields.size() < 2 || !readNumber(fields[1], id))
        return resident::Malformed{"no answer with a request's number: " + kind};
    if (kind == "compiled" && fields.size() == 4) {
        int exitCode = 0;
        const auto errorOutput = fromBase64(fields[3]);
        if (!readNumber(fields[2], exitCode) || !errorOutput)
            return resident::Malformed{"a compile's exit status or output is unreadable"};
        return resident::Compiled{id, exitCode, *errorOutput};
    }
    if (kind == "refused" && fields.size() == 3)
        return resident::Refused{id, fields[2]};
    if (kind == "checked")
        return checkedAnswer(fields, id);
    return resident::Malformed{"unknown answer " + kind};
}

std::optional<std::string> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        if (padding == 1 && text[i + 2] == '=')
            return std::nullopt;
        std::uint32_t group = 0;
        for (int k = 0; k < 4; ++k) {
            const int value = k >= 4 - padding ? 0 : base64Value(text[i + k]);
            if (value < 0)
                return std::nullopt;
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        bytes += static_cast<char>(group >> 16);
        if (padding < 2)
            bytes += static_cast<char>(group >> 8 & 0xff);
        if (padding < 1)
            bytes += static_cast<char>(group & 0xff);
    }
    return bytes;
}

}  // namespace tovin
