/*
 * Works out the value of a Java expression typed as a watch against one recorded memory snapshot,
 * without running any of the program. The text is cut into tokens, a recursive-descent parser
 * builds a tree from them, and an evaluator walks that tree, reading variables, fields and array
 * cells from the snapshot. Each stage reports trouble by throwing NoValue, which evaluateWatch
 * turns into the error text, so a later stage can rely on the earlier ones having succeeded. Tree
 * nodes hold offsets into the source, so the evaluator must be given the same text that was
 * parsed. Assignments, method calls and new are refused while parsing. A separate helper goes the
 * other way and spells a path of slot names as a watch.
 */
#include "watch_expression.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "memory_lookup.h"
#include "word_lists.h"

namespace tovin::debug {

namespace {

/// Why an expression has no value; its message is what the student reads.
struct NoValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The single way out for an expression without a value. Being noreturn, it lets functions such as
// name() and equality() end in a call to it with no return after it.
[[noreturn]] void fail(const std::string& why) {
    throw NoValue(why);
}

/// Code inside a message, as plain text: a name or an expression as it is ("a[i] is ..."), an
/// operator or a bracket alone in quotation marks ("(" in quotation marks), where it
/// would otherwise read as the sentence's own punctuation.
std::string quoted(std::string_view code) {
    // One letter, digit, underscore or dollar sign anywhere makes the code wordy, and so does a
    // byte of 0x80 or more, which belongs to a non-ASCII character. So "a[i]" stays bare while "["
    // gets quotation marks.
    const bool wordy = std::any_of(code.begin(), code.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
               static_cast<unsigned char>(c) >= 0x80;
    });
    if (wordy)
        return std::string(code);
    // The escapes are the curly quotation marks, so a quoted operator does not look like a Java
    // string literal.
    return "\u201c" + std::string(code) + "\u201d";
}

/// How deeply a watch may nest (brackets, operators, casts) before it is refused: far beyond
/// any expression a student types, and far within the stack the parser's recursion needs.
constexpr int kDeepestNesting = 200;

// Begins with a comma because it is appended to a refusal, as in "new is not evaluated, so that
// ...". It is a plain pointer, so one side of each + that joins it must already be a std::string.
constexpr const char* kNeverChanges = ", so that watching never changes the program";

// ---- Values ----

enum class Type { Boolean, Char, Byte, Short, Int, Long, Float, Double, Null, String, Reference };

// A worked-out value, tagged by type. The tag decides which of the other fields mean anything;
// code that reads integer or real must check the type first, since the unused one just stays 0.
struct Value {
    Type type = Type::Int;
    /// Integral values, chars and booleans.
    std::int64_t integer = 0;
    // Floats are kept here too, already rounded to float precision by real().
    double real = 0;
    /// A string's text.
    std::string text;
    /// A reference's or a string's object, and its declared or actual type.
    ObjectId object = 0;
    // Empty for literals and for results of operators; type() relies on that to tell them from
    // values read out of a slot.
    std::string javaType;
};

// Boolean is left out although it shares the integer field, so that true + 1 or a boolean index is
// refused as it is in Java.
bool isIntegral(Type t) {
    return t == Type::Char || t == Type::Byte || t == Type::Short || t == Type::Int ||
           t == Type::Long;
}
bool isNumeric(Type t) {
    return isIntegral(t) || t == Type::Float || t == Type::Double;
}

// The names used in messages and for results that carry no javaType. A reference is just "object"
// here; Evaluator::type() gives its class instead.
const char* typeName(Type t) {
    switch (t) {
        case Type::Boolean:
            return "boolean";
        case Type::Char:
            return "char";
        case Type::Byte:
            return "byte";
        case Type::Short:
            return "short";
        case Type::Int:
            return "int";
        case Type::Long:
            return "long";
        case Type::Float:
            return "float";
        case Type::Double:
            return "double";
        case Type::Null:
            return "null";
        case Type::String:
            return "String";
        case Type::Reference:
            return "object";
    }
    // Reached only by a value outside the enumeration, as the switch covers each enumerator.
    return "";
}

// Gives nothing for class names, "String" and the empty string. The parser uses that to tell (int)
// x from a cast to a class, and primitive() to notice a slot whose type is missing.
std::optional<Type> primitiveType(std::string_view name) {
    static const std::pair<std::string_view, Type> kTypes[] = {
        {"boolean", Type::Boolean}, {"char", Type::Char},    {"byte", Type::Byte},
        {"short", Type::Short},     {"int", Type::Int},      {"long", Type::Long},
        {"float", Type::Float},     {"double", Type::Double}};
    for (const auto& [text, type] : kTypes)
        if (text == name)
            return type;
    return std::nullopt;
}

// Stores n as it is: the caller must already have brought it into the range of t, for example with
// wrapInt() for an int.
Value integral(Type t, std::int64_t n) {
    Value v;
    v.type = t;
    v.integer = n;
    return v;
}
Value real(Type t, double d) {
    Value v;
    v.type = t;
    // The trip through float drops the digits a Java float cannot hold, so later comparisons and
    // arithmetic see the same rounded number.
    v.real = t == Type::Float ? static_cast<float>(d) : d;
    return v;
}
Value boolean(bool b) {
    return integral(Type::Boolean, b ? 1 : 0);
}

// Expects a numeric value. A long beyond 2^53 may lose its lowest digits here, which is why
// integral comparisons and arithmetic do not go through it.
double asReal(const Value& v) {
    return isIntegral(v.type) ? static_cast<double>(v.integer) : v.real;
}

// Keeps the low 32 bits and reads them as a signed int, as Java does on int overflow: 2147483648
// becomes -2147483648 and 4294967297 becomes 1. The overflow itself has to happen in 64 bits or
// unsigned arithmetic before this call.
std::int32_t wrapInt(std::int64_t n) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(n)));
}

/// Java's narrowing of a floating value to an integral type of bits: NaN is 0, the rest
/// saturates.
std::int64_t saturate(double d, int bits) {
    // NaN has to go first: it fails both comparisons below, and converting it to an integer is
    // undefined in C++.
    if (std::isnan(d))
        return 0;
    // The largest long has no exact double, so the 64-bit bound is 2^63 itself, one past it.
    // Comparing with >= therefore catches the first double that would not fit.
    const double most = bits == 64 ? 9.2233720368547758e18 : 2147483647.0;
    if (d >= most)
        return bits == 64 ? std::numeric_limits<std::int64_t>::max() : 2147483647;
    // For 32 bits this bound is exactly -2147483648. For 64 bits the -1 vanishes in rounding and
    // leaves -2^63, which is the smallest long.
    if (d <= -most - 1)
        return bits == 64 ? std::numeric_limits<std::int64_t>::min() : -2147483648LL;
    // Now in range, so the conversion is defined. It drops the fraction towards zero, as Java
    // does: -2.9 becomes -2.
    return static_cast<std::int64_t>(d);
}

