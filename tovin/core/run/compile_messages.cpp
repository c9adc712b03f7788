#include "compile_messages.h"

#include "messages.h"
#include "text_files.h"

namespace tovin {

namespace {

// Appends the pieces of text between line breaks (CR LF, CR or LF); the text ends at a NUL,
// and a break at its very end leaves no empty piece after it.
void appendPieces(std::string_view text, std::vector<std::string>& items) {
    text = text.substr(0, text.find('\0'));
    for (auto& piece : splitLinesLoaded(text))
        items.push_back(std::move(piece));
}

bool allDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

}  // namespace

std::string_view tryHint(std::string_view line) {
    // Old compilers said the class "should be declared abstract"; current ones say it "is not
    // abstract and does not override abstract method". Both mean a misspelt listener method.
    for (const std::string_view phrase :
         {"should be declared abstract", "is not abstract and does not override abstract method"}) {
        if (line.find(phrase) != std::string_view::npos)
            return msg::kListenerHint;
    }
    return {};
}

std::vector<std::string> compileErrorItems(std::string_view fileBytes,
                                           std::string_view javaFileName, PathFlavour flavour) {
    const std::string folder = folderPart(javaFileName, flavour);
    std::vector<std::string> items;
    for (const auto& line : splitLinesReadByLine(fileBytes)) {
        // The hint looks at the line as the compiler wrote it, before any shortening.
        const std::string_view hint = tryHint(line);
        std::string text = ReplaceIn(folder, "...", line);
        text = ReplaceIn("\n", "\r\n", text);
        text = ReplaceIn("symbol symbol", "symbol", text);
        appendPieces(text, items);
        if (!hint.empty())
            items.emplace_back(hint);
    }
    return items;
}

std::vector<std::string> LoadCompileErrors(const std::string& path, std::string_view javaFileName,
                                           PathFlavour flavour) {
    return compileErrorItems(readFileBytes(path), javaFileName, flavour);
}

int ErrorLineIn(std::string_view item, std::string_view javaFileName, PathFlavour flavour) {
    const std::string nameAndColon = fileNamePart(javaFileName, flavour) + ":";
    if (item.find(nameAndColon) == std::string_view::npos)
        return -1;
    // The first colon of the item, which need not be the one after the file name.
    const std::string_view afterFirst = item.substr(item.find(':') + 1);
    const auto next = afterFirst.find(':');
    if (next == std::string_view::npos)
        return -1;
    const std::string_view digits = afterFirst.substr(0, next);
    // javac numbers every line of a large file; nine digits stay clear of int's overflow.
    if (digits.empty() || digits.size() > 9 || !allDigits(digits))
        return -1;
    int line = 0;
    for (const char c : digits)
        line = line * 10 + (c - '0');
    return line;
}

LineSelection positionToLine(std::u16string_view text, int n) {
    LineSelection selection;
    int line = 1;
    std::size_t lineStart = 0;
    // Walk the lines before n; each one counts its length plus a two-character break.
    while (line < n && lineStart <= text.size()) {
        const auto end = text.find(u'\n', lineStart);
        const std::size_t length =
            (end == std::u16string_view::npos ? text.size() : end) - lineStart;
        selection.start += static_cast<int>(length) + 2;
        lineStart = end == std::u16string_view::npos ? text.size() + 1 : end + 1;
        ++line;
    }
    // Lines past the end of the text count as empty ones.
    if (line < n)
        selection.start += 2 * (n - line);
    if (lineStart <= text.size()) {
        const auto end = text.find(u'\n', lineStart);
        selection.length =
            static_cast<int>((end == std::u16string_view::npos ? text.size() : end) - lineStart);
    }
    return selection;
}

std::vector<std::string> runErrorItems(std::string_view fileBytes) {
    auto lines = splitLinesReadByLine(fileBytes);
    if (lines.size() > kMaxRunErrorItems)
        lines.resize(kMaxRunErrorItems);
    return lines;
}

std::optional<std::vector<std::string>> loadRunErrors(const std::string& path) {
    if (!fileExists(path))
        return std::nullopt;
    return runErrorItems(readFileBytes(path));
}

std::vector<std::string> runErrorItems(std::string_view fileBytes, PathFlavour flavour) {
    if (flavour == PathFlavour::Windows)
        return runErrorItems(fileBytes);
    auto lines = splitLinesLoaded(fileBytes.substr(0, fileBytes.find('\x1a')));
    if (lines.size() > kMaxRunErrorItems)
        lines.resize(kMaxRunErrorItems);
    return lines;
}

std::optional<std::vector<std::string>> loadRunErrors(const std::string& path,
                                                      PathFlavour flavour) {
    if (!fileExists(path))
        return std::nullopt;
    return runErrorItems(readFileBytes(path), flavour);
}

}  // namespace tovin
