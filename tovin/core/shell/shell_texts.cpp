#include "shell_texts.h"

#include <cstdio>
#include <regex>

#include "compile_hints.h"
#include "paths.h"

namespace tovin::shell {
namespace {

/// text with Java's escapes for quote (a string's or a char's), backslash and control
/// characters; other characters, beyond ASCII too, as they are.
std::string escaped(std::string_view text, char quote) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c == quote) {
                    out += '\\';
                    out += c;
                } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(c));
                    out += code;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

/// "int[]" of three elements as "int[3]", "int[][]" of two as "int[2][]".
std::string sizedArrayType(const std::string& type, std::int64_t length) {
    const auto brackets = type.find("[]");
    if (brackets == std::string::npos)
        return type + "[" + std::to_string(length) + "]";
    return type.substr(0, brackets) + "[" + std::to_string(length) + "]" +
           type.substr(brackets + 2);
}

std::string joinedWith(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

/// "bar" or "bar and Foo" or "a, b and c".
std::string namesText(const std::vector<std::string>& names) {
    if (names.size() <= 1)
        return names.empty() ? std::string() : names.front();
    std::vector<std::string> first(names.begin(), names.end() - 1);
    return joinedWith(first, ", ") + " and " + names.back();
}

TranscriptLine line(TranscriptLine::Kind kind, std::string text) {
    return TranscriptLine{kind, std::move(text), std::nullopt};
}

/// The lines of input, split at its line feeds.
std::vector<std::string> inputLines(std::string_view input) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = input.find('\n', start);
        lines.emplace_back(input.substr(start, end - start));
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

/// Byte offset in text of a column counted in UTF-16 units from 1 (a character beyond the
/// BMP counts two, as Java counts).
std::size_t byteOfColumn(std::string_view text, int column) {
    std::size_t at = 0;
    int units = 1;
    while (at < text.size() && units < column) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t width = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        units += width == 4 ? 2 : 1;
        at += width;
    }
    return std::min(at, text.size());
}

/// A frame of a snippet: "at .(#11:1)" or "at Node.get(#14:2)"; the method and the line.
struct SnippetFrame {
    std::string method;
    int line = 0;
};

std::optional<SnippetFrame> snippetFrame(const std::string& traceLine) {
    static const std::regex frame(R"(\s*at ([^\s(]*)\(#\d+:(\d{1,9})\)\s*)");
    std::smatch match;
    if (!std::regex_match(traceLine, match, frame))
        return std::nullopt;
    std::string method = match[1].str();
    if (!method.empty() && method.front() == '.')
        method.erase(0, 1);
    return SnippetFrame{method, std::stoi(match[2].str())};
}

}  // namespace

std::string valueText(const ShellValue& value) {
    using Kind = ShellValue::Kind;
    switch (value.kind) {
        case Kind::Primitive:
        case Kind::Object:
            return value.text;
        case Kind::Null:
            return "null";
        case Kind::Char:
            return "'" + escaped(value.text, '\'') + "'";
        case Kind::String: {
            const bool cut =
                value.length > 0 && static_cast<std::size_t>(value.length) > value.text.size();
            return "\"" + escaped(value.text, '"') + (cut ? "\"..." : "\"");
        }
        case Kind::Array: {
            std::vector<std::string> elements;
            for (const ShellValue& element : value.elements)
                elements.push_back(valueText(element));
            if (static_cast<std::int64_t>(elements.size()) < value.length)
                elements.emplace_back("...");
            const std::string type = sizedArrayType(value.type, value.length);
            return elements.empty() ? type + " { }"
                                    : type + " { " + joinedWith(elements, ", ") + " }";
        }
    }
    return value.text;
}