// Converts v as a Java cast to a primitive type would; code is the cast's source text and serves
// only the messages. Boolean converts to nothing but boolean, and strings, references and null are
// refused.
Value cast(const Value& v, Type to, std::string_view code) {
    if (to == Type::Boolean) {
        if (v.type != Type::Boolean)
            fail(withArticle(typeName(v.type)) + " cannot be cast to boolean in " + quoted(code));
        return v;
    }
    if (!isNumeric(v.type))
        fail(quoted(code) + " casts " + withArticle(typeName(v.type)) + " to " + typeName(to) +
             ", which Java does not allow");
    // Floating sources saturate while integral ones lose their high bits: (int) 1e10 gives
    // 2147483647, but (int) 10000000000L gives 1410065408.
    const bool fromReal = v.type == Type::Float || v.type == Type::Double;
    switch (to) {
        case Type::Double:
        case Type::Float:
            return real(to, asReal(v));
        case Type::Long:
            return integral(to, fromReal ? saturate(v.real, 64) : v.integer);
        default:
            break;
    }
    // Java narrows a floating value to byte, short or char by way of int. So (byte) 300.7 first
    // becomes 300 and then keeps its low eight bits, giving 44. An integral source may lose its
    // high half here without changing those low bits.
    const std::int64_t asInt = fromReal ? saturate(v.real, 32) : wrapInt(v.integer);
    switch (to) {
        case Type::Int:
            return integral(to, asInt);
        case Type::Char:
            // Char is the one unsigned type: (char) -1 is 65535, while the two casts below keep
            // the sign, so (byte) 200 is -56.
            return integral(to, static_cast<std::uint16_t>(asInt));
        case Type::Short:
            return integral(to, static_cast<std::int16_t>(asInt));
        case Type::Byte:
            return integral(to, static_cast<std::int8_t>(asInt));
        default:
            return v;
    }
}

/// The type both sides of a numeric operator are brought to.
Type promoted(Type a, Type b) {
    // The widest type wins, with any floating type above long: a long and a float meet as float.
    if (a == Type::Double || b == Type::Double)
        return Type::Double;
    if (a == Type::Float || b == Type::Float)
        return Type::Float;
    if (a == Type::Long || b == Type::Long)
        return Type::Long;
    // Byte, short and char are never the result, so 'a' + 1 is the int 98 and not a char.
    return Type::Int;
}

// Appends one character as UTF-8: the first byte carries the high bits and each later byte six
// more. U+00E9 takes the middle branch and becomes 0xC3 0xA9.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// A double or float as Java's toString writes it: "2.5", "100.0", "1.0E7", "NaN".
std::string realText(double d, bool isFloat) {
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d > 0 ? "Infinity" : "-Infinity";
    // Zero is written here because it has no useful exponent and would fall below the
    // plain-notation range further down. Its sign is kept, as Java prints -0.0.
    if (d == 0)
        return std::signbit(d) ? "-0.0" : "0.0";
    char buffer[64];
    // With no precision given, to_chars writes the fewest digits that read back as the same
    // number. A float must be converted as a float: 0.1f would otherwise come out with the long
    // tail of its double form.
    const auto written =
        isFloat ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(d),
                                std::chars_format::scientific)
                : std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific);
    const std::string scientific(buffer, written.ptr);
    // "-1.2345e+07": the sign, the digits without their point, and the exponent.
    const bool negative = scientific[0] == '-';
    // Scientific form always has an 'e', so the digits end there and the signed exponent follows.
    // "-1.2345e+07" yields digits "12345" and exponent 7.
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.')
            digits += scientific[i];
    const int exponent = std::stoi(scientific.substr(e + 1));
    std::string text = negative ? "-" : "";
    const double magnitude = std::fabs(d);
    // Java's limits for plain notation: 0.001 and 9999999.0 are written out, while 0.0001 becomes
    // 1.0E-4 and ten million becomes 1.0E7.
    if (magnitude >= 1e-3 && magnitude < 1e7) {
        if (exponent >= 0) {
            // Pads until there are exponent + 1 digits before the point and at least one after it.
            // 100 arrives as digits "1" with exponent 2, is padded to "1000" and split into
            // "100.0".
            while (static_cast<int>(digits.size()) < exponent + 2)
                digits += '0';
            text += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
        } else {
            // The exponent is negative here, and one less zero than its size follows the point:
            // 0.0025 has digits "25" and exponent -3, so two zeros are put in front of them.
            text += "0." + std::string(-exponent - 1, '0') + digits;
        }
        return text;
    }
    // Java wants a digit after the point even when there is none to show, hence "1.0E7" from the
    // single digit "1".
    text += digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : "0");
    return text + "E" + std::to_string(exponent);
}

// ---- Tokens ----

enum class Tok { End, Name, Number, Char, String, Op };

// A piece of the watch. The text is the exact source slice, quotes and escapes included, because
// the parser finds a token's end as start plus text length.
struct Token {
    Tok kind = Tok::End;
    std::string text;
    std::size_t start = 0;
};

// Bytes from 0x80 up count as letters, so a name with accents is taken whole without decoding its
// UTF-8. The cast to unsigned char is needed since isalpha is undefined for negative values.
bool nameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool namePart(char c) {
    return nameStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

// Cuts the watch into tokens and always closes the list with an End token, which the parser relies
// on when it looks past the last one. The only failure here is an unclosed literal; malformed
// numbers and unknown characters are left to later steps.
std::vector<Token> tokens(std::string_view s) {
    static const char* kOps[] = {
        ">>>=", "<<=", ">>=", ">>>", "==", "!=", "<=", ">=", "&&", "||", "++", "--",
        "+=",   "-=",  "*=",  "/=",  "%=", "&=", "|=", "^=", "<<", ">>", "->", "::"};
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (nameStart(c)) {
            while (i < s.size() && namePart(s[i]))
                ++i;
            out.push_back({Tok::Name, std::string(s.substr(start, i - start)), start});
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < s.size() &&
                    std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // Takes generously and lets numberLiteral() judge, so "12abc" becomes one bad number
            // rather than two tokens. A sign belongs to the number only right after an exponent's
            // e, as in 1e-5. In hex, e is a digit, so 0x1e+5 must stay an addition.
            while (i < s.size() &&
                   (namePart(s[i]) || s[i] == '.' ||
                    ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E') &&
                     !(s[start] == '0' && start + 1 < s.size() &&
                       (s[start + 1] == 'x' || s[start + 1] == 'X')))))
                ++i;
            out.push_back({Tok::Number, std::string(s.substr(start, i - start)), start});
        } else if (c == '\'' || c == '"') {
            ++i;
            // A backslash takes the next character with it, so the quote in "a\"b" does not end
            // the string. A backslash at the very end steps past the text, which the >= below
            // catches.
            while (i < s.size() && s[i] != c)
                i += s[i] == '\\' ? 2 : 1;
            if (i >= s.size())
                fail(std::string("a ") + (c == '"' ? "string" : "character") +
                     " literal is not closed");
            ++i;
            out.push_back({c == '"' ? Tok::String : Tok::Char,
                           std::string(s.substr(start, i - start)), start});
        } else {
            std::string op(1, c);
            // The first match wins, so longer operators must stand before their own beginnings:
            // with ">>" ahead of ">>>", the unsigned shift would be split in two. A character that
            // matches nothing here stays a token of its own.
            for (const char* each : kOps)
                if (s.substr(i).starts_with(each)) {
                    op = each;
                    break;
                }
            i += op.size();
            out.push_back({Tok::Op, op, start});
        }
    }
    // Placed at the end of the text with no length, so asking for its position is valid as well.
    out.push_back({Tok::End, "", s.size()});
    return out;
}

