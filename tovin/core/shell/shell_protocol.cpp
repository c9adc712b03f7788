/*
 * Translates between tab-separated protocol lines and typed values, in both directions.
 * parseAnswer splits a line into fields and looks up the first one in the table from forms(),
 * whose entry fixes the field count and the reader that builds the Answer; a line that doesn't fit
 * comes back as Malformed with the problem named. parseValue and valueFields are counterparts that
 * handle nested values by recursion. The command builders each return one line ended by a newline,
 * passing paths and typed input through protocolField so that they stay one field.
 */
#include "shell_protocol.h"

#include <charconv>
#include <functional>
#include <map>

#include "debug_protocol.h"
#include "resident_compile.h"

namespace tovin::shell {
namespace {

using Fields = std::vector<std::string>;

template <typename Number>
bool readNumber(const std::string& field, Number& value) {
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    // The whole field has to be the number, so "12x" and an empty field fail. On "12x" from_chars
    // has already stored 12, so value must not be used after a false return.
    return !field.empty() && error == std::errc() && stop == end;
}

/// Parts of a field split at a separator; none for an empty field.
std::vector<std::string> partsOf(const std::string& field, char separator) {
    std::vector<std::string> parts;
    if (field.empty())
        return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = field.find(separator, start);
        // At the last part at is npos, and substr clamps the huge count to the rest of the field.
        // Empty parts are kept: "a,,b" gives "a", "" and "b".
        parts.push_back(field.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

std::optional<ShellValue::Kind> valueKindNamed(std::string_view name) {
    using Kind = ShellValue::Kind;
    // std::less<> lets find take the string_view directly, without building a std::string for each
    // lookup.
    static const std::map<std::string, Kind, std::less<>> kinds = {
        {"prim", Kind::Primitive}, {"char", Kind::Char},   {"string", Kind::String},
        {"null", Kind::Null},      {"array", Kind::Array}, {"object", Kind::Object}};
    const auto found = kinds.find(name);
    return found == kinds.end() ? std::nullopt : std::optional(found->second);
}

const char* valueKindName(ShellValue::Kind kind) {
    using Kind = ShellValue::Kind;
    switch (kind) {
        case Kind::Primitive:
            return "prim";
        case Kind::Char:
            return "char";
        case Kind::String:
            return "string";
        case Kind::Null:
            return "null";
        case Kind::Array:
            return "array";
        case Kind::Object:
            return "object";
    }
    // Reached only for a value outside the enumeration; "null" is a name valueKindNamed can read
    // back.
    return "null";
}

struct Form {
    std::size_t fieldCount;  // With the name; the ID is field 1 of every form that has one.
    // The reader may index f up to fieldCount - 1 without checking, because parseAnswer compares
    // the count first. Returning nullopt rejects the line.
    std::function<std::optional<Answer>(const Fields&, std::uint64_t id)> read;
};

std::optional<Answer> valueAnswer(const Fields& f, std::uint64_t id) {
    ValueResult result{id, f[2], f[3], f[4], std::nullopt, f[6], partsOf(f[7], ',')};
    // An empty field 5 means there is no value, which is valid; a filled one that parseValue can't
    // read rejects the whole answer.
    if (!f[5].empty()) {
        result.value = parseValue(f[5]);
        if (!result.value)
            return std::nullopt;
    }
    return result;
}

std::optional<Answer> errorAnswer(const Fields& f, std::uint64_t id) {
    CompileError error{id, f[2] == "error", 0, 0, 0, f[6]};
    // Any word but "error" and "warning" is refused here, so the flag set above from f[2] can't
    // pass an unknown word off as a warning.
    if ((f[2] != "error" && f[2] != "warning") || !readNumber(f[3], error.line) ||
        !readNumber(f[4], error.column) || !readNumber(f[5], error.length))
        return std::nullopt;
    return error;
}

std::optional<Answer> doneAnswer(const Fields& f, std::uint64_t id) {
    static const std::map<std::string, Done::How, std::less<>> hows = {
        {"ok", Done::How::Ok}, {"stopped", Done::How::Stopped}, {"ended", Done::How::Ended}};
    const auto found = hows.find(f[2]);
    if (found == hows.end())
        return std::nullopt;
    return Done{id, found->second};
}

std::optional<Answer> suggestionsAnswer(const Fields& f, std::uint64_t id) {
    Suggestions suggestions{id};
    if (!readNumber(f[2], suggestions.anchor) || !readNumber(f[3], suggestions.count))
        return std::nullopt;
    return suggestions;
}

const std::map<std::string, Form, std::less<>>& forms() {
    static const std::map<std::string, Form, std::less<>> table = {
        {"out",
         {3,
          [](const Fields& f, std::uint64_t id) -> std::optional<Answer> {
              return Output{id, false, f[2]};
          }}},
        {"err",
         {3,
          [](const Fields& f, std::uint64_t id) -> std::optional<Answer> {
              return Output{id, true, f[2]};
          }}},
        {"cut",
         {2,
          [](const Fields&, std::uint64_t id) -> std::optional<Answer> { return OutputCut{id}; }}},
        {"value", {8, valueAnswer}},
        {"declared",
         {7,
          [](const Fields& f, std::uint64_t id) -> std::optional<Answer> {
              return Declared{id, f[2], f[3], partsOf(f[4], ','), f[5], partsOf(f[6], ',')};
          }}},
        {"statement",
         {2,
          [](const Fields&, std::uint64_t id) -> std::optional<Answer> {
              return StatementRan{id};
          }}},
        {"error", {7, errorAnswer}},
        {"exception",
         {5,
          [](const Fields& f, std::uint64_t id) -> std::optional<Answer> {
              std::vector<std::string> trace = partsOf(f[4], '\n');
              // Blank lines go, such as the empty last part that partsOf makes when the trace ends
              // in a newline.
              std::erase(trace, std::string());
              return ExceptionThrown{id, f[2], f[3], std::move(trace)};
          }}},
        {"unresolved",
         {4,
          [](const Fields& f, std::uint64_t id) -> std::optional<Answer> {
              return Unresolved{id, f[2], partsOf(f[3], ',')};
          }}},
        {"done", {3, doneAnswer}},
        {"completeness",
         {3,
          [](const Fields& f, std::uint64_t id) -> std::optional<Answer> {
              return CompletenessAnswer{id, f[2]};
          }}},
        {"suggestions", {4, suggestionsAnswer}},
        {"suggestion",
         {5,
          [](const Fields& f, std::uint64_t id) -> std::optional<Answer> {
              return Suggestion{id, f[2], f[3] == "1", partsOf(f[4], '\n')};
          }}},
        {"snapshot",
         {2,
          [](const Fields&, std::uint64_t id) -> std::optional<Answer> {
              return SnapshotStart{id};
          }}},
    };
    return table;
}

}  // namespace

Answer parseAnswer(std::string_view line) {
    const Fields fields = protocolFields(line);
    const std::string& name = fields[0];
    // These three messages carry no ID, so they are matched before the table, which expects one in
    // field 1. With a wrong field count they fall through and are reported as unknown messages.
    if (name == "ready" && fields.size() == 2)
        return Ready{fields[1]};
    if (name == "fresh" && fields.size() == 2)
        return Fresh{fields[1]};
    if (name == "failed" && fields.size() == 3)
        return Failed{fields[1], fields[2]};
    const auto form = forms().find(name);
    if (form == forms().end())
        return Malformed{"unknown message \"" + name + "\""};
    // Must come before read and before fields[1] is used. The count includes the name: "value"
    // needs 8 fields, so its reader can reach f[7].
    if (fields.size() != form->second.fieldCount)
        return Malformed{name + " with " + std::to_string(fields.size()) + " fields"};
    std::uint64_t id = 0;
    if (!readNumber(fields[1], id))
        return Malformed{name + " without its number"};
    std::optional<Answer> answer = form->second.read(fields, id);
    if (!answer)
        return Malformed{"a " + name + " line that does not fit"};
    return *answer;
}

std::optional<ShellValue> parseValue(std::string_view text) {
    const Fields fields = protocolFields(text);
    if (fields.size() < 5)
        return std::nullopt;
    const auto kind = valueKindNamed(fields[0]);
    ShellValue value;
    // The last fixed field is a strict flag: anything but "0" or "1" refuses the value.
    if (!kind || !readNumber(fields[3], value.length) || (fields[4] != "0" && fields[4] != "1"))
        return std::nullopt;
    value.kind = *kind;
    value.type = fields[1];
    value.text = fields[2];
    value.ownToString = fields[4] == "1";
    // Fields 0 to 4 describe the value itself; each one after them is a complete element in the
    // same form, so arrays of arrays are read by recursion. One unreadable element fails the whole
    // value.
    for (std::size_t i = 5; i < fields.size(); ++i) {
        auto element = parseValue(fields[i]);
        if (!element)
            return std::nullopt;
        value.elements.push_back(std::move(*element));
    }
    return value;
}

std::string valueFields(const ShellValue& value) {
    std::string line = std::string(valueKindName(value.kind)) + '\t' + protocolField(value.type) +
                       '\t' + protocolField(value.text) + '\t' + std::to_string(value.length) +
                       '\t' + (value.ownToString ? "1" : "0");
    for (const ShellValue& element : value.elements)
        line += '\t' + protocolField(valueFields(element));
    return line;
}

std::string folderCommand(std::string_view path) {
    return "folder\t" + protocolField(path) + '\n';
}

std::string evalCommand(std::uint64_t id, std::string_view input) {
    return "eval\t" + std::to_string(id) + '\t' + protocolField(input) + '\n';
}

std::string completeCommand(std::uint64_t id, std::string_view input) {
    return "complete\t" + std::to_string(id) + '\t' + protocolField(input) + '\n';
}

std::string suggestCommand(std::uint64_t id, std::string_view input, int caret) {
    // The caret is sent as a plain decimal number after the input, without a range check against
    // the input's length.
    return "suggest\t" + std::to_string(id) + '\t' + protocolField(input) + '\t' +
           std::to_string(caret) + '\n';
}

std::string memoryCommand(std::uint64_t id) {
    return "memory\t" + std::to_string(id) + '\n';
}

std::string plainCommand(std::string_view word) {
    // The word is sent as it stands, not through protocolField, so it must contain no tab or
    // newline of its own.
    return std::string(word) + '\n';
}

}  // namespace tovin::shell
