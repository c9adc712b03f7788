#include "debug_values.h"

#include <algorithm>
#include <cstdio>

#include "unicode_forms.h"

namespace tovin::debug {

namespace {

/// Items an array or list preview shows before ", …".
constexpr std::size_t kPreviewElements = 10;
/// Fields an object preview shows before ", …".
constexpr std::size_t kPreviewFields = 4;
/// Characters of a string shown inside another value's preview.
constexpr std::size_t kNestedStringText = 40;
constexpr std::string_view kEllipsis = "\u2026";

struct Decoded {
    char32_t code = 0;
    std::size_t length = 1;
};

/// The code point at i of utf8; a malformed byte is U+FFFD of length 1.
Decoded decodeAt(std::string_view utf8, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return {lead, 1};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > utf8.size())
        return {U'\uFFFD', 1};
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return {U'\uFFFD', 1};
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {U'\uFFFD', 1};
    return {code, length};
}

/// Characters (code points) of utf8, the measure of every bound on shown text.
std::size_t charCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); i += decodeAt(utf8, i).length)
        ++count;
    return count;
}

/// The first maxChars characters of text, or fewer with "…" at the end when it is longer.
std::string cutToChars(std::string_view text, std::size_t maxChars) {
    if (charCount(text) <= maxChars)
        return std::string(text);
    std::size_t end = 0;
    for (std::size_t chars = 0; chars + 1 < maxChars; ++chars)
        end += decodeAt(text, end).length;
    return std::string(text.substr(0, end)) + std::string(kEllipsis);
}

/// Java's escape of one character inside quote, empty when it stands for itself.
std::string escapeOf(char32_t code, char quote) {
    switch (code) {
        case U'\b':
            return "\\b";
        case U'\t':
            return "\\t";
        case U'\n':
            return "\\n";
        case U'\f':
            return "\\f";
        case U'\r':
            return "\\r";
        case U'\\':
            return "\\\\";
        default:
            break;
    }
    if (code == static_cast<char32_t>(quote))
        return std::string("\\") + quote;
    // Other controls and the line separators would break or hide the row's text.
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(code));
        return hex;
    }
    return {};
}

/// Whole escaped characters of utf8 that fit in maxChars; complete tells whether all did.
std::string escapedWithin(std::string_view utf8, char quote, std::size_t maxChars, bool& complete) {
    std::string out;
    std::size_t chars = 0;
    complete = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const Decoded d = decodeAt(utf8, i);
        std::string piece = escapeOf(d.code, quote);
        if (piece.empty())
            piece = d.code == U'\uFFFD' ? "\uFFFD" : std::string(utf8.substr(i, d.length));
        const std::size_t pieceChars = charCount(piece);
        if (chars + pieceChars > maxChars)
            return out;
        out += piece;
        chars += pieceChars;
        i += d.length;
    }
    complete = true;
    return out;
}

/// A string value in quotes; one cut by the helper or too long for maxChars ends with "…"
/// and its full length.
std::string stringText(const VarLine& var, std::size_t maxChars) {
    const std::size_t sent = javaLength(var.value);
    const bool cutByHelper = var.children > static_cast<std::int64_t>(sent);
    bool complete = false;
    std::string escaped =
        escapedWithin(var.value, '"', maxChars - std::min<std::size_t>(maxChars, 2), complete);
    if (complete && !cutByHelper)
        return "\"" + escaped + "\"";
    const long long length = cutByHelper ? var.children : static_cast<long long>(sent);
    const std::string suffix = std::string(kEllipsis) + " (" + withThousands(length) +
                               (length == 1 ? " character)" : " characters)");
    const std::size_t room = maxChars - std::min(maxChars, 2 + charCount(suffix));
    escaped = escapedWithin(var.value, '"', room, complete);
    return "\"" + escaped + "\"" + suffix;
}

/// Count of children the helper reported, never fewer than it sent.
long long childCount(const ValueNode& node) {
    return std::max<long long>(node.var.children, static_cast<long long>(node.children.size()));
}

/// "int[5]" for an int array of five, "int[3][]" for an array of three int arrays.
std::string arraySummary(const ValueNode& node) {
    const std::string simple = simpleTypeName(node.var.type);
    std::string count = "[";
    count += std::to_string(childCount(node));
    count += ']';
    const std::size_t brackets = simple.find("[]");
    if (brackets == std::string::npos)
        return simple + count;
    return simple.substr(0, brackets) + count + simple.substr(brackets + 2);
}

std::string shown(const ValueNode& node, bool nested, std::size_t budget);