std::vector<TranscriptLine> valueLines(const ValueResult& result) {
    std::vector<TranscriptLine> lines;
    std::string text = result.name + " ==> ";
    text += result.value ? valueText(*result.value) : std::string("(no value)");
    text += " (" + result.type + ")";
    lines.push_back(line(TranscriptLine::Kind::Result, text));
    if (result.value && result.value->kind == ShellValue::Kind::Object &&
        !result.value->ownToString)
        lines.push_back(line(TranscriptLine::Kind::Hint,
                             result.value->type +
                                 " has no toString method, so Java shows its class and a number. "
                                 "Show in Memory draws its fields."));
    if (!result.unresolved.empty())
        lines.push_back(line(TranscriptLine::Kind::Note, result.name + " cannot be used until " +
                                                             namesText(result.unresolved) +
                                                             " is declared."));
    return lines;
}

std::string declaredText(const Declared& declared) {
    if (declared.what == "import")
        return "imported " + declared.name;
    std::string text = declared.action + " " + declared.what + " " + declared.name;
    if (declared.what == "method")
        text += "(" + joinedWith(declared.parameters, ", ") + ")";
    if (!declared.unresolved.empty())
        text += ", which cannot be " + std::string(declared.what == "method" ? "called" : "used") +
                " until " + namesText(declared.unresolved) + " is declared";
    return text;
}

std::string asJavacWritesIt(std::string_view message) {
    static const std::regex javaLang(R"(\bjava\.lang\.([A-Z][\w$]*))");
    return std::regex_replace(std::string(message), javaLang, "$1");
}

std::vector<TranscriptLine> compileErrorLines(const CompileError& error, std::string_view input) {
    std::vector<std::string> messageLines = inputLines(asJavacWritesIt(error.message));
    const std::string message = messageLines.front();
    std::vector<std::string> details(messageLines.begin() + 1, messageLines.end());
    // The snippet's own class has no name the student knows: "location: class " says nothing.
    std::erase_if(details, [](const std::string& detail) {
        static const std::regex empty(R"(\s*location: class\s*)");
        return std::regex_match(detail, empty);
    });
    std::vector<TranscriptLine> lines;
    const std::string severity = error.isError ? "Error" : "Warning";
    lines.push_back(line(TranscriptLine::Kind::Problem,
                         severity + " at line " + std::to_string(error.line) + ", column " +
                             std::to_string(error.column) + ": " + message));
    for (const std::string& detail : details)
        lines.push_back(line(TranscriptLine::Kind::Detail, detail));
    const std::vector<std::string> source = inputLines(input);
    std::string pointedAt;
    if (error.line >= 1 && static_cast<std::size_t>(error.line) <= source.size()) {
        const std::string& sourceLine = source[error.line - 1];
        const std::size_t at = byteOfColumn(sourceLine, error.column);
        pointedAt = sourceLine.substr(at);
        lines.push_back(line(TranscriptLine::Kind::Detail, sourceLine));
        // The caret stands under the column however wide the characters before it: tabs stay.
        std::string caret;
        for (std::size_t i = 0; i < at; ++i) {
            if (sourceLine[i] == '\t')
                caret += '\t';
            else if ((static_cast<unsigned char>(sourceLine[i]) & 0xc0) != 0x80)
                caret += ' ';
        }
        lines.push_back(line(TranscriptLine::Kind::Detail, caret + "^"));
    }
    const std::string hint = compileHint(message, details, pointedAt);
    if (!hint.empty())
        lines.push_back(line(TranscriptLine::Kind::Hint, hint));
    return lines;
}

