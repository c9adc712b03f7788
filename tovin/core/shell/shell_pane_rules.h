#pragma once
// How the Java shell's pane shows what the shell says: the colour of each kind of transcript
// line on the pane's background, what Tab does with the engine's suggestions, and what a screen
// reader hears when a result comes.

#include <string>
#include <string_view>
#include <vector>

#include "readable_colours.h"
#include "shell_texts.h"

namespace tovin::shell {

/// The colour a transcript line of kind is drawn in on background, where text is the
/// palette's own text colour: what was typed and results in the text colour, System.out green,
/// System.err and problems red, hints blue, notes grey; each made readable on background.
Rgb transcriptColour(TranscriptLine::Kind kind, Rgb background, Rgb text);

/// One thing the engine says may follow at the caret.
struct CompletionChoice {
    std::string text;
    /// A method's signatures as the JDK writes them, one per overload
    /// ("String String.substring(int beginIndex)").
    std::vector<std::string> signatures;
};

/// What Tab does: the text to put in place of input's [anchor, caret) and, when more than one
/// choice is left after that, the list to show.
struct CompletionPlan {
    std::string insert;
    std::vector<std::string> list;
};

/// Tab after typed (the word so far) with the engine's choices: one is put in whole; several
/// put in what they all begin with and list themselves, a method once per overload with its
/// parameter names ("substring(int beginIndex)"); none leaves typed as it is.
CompletionPlan planCompletion(std::string_view typed, const std::vector<CompletionChoice>& choices);

/// What a listed choice puts in: a method's name and opening bracket ("substring("), its
/// brackets closed when it takes nothing ("length()"); any other choice whole.
std::string chosenCompletionText(std::string_view listed);

/// What a screen reader says when an evaluation ends: its result lines but the echo of the
/// input and the source line and caret under a message, joined by ". ".
std::string spokenResult(const std::vector<TranscriptLine>& lines);

}  // namespace tovin::shell
