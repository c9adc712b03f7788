/*
 * Turns one memory snapshot into lines of text and, given the step before, marks what is new,
 * changed or lost. A Writer serves one call: its constructor numbers the objects from 1 in
 * snapshot order, run gathers who refers to what, and then frames, objects, lost objects and the
 * returned value are appended in turn to one string. The numbers tie the parts together, since
 * variables, insides and referrers name an object by the same one. Across steps, objects are
 * matched by identity and frames by their depth from the outermost call.
 */
#include "memory_text.h"

#include <map>
#include <unordered_map>
#include <vector>

#include "memory_lookup.h"
#include "word_lists.h"

namespace tovin::debug {

namespace {

/// A name as the text writes it: plain, with no marks a screen reader would read aloud.
std::string plain(std::string_view text) {
    return std::string(text);
}

// Goes by the first letter alone: "int[4]" gives "an ", "Node" gives "a ", and an empty word falls
// back to "a ". The space at the end belongs to the result; frame relies on it when it cuts the
// article off again.
std::string article(std::string_view word) {
    const char first = word.empty() ? 'x' : static_cast<char>(std::tolower(word[0]));
    return std::string(first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'u'
                           ? "an "
                           : "a ");
}

// Good for one run: text_ and referrers_ only grow, so a second run on the same Writer would
// repeat both.
class Writer {
public:
    // Keeps a reference and a pointer, not copies, so both snapshots must outlive the Writer.
    // Strings are numbered too, so one that objectLine skips leaves a gap in the printed numbers.
    Writer(const MemorySnapshot& now, const MemorySnapshot* previous) : now_(now), previous_(previous) {
        for (std::size_t i = 0; i < now_.objects.size(); ++i)
            numbers_.emplace(now_.objects[i].id, i + 1);
        if (previous_)
            previousIndex_ = objectIndex(*previous_);
    }

    std::string run() {
        // Must come before the object lines, which use the referrers both to name them and to
        // decide whether a string is listed.
        findReferrers();
        for (std::size_t f = 0; f < now_.frames.size(); ++f)
            frame(f);
        if (!now_.objects.empty()) {
            text_ += "Objects:\n";
            for (const HeapObject& object : now_.objects)
                objectLine(object);
        }
        if (now_.objectsLeftOut > 0)
            text_ += std::to_string(now_.objectsLeftOut) + " more objects were not kept.\n";
        noLongerReachable();
        if (now_.returned)
            text_ +=
                plain(now_.returned->method) + " returned " + value(now_.returned->value) + ".\n";
        return text_;
    }

private:
    /// The object's type and its insides, objects inside named by number.
    std::string described(const HeapObject& object) const {
        std::string type = object.kind == HeapObject::Kind::Array
                               ? arrayTypeWithLength(object.type, object.length)
                               : shortTypeName(object.type);
        if (object.kind == HeapObject::Kind::String)
            return plain("String") + " " + quotedText(object.summary);
        if (object.kind == HeapObject::Kind::LibraryValue)
            return plain(type) + " " + object.summary;
        // Lists and maps are both Contents and are told apart by the first slot's name: "[0]"
        // means elements in square brackets, anything else is written as a key before its value.
        // With no slots there is no name to go by, so an empty map reads "[]". An array is neither
        // named nor a list: its cells stand bare in braces.
        const bool named = object.kind == HeapObject::Kind::Object ||
                           (object.kind == HeapObject::Kind::Contents && !object.slots.empty() &&
                            !object.slots.front().name.starts_with("["));
        const bool list = object.kind == HeapObject::Kind::Contents && !named;
        std::string text = plain(type) + (list ? " [" : " {");
        for (std::size_t i = 0; i < object.slots.size(); ++i) {
            if (i > 0)
                text += ", ";
            if (named)
                text += object.slots[i].name + ": ";
            text += inside(object.slots[i].value);
        }
        // length counts the whole array or collection, slots only what was kept: 20 slots of a
        // length of 100 add "80 more".
        if (static_cast<std::int64_t>(object.slots.size()) < object.length &&
            object.kind != HeapObject::Kind::Object)
            text += ", \u2026 " + std::to_string(object.length - static_cast<std::int64_t>(object.slots.size())) +
                    " more";
        return text + (list ? "]" : "}");
    }