/// The first items of node, ", " between, ", …" when some are not shown; stops early once
/// budget characters are filled, since the whole text is cut there anyway.
std::string itemsOf(const ValueNode& node, std::size_t maxItems, std::string_view nameMark,
                    std::size_t budget) {
    std::string out;
    std::size_t count = 0;
    for (const ValueNode& child : node.children) {
        const std::size_t used = charCount(out);
        if (count == maxItems || used >= budget)
            break;
        if (count > 0)
            out += ", ";
        if (!nameMark.empty())
            out += child.var.name + std::string(nameMark);
        out += shown(child, true, budget - std::min(budget, charCount(out)));
        ++count;
    }
    if (static_cast<long long>(count) < childCount(node))
        out += count > 0 ? ", " + std::string(kEllipsis) : std::string(kEllipsis);
    return out;
}

/// Value text of node; nested is true inside another value's preview, where arrays and lists
/// drop their summary and strings are kept short.
std::string shown(const ValueNode& node, bool nested, std::size_t budget) {
    const VarLine& var = node.var;
    const std::string& kind = var.kind;
    if (kind == "prim")
        return var.type == "char" ? javaCharLiteral(var.value) : var.value;
    if (kind == "null")
        return "null";
    if (kind == "string")
        return stringText(var, nested ? std::min(budget, kNestedStringText) : budget);
    if (kind == "array")
        return (nested ? "" : arraySummary(node) + " ") + "{" +
               itemsOf(node, kPreviewElements, {}, budget) + "}";
    if (kind == "list")
        return (nested ? ""
                       : simpleTypeName(var.type) + " size " + std::to_string(childCount(node)) +
                             " ") +
               "[" + itemsOf(node, kPreviewElements, {}, budget) + "]";
    // A map by its entries, written as the Memory view writes them: {"Ada": 3, "Bo": 5}.
    if (kind == "map")
        return (nested ? ""
                       : simpleTypeName(var.type) + " size " + std::to_string(childCount(node)) +
                             " ") +
               "{" + itemsOf(node, kPreviewElements, ": ", budget) + "}";
    if (kind == "object")
        return simpleTypeName(var.type) + " {" + itemsOf(node, kPreviewFields, "=", budget) + "}";
    if (kind == "value")
        return cutToChars(libraryValueText(var.type, var.value),
                          nested ? std::min(budget, kNestedStringText) : budget);
    if (kind == "cycle")
        return "(same object as above)";
    if (kind == "cut") {
        const bool array = var.type.find("[]") != std::string::npos;
        if (array)
            return (nested ? "" : arraySummary(node) + " ") + "{" + std::string(kEllipsis) + "}";
        return simpleTypeName(var.type) + " {" + std::string(kEllipsis) + "}";
    }
    return var.value;
}

/// The first node of nodes named name, or none.
const ValueNode* namedIn(const std::vector<ValueNode>* nodes, const std::string& name) {
    if (nodes == nullptr)
        return nullptr;
    const auto it = std::find_if(nodes->begin(), nodes->end(),
                                 [&](const ValueNode& n) { return n.var.name == name; });
    return it == nodes->end() ? nullptr : &*it;
}

/// Whether a node shows a change from old; see changedByLastStep.
bool differs(const ValueNode& old, const ValueNode& now) {
    if (old.var.kind == "value" && now.var.kind == "value")
        return old.var.type != now.var.type;
    return valueText(old) != valueText(now);
}

/// Adds the paths under path of the nodes of now that differ from before (none: all new).
void collectChanged(const std::vector<ValueNode>* before, const std::vector<ValueNode>& now,
                    NamePath& path, std::set<NamePath>& changed) {
    for (const ValueNode& node : now) {
        path.push_back(node.var.name);
        const ValueNode* old = namedIn(before, node.var.name);
        if (old == nullptr || differs(*old, node))
            changed.insert(path);
        collectChanged(old ? &old->children : nullptr, node.children, path, changed);
        path.pop_back();
    }
}

}  // namespace

ValueTree buildValueTree(const std::vector<VarLine>& lines) {
    ValueTree tree;
    // The open path: open[d] is the last placed node at depth d. A node's address stays valid
    // while it is open, since only the children of the deepest open node grow.
    std::vector<ValueNode*> open;
    for (const VarLine& line : lines) {
        if (line.depth < 0 || static_cast<std::size_t>(line.depth) > open.size()) {
            ++tree.droppedLines;
            continue;
        }
        open.resize(static_cast<std::size_t>(line.depth));
        std::vector<ValueNode>& siblings = open.empty() ? tree.roots : open.back()->children;
        siblings.push_back(ValueNode{line, {}});
        open.push_back(&siblings.back());
    }
    return tree;
}

