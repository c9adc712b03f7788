/*
 * Turns a line of text into a typed message, and commands into lines. parseMessage splits at the
 * tabs, unescapes each field, looks up the first one in messageForms and checks the field count;
 * only then does the form's reader pull the values out in order through a FieldReader. A failure
 * at any step ends in a Malformed with its reason, so a Message comes back only when its fields
 * fitted. Commands go the other way, through escapeField and, when they have several fields,
 * withTabs.
 */
#include "debug_protocol.h"

#include <charconv>
#include <functional>
#include <map>

namespace tovin::debug {
namespace {

using Fields = std::vector<std::string>;
using Result = std::variant<Message, Malformed>;

/// The raw fields of a line, split at each tab (escapes still in place).
std::vector<std::string_view> splitAtTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // What follows the last tab is a field even when it is empty, so n tabs give n + 1 fields
        // and the list is never empty. "end" gives one field, "end" with a tab after it gives two.
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

/// A whole field as a decimal number; nothing for an empty field, a sign alone or trailing text.
template <typename Number>
std::optional<Number> numberField(const std::string& field) {
    Number value{};
    const char* end = field.data() + field.size();
    // from_chars takes a minus sign but no plus sign or leading space, and reports a number too
    // large for the type as an error. It reads 12 from "12x" without an error, so only stop != end
    // turns that field down.
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (field.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

/// The kind of a slot's value as the helper names it.
std::optional<SlotValue::Kind> slotKindNamed(std::string_view name) {
    using Kind = SlotValue::Kind;
    static const std::map<std::string, Kind, std::less<>> kinds = {
        {"prim", Kind::Primitive}, {"null", Kind::Null}, {"ref", Kind::Reference},
        {"text", Kind::Text}};
    const auto found = kinds.find(name);
    return found == kinds.end() ? std::nullopt : std::optional(found->second);
}

// The kind of a heap object as the helper names it; nothing for a name not in the table, which
// heapKind() then reports.
std::optional<HeapObject::Kind> heapKindNamed(std::string_view name) {
    using Kind = HeapObject::Kind;
    static const std::map<std::string, Kind, std::less<>> kinds = {
        {"object", Kind::Object}, {"array", Kind::Array}, {"contents", Kind::Contents},
        {"value", Kind::LibraryValue}};
    const auto found = kinds.find(name);
    return found == kinds.end() ? std::nullopt : std::optional(found->second);
}

/// Reads the fields of one message in order, remembering what was wrong with the first field
/// that does not fit.
class FieldReader {
public:
    // Keeps a reference, so the fields must outlive the reader.
    explicit FieldReader(const Fields& fields) : fields_(fields) {}
    std::string text() { return fields_.at(next_++); }
    int integer() { return number<int>(); }
    std::int64_t wide() { return number<std::int64_t>(); }
    /// An object's identity: never 0, which is no object.
    ObjectId objectId() {
        // An unreadable number also arrives here as 0, but its own reason stands, since fail()
        // keeps the first.
        const ObjectId id = wide();
        if (id == 0)
            fail("an object without its identity");
        return id;
    }
    /// "0" or "1".
    bool flag() {
        const std::string& field = fields_.at(next_++);
        if (field != "0" && field != "1")
            fail("not 0 or 1: \"" + field + "\"");
        return field == "1";
    }
    /// KIND VALUE REF of a slot: a reference and a text name an object, the others none.
    SlotValue slotValue() {
        SlotValue value;
        const std::string kind = text();
        value.text = text();
        value.object = wide();
        const auto known = slotKindNamed(kind);
        if (!known)
            fail("unknown slot kind \"" + kind + "\"");
        value.kind = known.value_or(SlotValue::Kind::NotRecorded);
        const bool namesObject =
            value.kind == SlotValue::Kind::Reference || value.kind == SlotValue::Kind::Text;
        // An unknown kind has already failed and says nothing about the object. With a known one,
        // ref and text need a nonzero identity and prim and null need 0: the fields prim, 5, 7
        // fail as "a prim slot with an object".
        if (known && namesObject != (value.object != 0))
            fail(namesObject ? "a " + kind + " slot without its object"
                             : "a " + kind + " slot with an object");
        return value;
    }
    HeapObject::Kind heapKind() {
        const std::string kind = text();
        const auto known = heapKindNamed(kind);
        if (!known)
            fail("unknown object kind \"" + kind + "\"");
        return known.value_or(HeapObject::Kind::Object);
    }
    /// What was wrong with the first field that did not fit, or empty.
    const std::string& failure() const { return failure_; }

private:
    template <typename Number>
    Number number() {
        // next_ moves on even when the field does not fit, so the reads after it still take their
        // own fields.
        const std::string& field = fields_.at(next_++);
        const std::optional<Number> value = numberField<Number>(field);
        if (!value)
            fail("not a number: \"" + (field.empty() ? std::string("(empty)") : field) + "\"");
        return value.value_or(0);
    }
    // Keeps the first reason only: after a bad field the reads go on with fallback values, and
    // what they report may merely follow from it.
    void fail(std::string why) {
        if (failure_.empty())
            failure_ = std::move(why);
    }
    const Fields& fields_;
    std::size_t next_ = 1;  // Field 0 is the message's name.
    std::string failure_;
};

// How many fields a message's line must have and how to read them. fieldCount must be one more
// than the fields read() takes, with slotValue() taking three: a slot line has its name, two texts
// and a slot value, so 1 + 2 + 3 = 6. With too small a count read() would run past the end and
// at() would throw.
struct MessageForm {
    std::size_t fieldCount;  // With the name.
    std::function<Message(FieldReader&)> read;
};

// The forms by message name, built at the first call and shared by later ones. A new message needs
// an entry here and a type in Message.
const std::map<std::string, MessageForm, std::less<>>& messageForms() {
    static const std::map<std::string, MessageForm, std::less<>> forms = {
        {"ready", {2, [](FieldReader& f) -> Message { return Ready{f.text()}; }}},
        {"listening", {2, [](FieldReader& f) -> Message { return Listening{f.integer()}; }}},
        {"refused", {2, [](FieldReader& f) -> Message { return Refused{f.text()}; }}},
        {"connected", {1, [](FieldReader&) -> Message { return Connected{}; }}},
        {"breakpoint",
         {4,
          [](FieldReader& f) -> Message {
              // Each read is a statement of its own, in the order of the line, because it moves
              // the reader on to the next field.
              BreakpointPlaced placed;
              placed.file = f.text();
              placed.asked = f.integer();
              placed.actual = f.integer();
              return placed;
          }}},
        {"exception",
         {3,
          [](FieldReader& f) -> Message {
              ExceptionThrown thrown;
              thrown.className = f.text();
              thrown.message = f.text();
              return thrown;
          }}},
        {"stopped",
         {6,
          [](FieldReader& f) -> Message {
              Stopped stop;
              stop.reason = f.text();
              stop.file = f.text();
              stop.line = f.integer();
              stop.className = f.text();
              stop.method = f.text();
              return stop;
          }}},
        {"frame",
         {6,
          [](FieldReader& f) -> Message {
              Frame frame;
              frame.index = f.integer();
              frame.className = f.text();
              frame.method = f.text();
              frame.file = f.text();
              frame.line = f.integer();
              return frame;
          }}},
        {"vars", {2, [](FieldReader& f) -> Message { return VarsOf{f.integer()}; }}},
        {"var",
         {8,
          [](FieldReader& f) -> Message {
              VarLine var;
              var.depth = f.integer();
              var.name = f.text();
              var.type = f.text();
              // The kind stays plain text: unlike a slot's, it is not checked against a table
              // here.
              var.kind = f.text();
              var.value = f.text();
              var.ref = f.wide();
              var.children = f.wide();
              return var;
          }}},
        {"object", {2, [](FieldReader& f) -> Message { return ObjectInsides{f.wide()}; }}},
        {"returned",
         {5,
          [](FieldReader& f) -> Message {
              ReturnedValue returned;
              returned.method = f.text();
              returned.value = f.slotValue();
              return ReturnedLine{std::move(returned)};
          }}},
        {"memory", {2, [](FieldReader& f) -> Message { return MemoryStart{f.wide()}; }}},
        {"locals", {2, [](FieldReader& f) -> Message { return LocalsOf{f.integer()}; }}},
        {"heap",
         {7,
          [](FieldReader& f) -> Message {
              HeapObject object;
              object.id = f.objectId();
              object.type = f.text();
              object.kind = f.heapKind();
              object.length = f.wide();
              object.cut = f.flag();
              object.summary = f.text();
              return HeapLine{std::move(object)};
          }}},
        {"slot",
         {6,
          [](FieldReader& f) -> Message {
              Slot slot;
              slot.name = f.text();
              slot.type = f.text();
              slot.value = f.slotValue();
              return SlotLine{std::move(slot)};
          }}},
        {"end", {1, [](FieldReader&) -> Message { return End{}; }}},
        {"ended", {1, [](FieldReader&) -> Message { return Ended{}; }}},
        {"error",
         {3,
          [](FieldReader& f) -> Message {
              HelperError error;
              error.code = f.text();
              error.text = f.text();
              return error;
          }}},
    };
    return forms;
}

// Joins fields that the caller has already escaped where needed, and ends the line. The tab
// depends on line and not on field, so an empty field after the first keeps its place: "clear", ""
// and "5" give clear, two tabs and 5. The first field must not be empty, or its tab would be lost.
std::string withTabs(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty())
            line += '\t';
        line += field;
    }
    return line + '\n';
}

}  // namespace

Result parseMessage(std::string_view line) {
    if (line.empty())
        return Malformed{"empty line"};
    Fields fields;
    // Splitting comes before unescaping: an escaped tab is still a backslash and a t here, so it
    // cannot divide its field.
    for (std::string_view raw : splitAtTabs(line)) {
        std::optional<std::string> field = unescapeField(raw);
        if (!field)
            return Malformed{"bad escape in \"" + std::string(raw) + "\""};
        fields.push_back(std::move(*field));
    }
    const auto form = messageForms().find(fields.front());
    if (form == messageForms().end())
        return Malformed{"unknown message \"" + fields.front() + "\""};
    // The reader's at() calls rely on this check. The counts in the text leave out the name: a
    // frame line one field short is said to have 4 fields, not 5.
    if (fields.size() != form->second.fieldCount) {
        return Malformed{"\"" + fields.front() + "\" has " + std::to_string(fields.size() - 1) +
                         " fields, not " + std::to_string(form->second.fieldCount - 1)};
    }
    FieldReader reader(fields);
    Message message = form->second.read(reader);
    // The message may hold fallback values where a field did not fit, so it must not be returned
    // before this check.
    if (!reader.failure().empty())
        return Malformed{reader.failure()};
    return message;
}

std::string escapeField(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Going byte by byte suits UTF-8: the bytes of a multi-byte character are all 0x80 or above,
    // so none equals one of these four.
    for (char c : text) {
        switch (c) {
            case '\\': escaped += "\\\\"; break;
            case '\t': escaped += "\\t"; break;
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::optional<std::string> unescapeField(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            text += field[i];
            continue;
        }
        // Moves to the letter after the backslash, and the loop's own ++i then steps past the
        // pair. Two backslashes and a t therefore give a backslash and a t, not a tab.
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
            case '\\': text += '\\'; break;
            case 't': text += '\t'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            default: return std::nullopt;
        }
    }
    return text;
}

// A decimal number holds no tab or backslash, so numbers go unescaped here and in the commands
// below.
std::string expectCommand(long pid) {
    return withTabs({"expect", std::to_string(pid)});
}

std::string breakCommand(std::string_view file, int line) {
    return withTabs({"break", escapeField(file), std::to_string(line)});
}

std::string clearCommand(std::string_view file, int line) {
    return withTabs({"clear", escapeField(file), std::to_string(line)});
}

std::string startCommand(std::string_view mainClass, bool stopInMain) {
    return withTabs({"start", escapeField(mainClass), stopInMain ? "1" : "0"});
}

std::string plainCommand(std::string_view word) {
    return escapeField(word) + '\n';
}

std::string frameCommand(int index) {
    return withTabs({"frame", std::to_string(index)});
}

std::string openCommand(std::int64_t ref) {
    return withTabs({"open", std::to_string(ref)});
}

}  // namespace tovin::debug