    /// A value inside an object: another object by its number.
    std::string inside(const SlotValue& v) const {
        // Stopping at the number keeps a description one level deep, so a node that points back to
        // itself cannot make the text run on without end.
        if (v.kind == SlotValue::Kind::Reference) {
            const HeapObject* object = findObject(now_, v.object);
            if (object && object->kind == HeapObject::Kind::String)
                return quotedText(object->summary);
            const auto n = numbers_.find(v.object);
            return n == numbers_.end() ? "an object not kept" : "object " + std::to_string(n->second);
        }
        return cellText(now_, v);
    }

    /// A value a variable holds, in a sentence after "is" or "refers to".
    std::string value(const SlotValue& v) const {
        switch (v.kind) {
        case SlotValue::Kind::Reference: {
            const HeapObject* object = findObject(now_, v.object);
            if (object == nullptr)
                return "an object not kept";
            if (object->kind == HeapObject::Kind::String)
                return quotedText(object->summary);
            // The object was found in now_, so the constructor has numbered it and at cannot
            // throw.
            const std::string shown = described(*object);
            return article(shown) + shown + " (object " + std::to_string(numbers_.at(v.object)) +
                   ")";
        }
        case SlotValue::Kind::NotRecorded: return "not recorded";
        default: return cellText(now_, v);
        }
    }

    // Frames are walked before objects, so variables come ahead of fields in a list of referrers.
    // A variable of the innermost frame stands by its bare name, one further out adds "of" and its
    // method, and a field reads like "object 2's next".
    void findReferrers() {
        for (std::size_t f = 0; f < now_.frames.size(); ++f)
            for (const Slot& slot : now_.frames[f].locals)
                if (slot.value.kind == SlotValue::Kind::Reference)
                    referrers_[slot.value.object].push_back(
                        plain(slot.name) + (f == 0 ? "" : " of " + plain(now_.frames[f].method)));
        for (const HeapObject& object : now_.objects)
            for (const Slot& slot : object.slots)
                if (slot.value.kind == SlotValue::Kind::Reference)
                    referrers_[slot.value.object].push_back("object " +
                                                            std::to_string(numbers_.at(object.id)) +
                                                            "'s " + plain(slot.name));
    }

    bool changed(const Slot& slot, const std::vector<Slot>* before) const {
        if (!previous_)
            return false;
        // No list to compare with means the frame had no match in the step before, so its
        // variables count as changed, as does a slot whose name is not found there.
        if (before == nullptr)
            return true;
        const Slot* then = findSlot(*before, slot.name);
        return then == nullptr || !sameValue(then->value, slot.value);
    }