/// The characters of a char or string literal's body with its escapes worked out.
std::u32string unescape(std::string_view body) {
    std::u32string out;
    for (std::size_t i = 0; i < body.size();) {
        unsigned char c = static_cast<unsigned char>(body[i]);
        if (c == '\\' && i + 1 < body.size()) {
            const char e = body[i + 1];
            i += 2;
            switch (e) {
                case 'n':
                    out += U'\n';
                    break;
                case 't':
                    out += U'\t';
                    break;
                case 'r':
                    out += U'\r';
                    break;
                case 'b':
                    out += U'\b';
                    break;
                case 'f':
                    out += U'\f';
                    break;
                case '0':
                    out += U'\0';
                    break;
                case 'u': {
                    // Java allows more than one u in a Unicode escape, so they are all skipped
                    // before the hex digits.
                    while (i < body.size() && body[i] == 'u')
                        ++i;
                    unsigned code = 0;
                    std::from_chars(body.data() + i, body.data() + std::min(body.size(), i + 4),
                                    code, 16);
                    out += static_cast<char32_t>(code);
                    i += 4;
                    break;
                }
                // The quote characters and the backslash itself stand for themselves after a
                // backslash.
                default:
                    out += static_cast<char32_t>(e);
            }
            continue;
        }
        // One UTF-8 character.
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The lead byte keeps only its payload bits, fewer the longer the sequence: 0x1F, 0x0F or
        // 0x07. For 0xC3 0xA9 that leaves 3, and the loop below shifts it by six and adds 0x29,
        // giving 0xE9.
        char32_t code = more == 0 ? c : c & (0x3F >> more);
        ++i;
        // Also stops at the end of the body, so a sequence cut short never reads beyond it.
        for (; more > 0 && i < body.size(); --more, ++i)
            code = (code << 6) | (static_cast<unsigned char>(body[i]) & 0x3F);
        out += code;
    }
    return out;
}

// Expects the literal with both quotes still on. primitive() uses it too, for chars that the
// snapshot holds in quoted form.
Value charLiteral(std::string_view literal) {
    const std::u32string chars = unescape(literal.substr(1, literal.size() - 2));
    // A Java char is one 16-bit unit, so a character above U+FFFF is refused, as are '' and 'ab'.
    if (chars.size() != 1 || chars[0] > 0xFFFF)
        fail(quoted(literal) + " is not one character");
    return integral(Type::Char, chars[0]);
}

// The tree holds the text itself, without quotes or escapes, so that joining strings works on
// plain characters; text() adds the quotes back for display.
std::string stringLiteral(std::string_view literal) {
    std::string text;
    for (char32_t c : unescape(literal.substr(1, literal.size() - 2)))
        appendUtf8(text, c);
    return text;
}

// Turns a Java number into an int, long, float or double by its prefix, suffix and form. The lexer
// guarantees that it starts with a digit or a point, so it is not empty even after the underscores
// are gone.
Value numberLiteral(std::string literal) {
    std::erase(literal, '_');
    const char last = static_cast<char>(std::tolower(static_cast<unsigned char>(literal.back())));
    const bool hex =
        literal.size() > 1 && literal[0] == '0' && (literal[1] == 'x' || literal[1] == 'X');
    const bool binary =
        literal.size() > 1 && literal[0] == '0' && (literal[1] == 'b' || literal[1] == 'B');
    // Hex is excluded first because e, f and d are digits there: 0x1F is 31 and not a float.
    const bool realNumber =
        !hex && (literal.find_first_of(".eE") != std::string::npos || last == 'f' || last == 'd');
    if (realNumber) {
        const bool isFloat = last == 'f';
        const std::string digits =
            (last == 'f' || last == 'd') ? literal.substr(0, literal.size() - 1) : literal;
        double d = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
        // Parsing must use up all the digits; "1.2.3" stops at the second point and is refused
        // here. A value beyond a double's range is refused too.
        if (error != std::errc() || end != digits.data() + digits.size())
            fail(quoted(literal) + " is not a number");
        return real(isFloat ? Type::Float : Type::Double, d);
    }
    const bool isLong = last == 'l';
    std::string digits = isLong ? literal.substr(0, literal.size() - 1) : literal;
    int base = 10;
    if (hex || binary) {
        base = hex ? 16 : 2;
        // Drops the 0x or 0b, which from_chars does not understand. A bare "0x" leaves nothing and
        // is refused below.
        digits = digits.substr(2);
    } else if (digits.size() > 1 && digits[0] == '0') {
        // A leading zero means octal, so 010 is 8 and 08 is no number. A lone 0 stays decimal.
        base = 8;
    }
    std::uint64_t n = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), n, base);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        fail(quoted(literal) + " is not a number");
    if (isLong) {
        // Only decimal literals are held to the signed range. Hex, octal and binary ones may fill
        // all 64 bits, so 0xFFFFFFFFFFFFFFFFL is -1.
        if (base == 10 && n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            fail("the number " + quoted(literal) + " is too large for a long");
        return integral(Type::Long, static_cast<std::int64_t>(n));
    }
    // The same rule for int: 0xFFFFFFFF passes and wraps to -1, while decimal 2147483648 is
    // refused. unary() handles that one number itself when a minus stands before it.
    if ((base == 10 && n > 2147483647ULL) || n > 0xFFFFFFFFULL)
        fail("the number " + quoted(literal) + " is too large for an int (" +
             quoted(literal + "L") + " is a long)");
    return integral(Type::Int, wrapInt(static_cast<std::int64_t>(n)));
}

// ---- The tree of an expression ----

struct Node {
    // Brackets get no kind of their own: they shape the tree, and primary() only widens the inner
    // node's offsets.
    enum class Kind { Literal, Name, Member, Index, Unary, Binary, Cast, Conditional };
    Kind kind = Kind::Literal;
    std::string op;  ///< operator, name or member name
    Value literal;
    // Read only for a Cast.
    Type castTo = Type::Int;
    // Unary and Cast use a alone, and Member has its owner there. Index keeps the array in a and
    // the index in b, Binary its two sides in a and b, and Conditional the test in a and its two
    // results in b and c. A node owns its children.
    std::unique_ptr<Node> a, b, c;
    // Byte offsets into the watch, end exclusive, from which messages quote the student's own
    // code.
    std::size_t start = 0, end = 0;
    /// Levels of nodes from this one down to its deepest leaf, 1 for a leaf.
    int depth = 1;
};

// A recursive-descent parser with one token position, at_. Control falls from conditional()
// through the binary levels to unary(), postfix() and primary(), and climbs again for brackets.
// Each method starts at its first token and leaves at_ just past its last one. An instance is good
// for one parse, since an error throws out of it.
class Parser {
public:
    explicit Parser(std::string_view source) : source_(source), tokens_(tokens(source)) {}

