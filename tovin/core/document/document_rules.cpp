#include "document_rules.h"

#include <cstring>
#include <vector>

#include "messages.h"

namespace tovin {

std::string captionFor(std::string_view javaFileName, PathFlavour flavour) {
    return fillPercentS(fillPercentS(msg::kCaptionFormat, msg::kProgramName),
                        fileNamePart(javaFileName, flavour));
}

std::string fileQuestionText(std::string_view path, std::string_view message, PathFlavour flavour) {
    return fillPercentS(message, fileNamePart(path, flavour));
}

Answer confirmFile(DocumentHost& host, std::string_view path, std::string_view message,
                   PathFlavour flavour) {
    return host.askYesNoCancel(fileQuestionText(path, message, flavour));
}

bool okToDiscard(DocumentHost& host, PathFlavour flavour) {
    const std::string current = host.javaFileName();
    // Text typed while no program is open has nowhere to go, so it is dropped unasked.
    if (current.empty() || !host.isModified())
        return true;
    switch (confirmFile(host, current, msg::kSaveChangesQuestion, flavour)) {
        case Answer::Yes:
            // The user asked for the changes to be kept: unless they were written, declining
            // to overwrite a file must not drop them.
            return saveDocument(host, flavour) == Answer::Yes;
        case Answer::Cancel:
            return false;
        case Answer::No:
        case Answer::Other:
            return true;
    }
    return true;
}

bool isUntitledDocument(std::string_view javaFileName) {
    return javaFileName == msg::kUntitledName;
}

bool needsSaveAsForSave(std::string_view javaFileName, PathFlavour flavour) {
    return fileNamePart(javaFileName, flavour) == msg::kUntitledName;
}

Answer saveDocument(DocumentHost& host, PathFlavour flavour) {
    if (needsSaveAsForSave(host.javaFileName(), flavour))
        return saveAsDialog(host, "", flavour);
    host.saveCurrentFile();
    return Answer::Yes;
}

Answer saveAsDialog(DocumentHost& host, std::string_view presetName, PathFlavour flavour) {
    const std::optional<std::string> chosen = host.runSaveDialog(std::string(presetName));
    if (!chosen)
        return Answer::Cancel;
    Answer result = Answer::Yes;
    if (host.fileExists(*chosen))
        result = confirmFile(host, *chosen, msg::kOverwriteQuestion, flavour);
    if (result == Answer::Yes) {
        // The new name is current before the write, so a failed write is retried by Save.
        host.setCurrentFile(*chosen);
        host.saveCurrentFile();
    }
    return result;
}

std::string saveAsWarningText(std::string_view javaFileName, PathFlavour flavour) {
    std::string text(msg::kSaveAsWarningHead);
    text += fileNamePart(javaFileName, flavour);
    text += msg::kSaveAsWarningTail;
    return text;
}

std::string cannotOpenText(std::string_view path, PathFlavour flavour) {
    return fillPercentS(msg::kCannotOpenNotFound, fileNamePart(path, flavour));
}

std::string openRefusalText(std::string_view path, FileKind kind, PathFlavour flavour) {
    switch (kind) {
        case FileKind::PlainFile:
            return {};
        case FileKind::Missing:
            return cannotOpenText(path, flavour);
        default:
            return "Cannot open! " + std::string(path) + " " + fileKindWords(kind) + ".";
    }
}

EditorText editorTextFromFile(std::string_view bytes) {
    // CR and LF are the same bytes in UTF-8 and Latin-1, so lines can be split after decoding.
    // The editor takes the lines splitLinesLoaded gives, joined by "\n": every CR LF, CR or LF
    // becomes "\n", and a break at the very end starts no line. The breaks are made in the
    // decoded text itself, which only gets shorter, whole runs between CRs moved at once: a
    // large file then costs one copy, where a vector of its lines, a second copy or a byte at
    // a time would be costly.
    EditorText decoded = decodeForEditor(bytes);
    std::string& text = decoded.utf8;
    if (text.find('\r') != std::string::npos) {
        // kept: the end of what is done, never past start, where the text still to do begins.
        std::size_t kept = 0;
        std::size_t start = 0;
        const auto keep = [&](std::size_t end) {
            std::memmove(text.data() + kept, text.data() + start, end - start);
            kept += end - start;
        };
        for (std::size_t cr; (cr = text.find('\r', start)) != std::string::npos;) {
            keep(cr);
            text[kept++] = '\n';
            start = cr + 1;
            if (start < text.size() && text[start] == '\n')
                ++start;
        }
        keep(text.size());
        text.resize(kept);
    }
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return decoded;
}

std::string fileBytesFromEditor(std::string_view utf8Text, TextEncoding encoding) {
    // Every line, the last one too, ends with CR LF; an empty text is an empty file. One pass,
    // as a large file makes a vector of its lines costly.
    std::string withCrLf;
    if (!utf8Text.empty()) {
        withCrLf.reserve(utf8Text.size() + utf8Text.size() / 16 + 2);
        std::size_t lineStart = 0;
        for (std::size_t lineEnd;
             (lineEnd = utf8Text.find('\n', lineStart)) != std::string_view::npos;
             lineStart = lineEnd + 1) {
            withCrLf.append(utf8Text.substr(lineStart, lineEnd - lineStart));
            withCrLf.append("\r\n");
        }
        withCrLf.append(utf8Text.substr(lineStart));
        withCrLf.append("\r\n");
    }
    if (encoding == TextEncoding::Utf8)
        return withCrLf;
    return encodeFromEditor(withCrLf, encoding);
}

}  // namespace tovin
