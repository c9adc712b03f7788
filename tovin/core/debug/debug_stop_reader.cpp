/*
 * Gathers the helper's messages one by one until an end line closes a group, then returns what the
 * group held; until then take() returns monostate. reading_ tells which group is open and so what
 * its end yields: a stop, an object's insides or a frame's variables. All three collect their var
 * lines in lines_, which the headings empty.
 */
#include "debug_stop_reader.h"

#include <utility>

namespace tovin::debug {

// Must come before the end of a frame command's answer: the vars line does not set reading_, so
// without this call that end would yield nothing.
void StopReader::expectFrameVariables() {
    reading_ = Reading::FrameVariables;
}

ReadResult StopReader::take(const Message& message) {
    if (const auto* error = std::get_if<HelperError>(&message)) {
        // A frame that is not there any more: no variables follow.
        if (error->code == "bad-frame")
            reading_ = Reading::Nothing;
    } else if (const auto* thrown = std::get_if<ExceptionThrown>(&message)) {
        exception_ = *thrown;
    } else if (const auto* stopped = std::get_if<Stopped>(&message)) {
        reading_ = Reading::Stop;
        pending_ = {stopped->reason,
                    stopped->file,
                    stopped->line,
                    stopped->className,
                    stopped->method,
                    {},
                    {},
                    {}};
        lines_.clear();
        memory_.clear();
    } else if (const auto* frame = std::get_if<Frame>(&message)) {
        if (reading_ == Reading::Stop)
            pending_.frames.push_back(*frame);
    } else if (reading_ == Reading::Stop && memory_.take(message)) {
        // A line of the stop's memory, kept until its end.
    } else if (const auto* insides = std::get_if<ObjectInsides>(&message)) {
        // An object's insides may arrive while frame variables are awaited, and their end puts
        // that state back. A second object heading before the end must not overwrite it with
        // Object.
        if (reading_ != Reading::Object)
            beforeObject_ = reading_;
        reading_ = Reading::Object;
        objectRef_ = insides->ref;
        lines_.clear();
    } else if (std::holds_alternative<VarsOf>(message)) {
        lines_.clear();
    } else if (const auto* var = std::get_if<VarLine>(&message)) {
        lines_.push_back(*var);
    } else if (std::holds_alternative<End>(message)) {
        const Reading finished = reading_;
        reading_ = Reading::Nothing;
        if (finished == Reading::Object) {
            reading_ = std::exchange(beforeObject_, Reading::Nothing);
            return ObjectRead{objectRef_, buildValueTree(lines_)};
        }
        if (finished == Reading::Stop) {
            pending_.values = buildValueTree(lines_);
            pending_.memory = memory_.finish(pending_.frames);
            StopRead read{std::move(pending_), std::exchange(exception_, std::nullopt)};
            pending_ = {};
            return read;
        }
        if (finished == Reading::FrameVariables)
            return FrameVariablesRead{buildValueTree(lines_)};
    }
    return std::monostate{};
}

// The line is left out, so two stops in one method with equally many frames give the same values.
FrameIdentity frameIdentityOf(const StopSnapshot& stop) {
    return {stop.className, stop.method, stop.frames.size()};
}

// The first row whose file and line both match the stop's, or 0 when none does. With frames
// List.java 80 and Main.java 12, a stop at Main.java 12 gives row 1.
int namedFrameRow(const StopSnapshot& stop) {
    for (std::size_t row = 0; row < stop.frames.size(); ++row)
        if (stop.frames[row].file == stop.file && stop.frames[row].line == stop.line)
            return static_cast<int>(row);
    return 0;
}

}  // namespace tovin::debug
