/*
 * Stands in for real dialogs by turning a call into a record and, where the box has a result, an
 * answer from a queue. Control goes through record(), which runs the onShown hook, and only then
 * to take(), so a hook may still queue the answer for the box that is up. Messages and beeps stop
 * after the record. Both file dialogs share one path and one queue, so their answers must be
 * queued in the order the dialogs open.
 */
#include "scripted_dialogs.h"

#include <QPrinter>

namespace tovin {

namespace {

/// The front of queue, or fallback when it is empty (counted as unanswered).
template <typename T>
T take(std::deque<T>& queue, T fallback, int& unanswered) {
    // Only an empty queue counts: a queued nullopt is a deliberate Cancel and leaves unanswered as
    // it was.
    if (queue.empty()) {
        ++unanswered;
        return fallback;
    }
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

}  // namespace

void ScriptedDialogs::record(ShownBox box) {
    shown.push_back(std::move(box));
    if (onShown)
        onShown(shown.back());
}

void ScriptedDialogs::message(const std::string& text) {
    record({BoxKind::Message, "Tovin", text});
}

void ScriptedDialogs::information(const std::string& text) {
    record({BoxKind::Information, "Information", text});
}

void ScriptedDialogs::error(const std::string& text) {
    record({BoxKind::Error, "Tovin", text});
}

Answer ScriptedDialogs::confirmYesNo(const std::string& text) {
    record({BoxKind::YesNo, "Confirm", text});
    const Answer answer = take(answers, Answer::No, unanswered);
    // This box has no Cancel button, so a queued Cancel comes back as No.
    return answer == Answer::Yes ? Answer::Yes : Answer::No;
}

Answer ScriptedDialogs::confirmYesNoCancel(const std::string& text) {
    record({BoxKind::YesNoCancel, "Confirm", text});
    return take(answers, Answer::Cancel, unanswered);
}

InputAnswer ScriptedDialogs::input(const std::string& caption, const std::string& prompt,
                                   const std::string& defaultText) {
    record(
        {.kind = BoxKind::Input, .caption = caption, .text = prompt, .defaultText = defaultText});
    InputAnswer answer = take(inputs, InputAnswer{false, defaultText}, unanswered);
    // The limit is in bytes and holds for the default text too: a 300-byte answer comes back with
    // its first 255.
    if (answer.text.size() > 255)
        answer.text.resize(255);
    return answer;
}

InputAnswer ScriptedDialogs::chooseFromList(const std::string& caption, const std::string& prompt,
                                            const std::vector<std::string>& items,
                                            const std::string& current) {
    record({.kind = BoxKind::List,
            .caption = caption,
            .text = prompt,
            .defaultText = current,
            .items = items});
    // A queued nullopt and an empty queue both return current unconfirmed; they differ only in the
    // unanswered count.
    const auto chosen = take(choices, std::optional<std::string>{}, unanswered);
    if (!chosen)
        return {false, current};
    return {true, *chosen};
}

void ScriptedDialogs::beep() {
    record({BoxKind::Beep, {}, {}});
}

bool ScriptedDialogs::print(QPrinter& printer) {
    record({BoxKind::Print, printer.docName().toStdString(), {}});
    const auto target = take(printTargets, std::optional<std::string>{}, unanswered);
    if (!target)
        return false;
    // The caller prints with this same printer afterwards, so its output lands in the PDF at the
    // queued path.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(*target));
    return true;
}

std::optional<std::string> ScriptedDialogs::chooseOpenFile(const FileDialogState& state) {
    return chooseFile(BoxKind::Open, state);
}

std::optional<std::string> ScriptedDialogs::chooseSaveFile(const FileDialogState& state) {
    return chooseFile(BoxKind::Save, state);
}

std::optional<std::string> ScriptedDialogs::chooseFile(BoxKind kind, const FileDialogState& state) {
    record({kind, state.title, state.fileName, state.filter, state.initialFolder});
    return take(files, std::optional<std::string>{}, unanswered);
}

// Beeps and print dialogs add empty strings, so the indexes match those of shown.
std::vector<std::string> ScriptedDialogs::texts() const {
    std::vector<std::string> result;
    for (const auto& box : shown)
        result.push_back(box.text);
    return result;
}

// Answers still queued and the onShown hook stay in place.
void ScriptedDialogs::clearShown() {
    shown.clear();
    unanswered = 0;
}

}  // namespace tovin