    void frame(std::size_t f) {
        const FrameBox& box = now_.frames[f];
        if (box.line > 0)
            text_ += "In " + plain(box.method) + ", line " + std::to_string(box.line) +
                     (f == 0 ? " (where the program is):\n" : ":\n");
        else
            text_ += "In " + plain(box.method) + ":\n";  // The Java shell's variables.
        const std::vector<Slot>* before = nullptr;
        if (previous_) {
            // Counting from the outermost frame keeps callers matched when the depth changes.
            // Going from 2 frames to 3, frame 1 has one frame outside it and meets the earlier
            // frame 0, while the new frame 0 has two and finds none.
            const std::size_t fromBottom = now_.frames.size() - 1 - f;
            if (fromBottom < previous_->frames.size()) {
                const FrameBox& then = previous_->frames[previous_->frames.size() - 1 - fromBottom];
                if (then.method == box.method)
                    before = &then.locals;
            }
        }
        // Variables that hold one object are said together, at the first of them.
        std::map<ObjectId, std::vector<const Slot*>> holders;
        // Strings and objects not kept stay out of the groups, so each variable holding one gets
        // its own line.
        for (const Slot& slot : box.locals)
            if (slot.value.kind == SlotValue::Kind::Reference && findObject(now_, slot.value.object) &&
                findObject(now_, slot.value.object)->kind != HeapObject::Kind::String)
                holders[slot.value.object].push_back(&slot);
        for (const Slot& slot : box.locals) {
            // The kind is checked as well because a Text value also carries an object identity.
            const bool isReference = holders.contains(slot.value.object) &&
                                     slot.value.kind == SlotValue::Kind::Reference;
            std::string line = "  ";
            if (isReference) {
                const std::vector<const Slot*>& same = holders[slot.value.object];
                // Compares addresses, so only the group's first slot writes a line, and it speaks
                // for the rest.
                if (same.front() != &slot)
                    continue;
                std::vector<std::string> names;
                bool anyChanged = false;
                for (const Slot* each : same) {
                    names.push_back(plain(each->name));
                    anyChanged = anyChanged || changed(*each, before);
                }
                std::string shown = value(slot.value);
                // shown begins with an article here, as strings and missing objects are not
                // grouped. Cutting after the first space turns "an int[2] {9, 2}" into "int[2] {9,
                // 2}" to follow "the same".
                line += joinedWithAnd(names) +
                        (same.size() > 1 ? " refer to the same " + shown.substr(shown.find(' ') + 1)
                                         : " refers to " + shown);
                if (anyChanged)
                    line += " (changed)";
            } else {
                line += plain(slot.name) +
                        (slot.value.kind == SlotValue::Kind::NotRecorded ? " was " : " is ") +
                        value(slot.value);
                if (changed(slot, before))
                    line += " (changed)";
            }
            text_ += line + "\n";
        }
    }

    void objectLine(const HeapObject& object) {
        // Text values are not counted by findReferrers, so a string shown only as a value gets no
        // line of its own.
        if (object.kind == HeapObject::Kind::String && !referrers_.contains(object.id))
            return;
        std::string line = "  " + std::to_string(numbers_.at(object.id)) + ". " + described(object);
        const auto referred = referrers_.find(object.id);
        if (referred != referrers_.end())
            line += ", referred to by " + joinedWithAnd(referred->second);
        if (previous_) {
            // An object whose identity the step before lacks is new as a whole, and its slots are
            // not compared.
            const auto then = previousIndex_.find(object.id);
            if (then == previousIndex_.end()) {
                line += " (new)";
            } else {
                std::vector<std::string> changedSlots;
                for (const Slot& slot : object.slots)
                    if (changed(slot, &previous_->objects[then->second].slots))
                        changedSlots.push_back(plain(slot.name));
                if (!changedSlots.empty())
                    line += " (changed: " + joinedWithAnd(changedSlots) + ")";
            }
        }
        text_ += line + "\n";
    }

    /// What the step before reached and this one does not: lost, as an insert can lose nodes.
    void noLongerReachable() {
        if (!previous_)
            return;
        std::vector<std::string> lines;
        for (const HeapObject& object : previous_->objects)
            if (object.kind != HeapObject::Kind::String && !numbers_.contains(object.id))
                lines.push_back("  " + objectText(*previous_, object));
        // Without this the heading would stand over nothing.
        if (lines.empty())
            return;
        text_ += "No longer reachable (since the step before):\n";
        for (const std::string& line : lines)
            text_ += line + "\n";
    }

    const MemorySnapshot& now_;
    const MemorySnapshot* previous_;
    // Identity to printed number, for the objects of now_ alone.
    std::unordered_map<ObjectId, std::size_t> numbers_;
    // Identity to place in previous_->objects; empty when there is no step before.
    std::unordered_map<ObjectId, std::size_t> previousIndex_;
    std::unordered_map<ObjectId, std::vector<std::string>> referrers_;
    std::string text_;
};

}  // namespace

std::string memoryText(const MemorySnapshot& now, const MemorySnapshot* previous) {
    return Writer(now, previous).run();
}

}  // namespace tovin::debug