VariableRow variableRow(const ValueNode& node) {
    return {node.var.name, simpleTypeName(node.var.type), valueText(node)};
}

std::string valueText(const ValueNode& node) {
    return cutToChars(shown(node, false, kMaxValueText), kMaxValueText);
}

std::string simpleTypeName(std::string_view javaType) {
    std::string type(javaType.substr(0, javaType.find('<')));
    const std::size_t brackets = type.find('[');
    const std::string dims = brackets == std::string::npos ? "" : type.substr(brackets);
    std::string base = type.substr(0, brackets);
    if (const std::size_t dot = base.rfind('.'); dot != std::string::npos)
        base.erase(0, dot + 1);
    if (const std::size_t dollar = base.rfind('$'); dollar != std::string::npos) {
        const std::string inner = base.substr(dollar + 1);
        const bool anonymous =
            std::all_of(inner.begin(), inner.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!anonymous)
            base = inner;
    }
    return base + dims;
}

std::string javaCharLiteral(std::string_view utf8Char) {
    std::string literal = "'";
    literal += javaEscaped(utf8Char, '\'');
    literal += '\'';
    return literal;
}

std::string javaEscaped(std::string_view utf8, char quote) {
    bool complete = false;
    return escapedWithin(utf8, quote, std::string::npos, complete);
}

std::string libraryValueText(std::string_view javaType, std::string_view toStringText) {
    const std::string simple = simpleTypeName(javaType);
    if (toStringText.empty())
        return simple;
    if (toStringText.substr(0, javaType.size()) != javaType)
        return std::string(toStringText);
    const std::string_view rest = toStringText.substr(javaType.size());
    // Object's own toString: the class and a hash code, which says nothing to a student.
    const bool identityHash =
        rest.size() > 1 && rest[0] == '@' && std::all_of(rest.begin() + 1, rest.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        });
    return identityHash ? simple : simple + std::string(rest);
}

bool canOpen(const ValueNode& node) {
    if (!node.children.empty())
        return true;
    const std::string& kind = node.var.kind;
    const bool composite =
        kind == "object" || kind == "array" || kind == "list" || kind == "map" || kind == "cut";
    return composite && node.var.children > 0 && node.var.name != "...";
}

namespace {

/// Whether path starts with prefix and is longer.
bool extends(const NamePath& path, const NamePath& prefix) {
    return path.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

void collectReopened(const std::set<NamePath>& open, const std::vector<ValueNode>& nodes,
                     NamePath& path, std::set<NamePath>& kept) {
    for (const ValueNode& node : nodes) {
        path.push_back(node.var.name);
        if (open.contains(path) && canOpen(node)) {
            kept.insert(path);
            // Its insides come when it opens: the rows opened inside it wait for them.
            if (node.children.empty())
                for (const NamePath& inside : open)
                    if (extends(inside, path))
                        kept.insert(inside);
        }
        collectReopened(open, node.children, path, kept);
        path.pop_back();
    }
}

}  // namespace

std::set<NamePath> rowsToReopen(const std::set<NamePath>& open, const ValueTree& tree,
                                const NamePath& under) {
    std::set<NamePath> kept;
    NamePath path = under;
    collectReopened(open, tree.roots, path, kept);
    return kept;
}

std::string openRowsKey(const std::vector<Frame>& frames, std::size_t index) {
    if (index >= frames.size())
        return {};
    const Frame& frame = frames[index];
    return frame.className + "." + frame.method + "#" + std::to_string(frames.size() - index);
}

std::set<NamePath> changedByLastStep(const FrameIdentity& beforeFrame, const ValueTree& before,
                                     const FrameIdentity& nowFrame, const ValueTree& now) {
    std::set<NamePath> changed;
    if (beforeFrame != nowFrame)
        return changed;
    NamePath path;
    collectChanged(&before.roots, now.roots, path, changed);
    return changed;
}

std::string firstChars(std::string_view utf8, std::size_t maxChars) {
    std::size_t end = 0;
    for (std::size_t chars = 0; chars < maxChars && end < utf8.size(); ++chars)
        end += decodeAt(utf8, end).length;
    return std::string(utf8.substr(0, end));
}

std::size_t javaLength(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const Decoded d = decodeAt(utf8, i);
        units += d.code >= 0x10000 ? 2 : 1;
        i += d.length;
    }
    return units;
}

std::string withThousands(long long count) {
    const std::string digits = std::to_string(count < 0 ? -count : count);
    std::string out = count < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace tovin::debug
