/*
 * Turns stops, stack frames, returned values, step numbers and helper error codes into the
 * sentences a student reads. The functions keep no state and only read their arguments, so they
 * can be called in any order. A returned value is worded by its kind; a reference goes on to a
 * search of the memory snapshot passed in, which supplies the object's type, length or summary.
 */
#include "debug_texts.h"

#include <algorithm>

#include "debug_values.h"

namespace tovin::debug {

std::string stopStatusText(const Stopped& stop, std::string_view exceptionClass,
                           std::string_view exceptionMessage) {
    const std::string line = std::to_string(stop.line);
    // An exception stop whose class is not known falls back to the plain wording, so the text
    // never has a gap where the name belongs.
    if (stop.reason != "exception" || exceptionClass.empty())
        return "Stopped at line " + line;
    std::string text = "Stopped: " + std::string(exceptionClass) + " at line " + line;
    if (!exceptionMessage.empty()) {
        text += '\n';
        text += exceptionMessage;
    }
    return text;
}

namespace {

/// An object a returned reference names, as a student would say it.
std::string objectText(ObjectId id, const MemorySnapshot& memory) {
    const auto found = std::ranges::find(memory.objects, id, &HeapObject::id);
    // An id the snapshot does not hold still gives a readable phrase, as in "make returned an
    // object".
    if (found == memory.objects.end())
        return "an object";
    const std::string type = simpleTypeName(found->type);
    const std::string count = withThousands(found->length);
    switch (found->kind) {
        // For "int[][]" of length 3 the first bracket is at 3, so "int" and the tail from 5, "[]",
        // go around "[3]".
        case HeapObject::Kind::Array:
            // "int[]" with its length in the first brackets: "int[3]", "int[3][]".
            return type.substr(0, type.find('[')) + "[" + count + "]" +
                   type.substr(std::min(type.size(), type.find('[') + 2));
        case HeapObject::Kind::Contents:
            return type + " of " + count;
        case HeapObject::Kind::LibraryValue:
        case HeapObject::Kind::String:
            // Without a summary the simple type name stands in, so the sentence does not end after
            // "returned".
            return found->summary.empty() ? type : found->summary;
        case HeapObject::Kind::Object:
            break;
    }
    return type;
}

}  // namespace

std::string returnedText(const ReturnedValue& returned, const MemorySnapshot& memory) {
    const SlotValue& value = returned.value;
    std::string text = returned.method + " returned ";
    switch (value.kind) {
        case SlotValue::Kind::Primitive: return text + value.text;
        case SlotValue::Kind::Null: return text + "null";
        // Escaping turns a quote or line break inside the string into visible Java escapes, so the
        // text stays on one line.
        case SlotValue::Kind::Text: return text + '"' + javaEscaped(value.text, '"') + '"';
        case SlotValue::Kind::Reference: return text + objectText(value.object, memory);
        case SlotValue::Kind::NotRecorded: break;
    }
    return text + "a value that was not recorded";
}

std::string lookBackStatusText(std::int64_t step, std::int64_t latest, int line) {
    return stepCounterText(step, latest) + ": stopped at line " + std::to_string(line);
}

std::string frameText(const Frame& frame) {
    if (frame.file.empty() || frame.line <= 0)
        return frame.method + " (no source)";
    return frame.method + " (" + frame.file + ":" + std::to_string(frame.line) + ")";
}

bool isStudentsFrame(const Frame& frame, std::string_view sourceName) {
    // An empty sourceName must match nothing, or frames with no file would count as the student's.
    return !sourceName.empty() && frame.file == sourceName && frame.line > 0;
}

std::string stepCounterText(std::int64_t step, std::int64_t latest) {
    return "Step " + std::to_string(step) + " of " + std::to_string(latest);
}

std::string lookingBackText(std::int64_t latest) {
    return "Looking back: the program is at step " + std::to_string(latest);
}

std::string startFailureText(std::string_view code, std::string_view text) {
    // This code has its own full message, so the helper's text is ignored here.
    if (code == "no-jdi")
        return std::string(kNoDebuggerInJava);
    std::string reason = std::string(kHelperDidNotStart);
    // The prefix ends in a space, so the reason is joined on directly.
    reason += text.empty() ? std::string("It ended before it was ready.") : std::string(text);
    return reason;
}

std::string exceptionHeader(std::string_view className, std::string_view message) {
    std::string header = "Exception in thread \"main\" " + std::string(className);
    if (!message.empty())
        header += ": " + std::string(message);
    return header;
}

std::string traceLine(const Frame& frame) {
    return "\tat " + frame.className + "." + frame.method + "(" + frame.file + ":" +
           std::to_string(frame.line) + ")";
}

}  // namespace tovin::debug