    std::unique_ptr<Node> whole() {
        if (peek().kind == Tok::End)
            fail("the watch is empty");
        auto node = conditional();
        // A complete expression may still be followed by something, as in "a b" or "x = 3";
        // without this check the rest would be dropped silently.
        if (peek().kind != Tok::End)
            unexpected();
        return node;
    }

private:
    // Looking too far ahead gives the End token again, so callers may peek several tokens on
    // without checking for the end.
    const Token& peek(std::size_t ahead = 0) const {
        return tokens_[std::min(at_ + ahead, tokens_.size() - 1)];
    }
    bool isOp(std::string_view op, std::size_t ahead = 0) const {
        return peek(ahead).kind == Tok::Op && peek(ahead).text == op;
    }
    // Where the last consumed token ends. At least one token must have been consumed.
    std::size_t lastEnd() const {
        const Token& t = tokens_[at_ - 1];
        return t.start + t.text.size();
    }
    // Chooses the message from the token at at_, so a caller that has already stepped over the
    // culprit must step back first, as primary() does.
    [[noreturn]] void unexpected() const {
        const Token& t = peek();
        if (t.kind == Tok::End)
            fail("the watch ends too soon");
        static const char* kAssignments[] = {
            "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", ">>>=", "++", "--"};
        for (const char* each : kAssignments)
            if (t.kind == Tok::Op && t.text == each)
                fail(std::string("assignments are not evaluated") + kNeverChanges);
        fail(quoted(t.text) + " is not expected here");
    }
    void expect(std::string_view op) {
        if (!isOp(op))
            unexpected();
        ++at_;
    }
    // Builds a node and is called once its last token has been consumed, because that token fixes
    // the node's end. It takes start from the caller, since a binary or postfix node begins where
    // its left part began.
    std::unique_ptr<Node> made(Node::Kind kind, std::string op, std::size_t start,
                               std::unique_ptr<Node> a, std::unique_ptr<Node> b = nullptr,
                               std::unique_ptr<Node> c = nullptr) const {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->op = std::move(op);
        node->a = std::move(a);
        node->b = std::move(b);
        node->c = std::move(c);
        node->start = start;
        node->end = lastEnd();
        // Children come first, so their depths are final and one more than the deepest gives this
        // node's. A leaf has no children and stays at 1.
        for (const Node* child : {node->a.get(), node->b.get(), node->c.get()})
            if (child != nullptr)
                node->depth = std::max(node->depth, child->depth + 1);
        // A long chain of operators (1+1+...+1) nests as deeply as brackets do, for the
        // evaluator's recursion and the tree's own destruction.
        if (node->depth > kDeepestNesting)
            tooDeep();
        return node;
    }
    [[noreturn]] static void tooDeep() {
        fail("the watch is nested too deeply (more than " + std::to_string(kDeepestNesting) +
             " levels of brackets and operators)");
    }
    /// Counts one level of the parser's recursion for as long as it lives.
    struct Nested {
        // Throwing from the constructor skips the destructor, so the count then stays one too
        // high; that does no harm, as the whole parse is abandoned.
        explicit Nested(int& levels) : levels_(levels) {
            if (++levels_ > kDeepestNesting)
                tooDeep();
        }
        // Gives the level back on each way out, so operators side by side do not add up as nested
        // ones do.
        ~Nested() { --levels_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;
        // A reference to the parser's own counter, which conditional() and unary() share.
        int& levels_;
    };

    std::unique_ptr<Node> conditional() {
        const Nested level(levels_);
        const std::size_t start = peek().start;
        auto test = binary(0);
        if (!isOp("?"))
            return test;
        ++at_;
        // Both results are parsed as conditionals, which makes a chain lean to the right: a ? b :
        // c ? d : e reads as a ? b : (c ? d : e).
        auto yes = conditional();
        expect(":");
        auto no = conditional();
        return made(Node::Kind::Conditional, "?", start, std::move(test), std::move(yes),
                    std::move(no));
    }

    /// Binary operators by level, loosest first.
    std::unique_ptr<Node> binary(std::size_t level) {
        // The position in this table is the binding strength, and the instanceof check below names
        // the relational level by its number, 6. A level added or moved above it means changing
        // that number too.
        static const std::vector<std::vector<std::string_view>> kLevels = {{"||"},
                                                                           {"&&"},
                                                                           {"|"},
                                                                           {"^"},
                                                                           {"&"},
                                                                           {"==", "!="},
                                                                           {"<", "<=", ">", ">="},
                                                                           {"<<", ">>", ">>>"},
                                                                           {"+", "-"},
                                                                           {"*", "/", "%"}};
        if (level == kLevels.size())
            return unary();
        const std::size_t start = peek().start;
        // Parses the tighter operators first and then loops, so operators of one level group to
        // the left: 10 - 3 - 2 becomes (10 - 3) - 2, or 5.
        auto left = binary(level + 1);
        for (;;) {
            std::string op;
            for (std::string_view each : kLevels[level])
                if (isOp(each))
                    op = each;
            if (op.empty()) {
                // The lexer sees instanceof as a name, so no operator matches it. It is caught at
                // the level where Java places it, to give a clearer message than "not expected
                // here".
                if (level == 6 && peek().kind == Tok::Name && peek().text == "instanceof")
                    fail(std::string("instanceof is not evaluated in a watch"));
                return left;
            }
            ++at_;
            auto right = binary(level + 1);
            left = made(Node::Kind::Binary, op, start, std::move(left), std::move(right));
        }
    }

    // Prefix operators and casts, both of which apply to another unary(), so they stack from the
    // right: -(int) x casts first and then negates.
    std::unique_ptr<Node> unary() {
        const std::size_t start = peek().start;
        // The lexer joins two minus signs into one token, so --x is refused as a change, while -
        // -x is a double negation.
        if (isOp("++") || isOp("--"))
            fail(std::string("assignments are not evaluated") + kNeverChanges);
        for (const char* op : {"-", "+", "!", "~"})
            if (isOp(op)) {
                ++at_;
                // -2147483648 is an int, though 2147483648 alone is not.
                if (std::string_view(op) == "-" && peek().kind == Tok::Number &&
                    (peek().text == "2147483648" || peek().text == "9223372036854775808L" ||
                     peek().text == "9223372036854775808l")) {
                    // The int spelling ends in 8 and both long ones in the letter L, so the last
                    // character tells them apart.
                    const bool isLong = peek().text.back() != '8';
                    ++at_;
                    auto node = made(Node::Kind::Literal, "", start, nullptr);
                    node->literal =
                        isLong ? integral(Type::Long, std::numeric_limits<std::int64_t>::min())
                               : integral(Type::Int, -2147483648LL);
                    return node;
                }
                // Taken only after an operator was found, so a plain operand costs no level but a
                // long run of signs does.
                const Nested level(levels_);
                auto operand = unary();
                return made(Node::Kind::Unary, op, start, std::move(operand));
            }
        // Three tokens decide: a primitive type name in brackets is a cast, while any other name
        // may just be a bracketed variable. A cast binds tighter than the binary operators, so
        // (int) a / b divides the cast value.
        if (isOp("(") && peek(1).kind == Tok::Name && isOp(")", 2)) {
            if (const auto type = primitiveType(peek(1).text)) {
                at_ += 3;
                const Nested level(levels_);
                auto operand = unary();
                auto node = made(Node::Kind::Cast, "", start, std::move(operand));
                node->castTo = *type;
                return node;
            }
            // A class name in brackets is a cast only if an operand follows directly. (a) + b and
            // (a) - b have an operator there and go on as arithmetic.
            const Token& after = peek(3);
            if (after.kind == Tok::Name || after.kind == Tok::Number || after.kind == Tok::String ||
                after.kind == Tok::Char || (after.kind == Tok::Op && after.text == "("))
                fail(
                    "casts to classes are not evaluated in a watch, only casts to primitive "
                    "types such as (int) or (double)");
        }
        return postfix();
    }

