#pragma once
// The variables of one stop as a tree, and their texts for the Variables pane, written the way a
// first-year student reads Java values.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "debug_protocol.h"

namespace tovin::debug {

/// One variable with the variables inside it (fields, elements), in the helper's order.
struct ValueNode {
    VarLine var;
    std::vector<ValueNode> children;
    bool operator==(const ValueNode&) const = default;
};

/// The variables of one frame.
struct ValueTree {
    std::vector<ValueNode> roots;
    /// Lines that had no parent (a depth that jumps down more than one level, a negative depth,
    /// a first line below the top); they are left out so the rest still shows.
    int droppedLines = 0;
    bool operator==(const ValueTree&) const = default;
};

/// The tree of one vars block's lines, parents before children, depth 0 at the top. A line
/// without a parent is dropped, and so are the lines under it, since they cannot be placed.
ValueTree buildValueTree(const std::vector<VarLine>& lines);

/// The longest value text a row shows, in characters; longer texts end with "…".
inline constexpr std::size_t kMaxValueText = 200;

/// The three columns of a row of the Variables pane.
struct VariableRow {
    std::string name;
    std::string type;
    std::string value;
    bool operator==(const VariableRow&) const = default;
};

/// A node's row: its name, its simple type name and its value text.
VariableRow variableRow(const ValueNode& node);

/// The value column: primitives as Java prints them, chars and strings as Java literals, a
/// cut string with its full length, arrays, lists and objects with a short preview of what is
/// inside, an object of the Java system by its short toString, at most kMaxValueText
/// characters.
std::string valueText(const ValueNode& node);

/// An object of the Java system shown by its toString (kind value), as a student reads it:
/// the class's own name at the start without its package ("java.util.Scanner[delimiters=..."
/// gives "Scanner[delimiters=..."), Object's "java.util.Random@1b6d3586" and a toString that
/// could not run give the simple type name alone ("Random").
std::string libraryValueText(std::string_view javaType, std::string_view toStringText);

/// Whether a row can be opened: it has children, or it had some that were not sent (an
/// object beyond the recorded depth); the "..." row of elements left out cannot.
bool canOpen(const ValueNode& node);

/// A type as a student writes it: "java.lang.String[]" gives "String[]", "Outer$Inner" gives
/// "Inner"; an anonymous class keeps its outer name ("Main$1").
std::string simpleTypeName(std::string_view javaType);

/// One character (UTF-8) as a Java char literal: 'a', '\n', '\'', '\u0007'.
std::string javaCharLiteral(std::string_view utf8Char);

/// Text (UTF-8) with Java's escapes, without quotes; controls and line separators as \uXXXX.
std::string javaEscaped(std::string_view utf8, char quote);

/// Which method's variables a tree holds: two trees are compared only for the same frame.
struct FrameIdentity {
    std::string className;
    std::string method;
    /// Frames on the stack at the stop; a recursive call has a different one.
    std::size_t stackDepth = 0;
    bool operator==(const FrameIdentity&) const = default;
};

/// A node's names from the top of its tree down to it.
using NamePath = std::vector<std::string>;

/// The nodes of now whose value text differs from the same path in before, or that before did
/// not have; nothing when the stops are in different frames. An object of the Java system
/// shown by its value changes only when it becomes another type (or null): what changes
/// inside a Scanner as it reads is the library's, not the student's.
std::set<NamePath> changedByLastStep(const FrameIdentity& beforeFrame, const ValueTree& before,
                                     const FrameIdentity& nowFrame, const ValueTree& now);

/// The rows of tree to open again after a step: the paths of open that tree still has and can
/// open, so an opened array stays open while it exists, and a closed parent keeps its opened
/// children for when it opens again; under a row whose insides are still to be fetched, the
/// rows opened inside it are kept for when they come. The tree's roots lie under the path
/// under (empty for a frame's variables, the opened row's path for fetched insides).
std::set<NamePath> rowsToReopen(const std::set<NamePath>& open, const ValueTree& tree,
                                const NamePath& under = {});

/// The key under which a frame's opened rows are kept: its class, method and its distance
/// from the bottom of the stack, so that a recursive call has its own and a return finds the
/// caller's rows again. frames innermost first; index is the frame's row.
std::string openRowsKey(const std::vector<Frame>& frames, std::size_t index);

/// The first maxChars characters (code points) of utf8, never splitting one.
std::string firstChars(std::string_view utf8, std::size_t maxChars);

/// Number of UTF-16 code units (Java's String.length()) of UTF-8 text.
std::size_t javaLength(std::string_view utf8);

/// Count with a comma between thousands: 2345 gives "2,345".
std::string withThousands(long long count);

}  // namespace tovin::debug
