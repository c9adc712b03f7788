#pragma once
// What the last console showed, kept after its window has closed: the program's output and
// the lines the student typed, with their marks, as it stood when the batch ended.

class QTextDocument;

namespace tovin {

/// Keeps a copy of document, text and formats, as the last console's transcript.
void keepTranscript(const QTextDocument& document);

/// The last console's transcript, or nullptr while no console has ended yet.
const QTextDocument* lastTranscript();

}  // namespace tovin