    // Wraps the node in one more layer for each field or index, left to right, so a.next[2]
    // becomes an Index whose array is the Member a.next.
    std::unique_ptr<Node> postfix() {
        const std::size_t start = peek().start;
        auto node = primary();
        for (;;) {
            if (isOp(".")) {
                ++at_;
                if (peek().kind != Tok::Name)
                    unexpected();
                std::string name = peek().text;
                ++at_;
                if (isOp("("))
                    fail(std::string("method calls are not evaluated") + kNeverChanges);
                node = made(Node::Kind::Member, std::move(name), start, std::move(node));
            } else if (isOp("[")) {
                ++at_;
                // A whole expression may stand in the brackets, so it starts again from
                // conditional() and counts towards the nesting limit.
                auto index = conditional();
                expect("]");
                node = made(Node::Kind::Index, "", start, std::move(node), std::move(index));
            } else if (isOp("(")) {
                fail(std::string("method calls are not evaluated") + kNeverChanges);
            } else if (isOp("++") || isOp("--")) {
                fail(std::string("assignments are not evaluated") + kNeverChanges);
            } else {
                return node;
            }
        }
    }

    std::unique_ptr<Node> primary() {
        // A copy, since at_ moves on before the token is used.
        const Token t = peek();
        const std::size_t start = t.start;
        if (isOp("(")) {
            ++at_;
            auto inner = conditional();
            expect(")");
            // Widens the inner node to include its brackets, so that messages quote "(a + b)" in
            // full and a node built around it cuts its text correctly.
            inner->start = start;
            inner->end = lastEnd();
            return inner;
        }
        // Steps over the token before made() is called, so that the node's end falls on this
        // token.
        ++at_;
        auto node = made(Node::Kind::Literal, "", start, nullptr);
        switch (t.kind) {
            case Tok::Number:
                node->literal = numberLiteral(t.text);
                return node;
            case Tok::Char:
                node->literal = charLiteral(t.text);
                return node;
            case Tok::String:
                node->literal.type = Type::String;
                node->literal.text = stringLiteral(t.text);
                return node;
            case Tok::Name:
                if (t.text == "true" || t.text == "false") {
                    node->literal = boolean(t.text == "true");
                } else if (t.text == "null") {
                    node->literal.type = Type::Null;
                } else if (t.text == "new") {
                    fail(std::string("new is not evaluated") + kNeverChanges);
                } else {
                    // Every other word is taken as a name, "this" included, which the evaluator
                    // finds as a local slot.
                    node->kind = Node::Kind::Name;
                    node->op = t.text;
                }
                return node;
            default:
                // Puts the token back so that unexpected() reports it and not the one after.
                --at_;
                unexpected();
        }
    }

    std::string_view source_;
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    /// Levels of conditional() and unary() now running, bounded by kDeepestNesting.
    int levels_ = 0;
};

// ---- Working it out ----

class Evaluator {
public:
    // Keeps a view and a reference, so the source text and the snapshot must both outlive the
    // evaluator.
    Evaluator(std::string_view source, const MemorySnapshot& memory, std::size_t frame)
        : source_(source), memory_(memory), frame_(frame) {}

    // Works out a node by recursion; the parser's depth limit keeps that within the stack. It
    // either returns a value or throws NoValue.
    Value value(const Node& node) {
        switch (node.kind) {
            case Node::Kind::Literal:
                return node.literal;
            case Node::Kind::Name:
                return name(node);
            case Node::Kind::Member:
                return member(node);
            case Node::Kind::Index:
                return index(node);
            case Node::Kind::Unary:
                return unary(node);
            case Node::Kind::Binary:
                return binary(node);
            case Node::Kind::Cast:
                return cast(value(*node.a), node.castTo, code(node));
            case Node::Kind::Conditional: {
                const Value test = value(*node.a);
                if (test.type != Type::Boolean)
                    fail(quoted(code(*node.a)) +
                         " is not true or false, so \u201c?\u201d cannot choose");
                // Only the chosen side is worked out, so p == null ? 0 : p.x has a value even when
                // p is null.
                return value(test.integer ? *node.b : *node.c);
            }
        }
        return {};
    }

    // Writes a value for display, where chars and strings get quotes; joined() needs them bare and
    // so handles those two itself. A reference whose object the snapshot does not hold shows just
    // its type.
    std::string text(const Value& v) const {
        switch (v.type) {
            case Type::Boolean:
                return v.integer ? "true" : "false";
            case Type::Char: {
                std::string out = "'";
                appendUtf8(out, static_cast<std::uint32_t>(v.integer));
                return out + "'";
            }
            case Type::Float:
                return realText(v.real, true);
            case Type::Double:
                return realText(v.real, false);
            case Type::Null:
                return "null";
            case Type::String:
                return quotedText(v.text);
            case Type::Reference: {
                const HeapObject* object = findObject(memory_, v.object);
                return object ? objectText(memory_, *object) : shortTypeName(v.javaType);
            }
            default:
                return std::to_string(v.integer);
        }
    }

    std::string type(const Value& v) const {
        // A string read from a slot shows the type noted for that slot, while a literal or joined
        // string has none and falls through to "String".
        if (v.type == Type::Reference || (v.type == Type::String && !v.javaType.empty()))
            return shortTypeName(v.javaType);
        return typeName(v.type);
    }

private:
    // The exact source text of a node. It is a view into source_, so it costs no copy and stays
    // valid as long as the source does.
    std::string_view code(const Node& node) const {
        return source_.substr(node.start, node.end - node.start);
    }

    // All access to locals goes through here, so the missing frame is reported before anything is
    // looked up. Literals never ask for it: 1 + 2 has a value even with no frames.
    const FrameBox& frame() const {
        if (memory_.frames.empty())
            fail("there is no stop to watch");
        if (frame_ >= memory_.frames.size())
            fail("this frame was not recorded at this step");
        return memory_.frames[frame_];
    }

    /// The value a slot holds; where of the slot names it in messages.
    Value fromSlot(const Slot& slot, std::string_view where,
                   std::string_view elementType = {}) const {
        const SlotValue& held = slot.value;
        Value v;
        // The slot's own type comes first; the element type taken from the array's type fills in
        // for cells that have none.
        v.javaType = slot.type.empty() ? std::string(elementType) : slot.type;
        // Kept for strings as well, because == compares identities and not texts.
        v.object = held.object;
        switch (held.kind) {
            case SlotValue::Kind::NotRecorded:
                fail(quoted(where) + " was not recorded at this step");
            case SlotValue::Kind::Null:
                v.type = Type::Null;
                return v;
            case SlotValue::Kind::Text:
                v.type = Type::String;
                v.text = held.text;
                return v;
            case SlotValue::Kind::Reference: {
                // A reference may turn out to be a string on the heap, which then behaves as a
                // string value with the object's summary as its text. Otherwise the object's
                // actual type replaces the declared one.
                const HeapObject* object = findObject(memory_, held.object);
                if (object && object->kind == HeapObject::Kind::String) {
                    v.type = Type::String;
                    v.text = object->summary;
                    return v;
                }
                v.type = Type::Reference;
                if (object)
                    v.javaType = object->type;
                return v;
            }
            case SlotValue::Kind::Primitive:
                return primitive(held.text, v.javaType, where);
        }
        return v;
    }

