#pragma once
// Files are bytes. These helpers read and write them whole, split them into lines the two
// ways the IDE reads text, and convert between file bytes and the editor's UTF-8 text.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tovin {

/// A file or folder operation that failed; what() is the message the error box shows,
/// such as "Cannot open file /x/Hello.java".
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// True when path names an existing regular file.
bool fileExists(const std::string& path);

/// writeFileBytes for a file of Tovin's own (a work file, the safety copy) in a folder others
/// may write: a symbolic link planted at its name is replaced by the file, never followed.
void writeOwnFileBytes(const std::string& path, std::string_view bytes);

/// The size in bytes of a file that opens for reading; throws FileError "Cannot open file %s"
/// otherwise.
std::uintmax_t readableFileSize(const std::string& path);

/// The whole file; throws FileError "Cannot open file %s" when it cannot be read.
std::string readFileBytes(const std::string& path);

/// Replaces the file's content by bytes the safe way (see writeFileSafely): a failed write
/// leaves the old file whole; mode, links and owner stay. Throws FileError
/// "Cannot create file %s" (read-only files included) or "Cannot write file %s".
void writeFileBytes(const std::string& path, std::string_view bytes);

/// Lines as read line by line: a line ends at CR or CR LF, a lone LF stays inside the line,
/// a byte 26 ends the text. A final line end adds no empty line.
std::vector<std::string> splitLinesReadByLine(std::string_view bytes);

/// Lines as loaded whole into an editor or list: CR LF, CR or LF end a line. A final line end
/// adds no empty line.
std::vector<std::string> splitLinesLoaded(std::string_view bytes);

/// splitLinesReadByLine's lines as views into bytes, which must outlive them.
std::vector<std::string_view> lineViewsReadByLine(std::string_view bytes);

/// splitLinesLoaded's lines as views into bytes, which must outlive them.
std::vector<std::string_view> lineViewsLoaded(std::string_view bytes);

/// Every line followed by CR LF.
std::string joinLinesCrLf(const std::vector<std::string>& lines);

/// How a file's bytes became the editor's text, so that saving restores the same bytes.
/// The marked forms begin with their byte-order mark, which the editor does not show.
enum class TextEncoding { Utf8, Latin1, Utf8WithBom, Utf16Le, Utf16Be };

/// True for the two UTF-16 forms, which javac and strell do not read as they stand.
bool isUtf16(TextEncoding encoding);

/// The editor's text (UTF-8) and the encoding the file was read with.
struct EditorText {
    std::string utf8;
    TextEncoding encoding = TextEncoding::Utf8;
};

/// Bytes as the editor shows them: UTF-16 with its mark and UTF-8 with a mark lose the mark and
/// are remembered as such; valid UTF-8 stays as is; anything else is read as Latin-1.
EditorText decodeForEditor(std::string_view bytes);

/// decodeForEditor taking over bytes, without a copy when they are plain UTF-8 already.
EditorText decodeBytesForEditor(std::string&& bytes);

/// The editor's UTF-8 text as file bytes in the remembered encoding, a mark put back in front.
/// Text that Latin-1 cannot hold (a character above U+00FF typed in) is written as UTF-8 rather
/// than lost.
std::string encodeFromEditor(std::string_view utf8, TextEncoding encoding);

/// True when bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

}  // namespace tovin