std::vector<TranscriptLine> exceptionLines(const ExceptionThrown& thrown, std::string_view folder,
                                           const FileExists& exists) {
    std::vector<TranscriptLine> lines;
    const std::string header =
        thrown.className + (thrown.message.empty() ? std::string() : ": " + thrown.message);
    lines.push_back(line(TranscriptLine::Kind::Problem, "Exception " + header));
    std::string where;
    std::optional<SourcePlace> firstPlace;
    for (const std::string& traceLine : thrown.trace) {
        if (traceLine.rfind("Caused by: ", 0) == 0)
            break;  // The first cause's frames are the ones the student's code met.
        if (auto place = traceLinePlace(traceLine, folder, nativeFlavour(), exists)) {
            std::string shown = traceLine;
            shown.erase(0, shown.find_first_not_of(" \t"));
            if (where.empty()) {
                where = "line " + std::to_string(place->line) + " of " +
                        fileNamePart(place->path, nativeFlavour());
                firstPlace = place;
            }
            lines.push_back(TranscriptLine{TranscriptLine::Kind::Detail, "  " + shown, place});
        } else if (auto frame = snippetFrame(traceLine)) {
            if (where.empty())
                where = "line " + std::to_string(frame->line) + " of the snippet";
            lines.push_back(
                line(TranscriptLine::Kind::Detail,
                     "  at " + (frame->method.empty() ? std::string() : frame->method + ", ") +
                         "line " + std::to_string(frame->line) +
                         (frame->method.empty() ? " of the snippet" : " of its snippet")));
        }
    }
    const std::string hint = runtimeHint("Exception in thread \"main\" " + header, where);
    if (!hint.empty())
        lines.push_back(TranscriptLine{TranscriptLine::Kind::Hint, hint, firstPlace});
    return lines;
}

std::string unresolvedText(const Unresolved& unresolved) {
    return unresolved.name + " cannot be used until " + namesText(unresolved.missing) +
           " is declared.";
}

std::vector<TranscriptLine> resultLines(const Answer& answer, std::string_view input,
                                        std::string_view folder, const FileExists& exists) {
    if (const auto* result = std::get_if<ValueResult>(&answer))
        return valueLines(*result);
    if (const auto* declared = std::get_if<Declared>(&answer))
        return {line(TranscriptLine::Kind::Result, declaredText(*declared))};
    if (const auto* error = std::get_if<CompileError>(&answer))
        return compileErrorLines(*error, input);
    if (const auto* thrown = std::get_if<ExceptionThrown>(&answer))
        return exceptionLines(*thrown, folder, exists);
    if (const auto* unresolved = std::get_if<Unresolved>(&answer))
        return {line(TranscriptLine::Kind::Problem, unresolvedText(*unresolved))};
    return {};
}

std::string doneText(Done::How how) {
    switch (how) {
        case Done::How::Ok:
            return {};
        case Done::How::Stopped:
            return "Stopped.";
        case Done::How::Ended:
            return "The shell has ended (System.exit). A fresh shell starts: "
                   "everything declared is forgotten.";
    }
    return {};
}

std::string freshText(std::string_view reason) {
    if (reason == "reset")
        return "The shell was reset: everything declared is forgotten.";
    if (reason == "folder")
        return "A fresh shell uses the classes of the new folder.";
    if (reason == "killed")
        return "The snippet did not stop, so the shell was ended. A fresh shell starts: "
               "everything declared is forgotten.";
    if (reason == "died")
        return "The shell ended unexpectedly. A fresh shell starts: everything declared is "
               "forgotten.";
    return {};
}

std::string outputCutText() {
    return "[The snippet printed more than the shell keeps: the rest is left out.]";
}

std::string classesChangedText() {
    return "The folder's classes have been compiled again. Objects made before keep the old "
           "classes: Reset to use the new ones.";
}

EnterAction enterAction(std::string_view completeness) {
    if (completeness == "empty")
        return EnterAction::Nothing;
    if (completeness == "definitely_incomplete" || completeness == "considered_incomplete")
        return EnterAction::NextLine;
    // Complete, or not known: the engine's answer (an error, say) is better than waiting.
    return EnterAction::Evaluate;
}

std::vector<TranscriptLine> echoLines(std::string_view input) {
    std::vector<std::string> typed = inputLines(input);
    // A final line feed starts no line of its own.
    if (typed.size() > 1 && typed.back().empty())
        typed.pop_back();
    std::vector<TranscriptLine> lines;
    for (std::size_t i = 0; i < typed.size(); ++i)
        lines.push_back(line(TranscriptLine::Kind::Input, (i == 0 ? "> " : "  ") + typed[i]));
    return lines;
}

}  // namespace tovin::shell