    // Reads the snapshot's text for a primitive back into a number, char or boolean, by its
    // declared type where there is one. where serves only the messages.
    Value primitive(const std::string& text, const std::string& javaType,
                    std::string_view where) const {
        std::optional<Type> t = primitiveType(javaType);
        if (!t) {
            // A cell's type may be missing: its text says what it is.
            if (text == "true" || text == "false")
                t = Type::Boolean;
            else if (text.starts_with('\''))
                t = Type::Char;
            else if (text.find_first_of(".EN") != std::string::npos || text.ends_with("Infinity"))
                t = Type::Double;
            else
                t = Type::Long;
        }
        // The quote test above has to come before the search for ".EN", or the chars '.' and 'E'
        // would be taken for doubles.
        switch (*t) {
            case Type::Boolean:
                return boolean(text == "true");
            case Type::Char:
                if (text.starts_with('\''))
                    return charLiteral(text);
                return integral(Type::Char, std::atoll(text.c_str()));
            case Type::Float:
            case Type::Double: {
                double d = 0;
                if (text == "NaN")
                    d = std::numeric_limits<double>::quiet_NaN();
                else if (text == "Infinity" || text == "-Infinity")
                    d = text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
                else if (std::from_chars(text.data(), text.data() + text.size(), d).ec !=
                         std::errc())
                    fail(quoted(where) + " holds " + quoted(text) + ", which is not a number");
                return real(*t, d);
            }
            default: {
                std::int64_t n = 0;
                if (std::from_chars(text.data(), text.data() + text.size(), n).ec != std::errc())
                    fail(quoted(where) + " holds " + quoted(text) + ", which is not a number");
                Value v = integral(*t, n);
                // A value without a declared type was read as a long above; if it fits an int it
                // becomes one, so that it can serve as an index. A declared long stays a long,
                // even when it holds 5.
                if (!primitiveType(javaType) && n >= -2147483648LL && n <= 2147483647)
                    v.type = Type::Int;
                return v;
            }
        }
    }

    // Null when the frame has no "this" slot, or when its object is not in the snapshot; callers
    // must allow for both.
    const HeapObject* thisObject() const {
        const Slot* self = findSlot(frame().locals, "this");
        return self ? findObject(memory_, self->value.object) : nullptr;
    }

    /// A static field of any class the frame shows ("Counter.count"), by its own name.
    const Slot* staticField(std::string_view name) const {
        // Static fields stand among the frame's locals under a dotted name, and the part after the
        // last dot is compared. If two classes have a field of that name, the first one listed is
        // taken.
        for (const Slot& slot : frame().locals) {
            const std::size_t dot = slot.name.rfind('.');
            if (dot != std::string::npos && std::string_view(slot.name).substr(dot + 1) == name)
                return &slot;
        }
        return nullptr;
    }

    // Looks in the order Java does: a local hides a field of this, and a field of this hides a
    // static one. With a local count and a field count, "count" is the local and "this.count" the
    // field.
    Value name(const Node& node) const {
        const std::string& n = node.op;
        if (const Slot* local = findSlot(frame().locals, n))
            return fromSlot(*local, n);
        if (const HeapObject* self = thisObject())
            if (const Slot* field = findSlot(self->slots, n))
                return fromSlot(*field, n);
        if (const Slot* field = staticField(n))
            return fromSlot(*field, n);
        fail(quoted(n) + " is not defined here");
    }

    // Reads owner.name, where the owner may be a class name, an array or an object.
    Value member(const Node& node) {
        // Class.field names a static field, when Class is no variable here.
        if (node.a->kind == Node::Kind::Name && !defined(node.a->op)) {
            // The whole dotted name is looked up here, so Counter.count finds that class's field
            // even if another class also has a count.
            if (const Slot* field = findSlot(frame().locals, node.a->op + "." + node.op))
                return fromSlot(*field, code(node));
            if (node.op == "length")
                fail(quoted(node.a->op) + " is not defined here");
            fail(quoted(node.a->op) + " is not defined here, and no static field " +
                 quoted(code(node)) + " is shown");
        }
        const Value owner = value(*node.a);
        const std::string_view ownerCode = code(*node.a);
        const HeapObject* object = objectOf(owner, ownerCode, code(node));
        // An array's length is no slot but a number kept with the object, so it is answered before
        // any field lookup.
        if (object->kind == HeapObject::Kind::Array) {
            if (node.op == "length")
                return integral(Type::Int, object->length);
            fail(quoted(ownerCode) + " is an array, which has only " + quoted("length"));
        }
        // An ordinary object may have a field of its own called length, so only the other kinds of
        // object are refused here.
        if (node.op == "length" && object->kind != HeapObject::Kind::Object)
            fail(quoted(ownerCode) + " is not an array, so it has no " + quoted("length"));
        // Slots are searched only for ordinary objects; for any other kind the result is the "has
        // no field" message.
        const Slot* field =
            object->kind == HeapObject::Kind::Object ? findSlot(object->slots, node.op) : nullptr;
        if (field == nullptr)
            fail(quoted(shortTypeName(object->type)) + " has no field " + quoted(node.op));
        return fromSlot(*field, code(node));
    }

    // Must search the same places as name(), so that a variable always wins over a class of the
    // same name in member().
    bool defined(const std::string& n) const {
        if (findSlot(frame().locals, n) || staticField(n))
            return true;
        const HeapObject* self = thisObject();
        return self && findSlot(self->slots, n);
    }

    /// The object owner refers to, for the expression whole that reads inside it.
    const HeapObject* objectOf(const Value& owner, std::string_view ownerCode,
                               std::string_view whole) const {
        // The checks go from the value to the snapshot: null, strings and primitives each have
        // their own message, and only then is the object looked up. The returned pointer is never
        // null.
        if (owner.type == Type::Null)
            fail(quoted(ownerCode) + " is null, so " + quoted(whole) +
                 " has no value (Java would throw a NullPointerException)");
        if (owner.type == Type::String)
            fail(quoted(ownerCode) +
                 " is a String; its length and characters need method calls, "
                 "which are not evaluated" +
                 std::string(kNeverChanges));
        if (owner.type != Type::Reference)
            fail(quoted(ownerCode) + " is " + withArticle(typeName(owner.type)) +
                 ", which has no fields");
        const HeapObject* object = findObject(memory_, owner.object);
        if (object == nullptr)
            fail(quoted(ownerCode) + " was not recorded at this step (too many objects)");
        return object;
    }

    // Both the array and the index are worked out before the array is checked for null, as in
    // Java.
    Value index(const Node& node) {
        const Value owner = value(*node.a);
        const std::string_view ownerCode = code(*node.a);
        const Value at = value(*node.b);
        // Char, byte and short are accepted because Java widens them to int, so counts['a'] reads
        // cell 97. Java does not narrow a long, so it is refused.
        if (!isIntegral(at.type) || at.type == Type::Long)
            fail("the index " + quoted(code(*node.b)) + " is " + withArticle(typeName(at.type)) +
                 ", not an int");
        const HeapObject* array = objectOf(owner, ownerCode, code(node));
        if (array->kind != HeapObject::Kind::Array)
            fail(quoted(ownerCode) + " is not an array");
        // Checked against the array's real length, apart from whether the cell was recorded. For
        // an empty array the message leaves out the range, which would otherwise read "0 to -1".
        if (at.integer < 0 || at.integer >= array->length)
            fail("index " + std::to_string(at.integer) + " is out of range for " +
                 quoted(ownerCode) + ", which has " + std::to_string(array->length) +
                 (array->length == 1 ? " cell" : " cells") +
                 (array->length > 0 ? " (0 to " + std::to_string(array->length - 1) + ")" : ""));
        const std::string cellName = "[" + std::to_string(at.integer) + "]";
        const Slot* cell = findSlot(array->slots, cellName);
        // The index is valid here, yet the snapshot may lack the cell, which is not the student's
        // mistake and so gets another message.
        if (cell == nullptr)
            fail(quoted(std::string(ownerCode) + cellName) + " was not recorded at this step");
        const std::string& arrayType = array->type;
        // Takes off one pair of brackets: a cell of "int[][]" has the type "int[]". If the type
        // has no such ending, the element type stays empty and the cell's text decides.
        const std::string element =
            arrayType.ends_with("[]") ? arrayType.substr(0, arrayType.size() - 2) : std::string();
        // Names the cell by the worked-out index, so a failure in a[i] with i at 3 speaks of a[3].
        return fromSlot(*cell, std::string(ownerCode) + cellName, element);
    }

    // Called for its check; the callers go on with the value they already have.
    Value numericOperand(const Value& v, const Node& node, std::string_view op) const {
        if (!isNumeric(v.type))
            fail(quoted(op) + " needs numbers, but " + quoted(code(node)) + " is " +
                 (v.type == Type::Null ? std::string("null") : withArticle(type(v))));
        return v;
    }

    Value unary(const Node& node) {
        const Value v = value(*node.a);
        if (node.op == "!") {
            if (v.type != Type::Boolean)
                fail(quoted("!") + " needs true or false, but " + quoted(code(*node.a)) + " is " +
                     withArticle(type(v)));
            return boolean(!v.integer);
        }
        numericOperand(v, *node.a, node.op);
        // Pairing with Int applies Java's unary promotion: byte, short and char become int, and
        // wider types stay as they are.
        const Type t = promoted(v.type, Type::Int);
        if (node.op == "~") {
            if (!isIntegral(v.type))
                fail(quoted("~") + " needs a whole number");
            return integral(t, t == Type::Long ? ~v.integer : wrapInt(~v.integer));
        }
        if (node.op == "+")
            return t == Type::Double || t == Type::Float ? real(t, v.real) : integral(t, v.integer);
        if (t == Type::Double || t == Type::Float)
            return real(t, -v.real);
        // Negating through unsigned arithmetic wraps, so the smallest long gives itself back as in
        // Java, where a signed negation would be undefined in C++. An int needs no such care: it
        // is negated in 64 bits and then wrapped.
        if (t == Type::Long)
            return integral(
                t, static_cast<std::int64_t>(0ULL - static_cast<std::uint64_t>(v.integer)));
        return integral(t, wrapInt(-v.integer));
    }

    // The order of the cases matters: && and || must decide before the right side is read, joining
    // comes before the check for numbers, and shifts leave before the two sides are promoted
    // together.
    Value binary(const Node& node) {
        const std::string& op = node.op;
        if (op == "&&" || op == "||") {
            const Value left = value(*node.a);
            logical(left, *node.a, op);
            // The right side is read only when Java would read it.
            if ((op == "&&") != static_cast<bool>(left.integer))
                return left;
            const Value right = value(*node.b);
            logical(right, *node.b, op);
            return right;
        }
        const Value left = value(*node.a);
        const Value right = value(*node.b);
        if (op == "+" && (left.type == Type::String || right.type == Type::String))
            return joined(left, *node.a, right, *node.b);
        if (op == "==" || op == "!=")
            return equality(left, right, node);
        // On two booleans these operators are logical, but unlike && and || they have already read
        // both sides.
        if ((op == "&" || op == "|" || op == "^") && left.type == Type::Boolean &&
            right.type == Type::Boolean) {
            const bool l = left.integer, r = right.integer;
            return boolean(op == "&" ? (l && r) : op == "|" ? (l || r) : (l != r));
        }
        numericOperand(left, *node.a, op);
        numericOperand(right, *node.b, op);
        if (op == "<<" || op == ">>" || op == ">>>")
            return shift(left, right, op);
        const Type t = promoted(left.type, right.type);
        if (op == "<" || op == "<=" || op == ">" || op == ">=") {
            // Integers are compared as integers: 9007199254740993 and 9007199254740992 are
            // different longs but the same double.
            const bool integralCompare = t == Type::Int || t == Type::Long;
            const auto compare = [&](auto l, auto r) {
                return op == "<" ? l < r : op == "<=" ? l <= r : op == ">" ? l > r : l >= r;
            };
            return boolean(integralCompare ? compare(left.integer, right.integer)
                                           : compare(asReal(left), asReal(right)));
        }
        if (t == Type::Double || t == Type::Float)
            return realArithmetic(t, asReal(left), asReal(right), op);
        return integralArithmetic(t, left.integer, right.integer, op, node);
    }

    void logical(const Value& v, const Node& node, std::string_view op) const {
        if (v.type != Type::Boolean)
            fail(quoted(op) + " needs true or false on both sides, but " + quoted(code(node)) +
                 " is " + withArticle(type(v)));
    }

    // Joins both sides as text. As + groups to the left, 1 + 2 + "a" adds first and gives "3a",
    // while "a" + 1 + 2 gives "a12".
    Value joined(const Value& left, const Node& leftNode, const Value& right,
                 const Node& rightNode) const {
        const auto piece = [&](const Value& v, const Node& n) -> std::string {
            switch (v.type) {
                case Type::String:
                    return v.text;
                case Type::Null:
                    return "null";
                case Type::Reference:
                    fail("joining " + quoted(code(n)) +
                         " to a string calls its toString, a method call, which is not evaluated" +
                         kNeverChanges);
                // A char is joined without the quotes that text() would add: "x" + 'a' is "xa".
                case Type::Char: {
                    std::string out;
                    appendUtf8(out, static_cast<std::uint32_t>(v.integer));
                    return out;
                }
                default:
                    return text(v);
            }
        };
        Value v;
        v.type = Type::String;
        v.text = piece(left, leftNode) + piece(right, rightNode);
        return v;
    }

    // Compares two numbers, two booleans or two references; any mix of these groups is refused.
    // Equality is worked out first and then matched against equal, so != is simply its opposite.
    Value equality(const Value& left, const Value& right, const Node& node) const {
        const bool equal = node.op == "==";
        if (isNumeric(left.type) && isNumeric(right.type)) {
            const Type t = promoted(left.type, right.type);
            const bool same = t == Type::Int || t == Type::Long ? left.integer == right.integer
                                                                : asReal(left) == asReal(right);
            return boolean(same == equal);
        }
        if (left.type == Type::Boolean && right.type == Type::Boolean)
            return boolean((left.integer == right.integer) == equal);
        const auto isReference = [](Type t) {
            return t == Type::Null || t == Type::String || t == Type::Reference;
        };
        // With a null on either side, the two are the same only if both are null. An identity of 0
        // stands for no known object, so two of those do not count as one.
        if (isReference(left.type) && isReference(right.type)) {
            // Java's == on objects asks whether both are one object.
            const bool same = left.type == Type::Null || right.type == Type::Null
                                  ? left.type == right.type
                                  : left.object != 0 && left.object == right.object;
            return boolean(same == equal);
        }
        fail(quoted(code(node)) + " compares " + withArticle(type(left)) + " with " +
             withArticle(type(right)) + ", which Java does not allow");
    }

    // The left side alone decides the result's type, which is why promoted() is given Int and not
    // the count: 1 << 33L is an int shifted by 33 & 31, or 1, and gives 2.
    static Value shift(const Value& left, const Value& right, const std::string& op) {
        if (!isIntegral(left.type) || !isIntegral(right.type))
            fail(quoted(op) + " needs whole numbers");
        const Type t = promoted(left.type, Type::Int);
        if (t == Type::Long) {
            // A long uses the low six bits of the count, so it stays within 0 to 63, where C++
            // defines the shift.
            const int by = static_cast<int>(right.integer & 63);
            const auto bits = static_cast<std::uint64_t>(left.integer);
            const std::uint64_t shifted = op == "<<" ? bits << by
                                          : op == ">>>"
                                              ? bits >> by
                                              : static_cast<std::uint64_t>(left.integer >> by);
            return integral(t, static_cast<std::int64_t>(shifted));
        }
        // Java uses the count's low five bits for an int. Worked in 64 bits, so that any other
        // count gives a wrong value a test sees, never undefined behaviour.
        const int by = static_cast<int>(right.integer & 31);
        const std::int64_t value = wrapInt(left.integer);
        // Widens without copying the sign, so >>> brings in zeros: -1 >>> 28 gives 15, while >>
        // below works on the signed value and keeps -1.
        const std::uint64_t bits = static_cast<std::uint32_t>(value);
        const std::int64_t shifted = op == "<<"    ? static_cast<std::int64_t>(bits << by)
                                     : op == ">>>" ? static_cast<std::int64_t>(bits >> by)
                                                   : value >> by;
        return integral(t, wrapInt(shifted));
    }

    // Division by zero does not fail here as it does for integers: it gives an infinity or NaN, as
    // in Java.
    static Value realArithmetic(Type t, double l, double r, const std::string& op) {
        if (t == Type::Float) {
            // Works in float throughout, so that each step rounds as Java's float arithmetic does.
            const float fl = static_cast<float>(l), fr = static_cast<float>(r);
            if (op == "+")
                return real(t, fl + fr);
            if (op == "-")
                return real(t, fl - fr);
            if (op == "*")
                return real(t, fl * fr);
            if (op == "/")
                return real(t, fl / fr);
            // fmod takes its sign from the left side, as Java's % does: -5.5 % 2.0 is -1.5.
            if (op == "%")
                return real(t, std::fmod(fl, fr));
        } else {
            if (op == "+")
                return real(t, l + r);
            if (op == "-")
                return real(t, l - r);
            if (op == "*")
                return real(t, l * r);
            if (op == "/")
                return real(t, l / r);
            if (op == "%")
                return real(t, std::fmod(l, r));
        }
        // Only &, | and ^ get this far, as the other operators have returned by now.
        fail(quoted(op) + " needs whole numbers");
    }

    Value integralArithmetic(Type t, std::int64_t l, std::int64_t r, const std::string& op,
                             const Node& node) const {
        const bool isLong = t == Type::Long;
        if (!isLong) {
            l = wrapInt(l);
            r = wrapInt(r);
        }
        // Adding, subtracting and multiplying are done unsigned because signed overflow is
        // undefined in C++, while unsigned arithmetic wraps to the same bits Java gives.
        const auto ul = static_cast<std::uint64_t>(l), ur = static_cast<std::uint64_t>(r);
        std::int64_t result = 0;
        if (op == "+") {
            result = static_cast<std::int64_t>(ul + ur);
        } else if (op == "-") {
            result = static_cast<std::int64_t>(ul - ur);
        } else if (op == "*") {
            result = static_cast<std::int64_t>(ul * ur);
        } else if (op == "/" || op == "%") {
            // Must come before the division, which C++ leaves undefined for a zero divisor.
            if (r == 0)
                fail(quoted(code(node)) +
                     " divides by zero (Java would throw an "
                     "ArithmeticException)");
            // The smallest value of the type. Divided by -1 it would be one more than the largest,
            // which for a long overflows in C++ as well.
            const std::int64_t most =
                isLong ? std::numeric_limits<std::int64_t>::min() : -2147483648LL;
            // The one quotient that does not fit wraps, as Java's does.
            if (l == most && r == -1)
                result = op == "/" ? most : 0;
            else
                result = op == "/" ? l / r : l % r;
        } else if (op == "&") {
            result = l & r;
        } else if (op == "|") {
            result = l | r;
        } else if (op == "^") {
            result = l ^ r;
        }
        // An int result is cut back to 32 bits: 2147483647 + 1 was worked out as 2147483648 and
        // becomes -2147483648.
        return integral(t, isLong ? result : wrapInt(result));
    }

    std::string_view source_;
    const MemorySnapshot& memory_;
    /// The row of the call stack the watch is worked out in.
    std::size_t frame_;
};

}  // namespace

// Runs the stages in order and puts either a value or a message in the result. Only NoValue is
// caught, so other exceptions, such as running out of memory, reach the caller.
WatchResult evaluateWatch(std::string_view expression, const MemorySnapshot& memory,
                          std::size_t frame) {
    WatchResult result;
    try {
        // Stands inside the try because the constructor already cuts the tokens and may fail on an
        // unclosed literal.
        Parser parser(expression);
        const std::unique_ptr<Node> tree = parser.whole();
        Evaluator evaluator(expression, memory, frame);
        const Value v = evaluator.value(*tree);
        result.ok = true;
        result.text = evaluator.text(v);
        result.type = evaluator.type(v);
    } catch (const NoValue& why) {
        result.error = why.what();
    }
    return result;
}

// Spells the slot names from a variable down to a value as a watch: "head", "next", "[3]", "val"
// gives "head.next[3].val". If a single name cannot be written in a watch the whole text is empty,
// never a path with a gap.
std::string watchTextOfPath(const std::vector<std::string>& names) {
    // A map's entry is named by its key ("Ada" in quotes, 3), which no watch can reach.
    const auto reachable = [](const std::string& name) {
        if (name.starts_with("["))
            return true;
        // These look like names, but the parser reads them as literals, so a watch could not reach
        // a slot called that.
        if (name == "null" || name == "true" || name == "false")
            return false;
        std::size_t start = 0;
        // Checks a dotted name such as "Counter.count" part by part, so the names given to static
        // fields pass as well.
        for (;;) {
            const std::size_t dot = std::min(name.find('.', start), name.size());
            // An empty part is refused first, which covers an empty name, a leading dot and a
            // trailing one, and also keeps name[start] within the text.
            if (dot == start || !nameStart(name[start]) ||
                !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(start) + 1,
                             name.begin() + static_cast<std::ptrdiff_t>(dot), namePart))
                return false;
            if (dot == name.size())
                return true;
            start = dot + 1;
        }
    };
    if (!std::all_of(names.begin(), names.end(), reachable))
        return {};
    std::string text;
    for (const std::string& name : names) {
        // A cell attaches directly to what stands before it; only names are joined with a dot.
        if (!text.empty() && !name.starts_with("["))
            text += '.';
        text += name;
    }
    return text;
}

}  // namespace tovin::debug
