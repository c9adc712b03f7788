#pragma once
// Writing a file so that nothing is lost, corrupted or exposed on the way: a new private
// temporary beside it and one rename where that is safe, a careful write in place where a
// rename would break the file's links or ownership, and a refusal for a file the user may not
// write.

#include <functional>
#include <string>
#include <string_view>

namespace tovin {

/// How a file is written, decided from what the file system says about it and its folder.
enum class WriteMethod {
    Refuse,   ///< the file exists and the user may not write it
    Replace,  ///< a fresh temporary in the folder is renamed over the name
    InPlace,  ///< the file's own inode is overwritten (keeps hard links and its owner)
};

/// What the writer learns about the target before it writes.
struct WriteTargetFacts {
    bool exists = false;
    bool userMayWriteFile =
        false;  ///< the user's write permission (read-only for all counts as no)
    bool userMayWriteFolder = false;
    bool hasOtherHardLinks = false;
    bool ownedByOtherUser = false;
};

/// The method for facts: a missing file needs a writable folder (Replace); an existing file
/// the user may not write is refused; links, another owner or a locked folder mean in place.
WriteMethod chooseWriteMethod(const WriteTargetFacts& facts);

/// Name of a temporary for fileName in the same folder: a shortened fileName, ".", and
/// randomPart, never longer than 255 bytes and never cut inside a UTF-8 character.
std::string temporaryNameFor(std::string_view fileName, std::string_view randomPart);

/// Makes next give the random parts of the temporaries' names from now on, so that a test
/// knows the name the writer will try; an empty function brings back random letters.
void setTemporaryNamePartsForTesting(std::function<std::string()> next);

/// What a symbolic link at the file's own name means to the writer.
enum class AtALink {
    WriteThrough,  ///< the user's own link to their source: the target gets the text
    Replace,       ///< a work file's name: a link planted there is replaced, never followed
};

/// Replaces the content of path by bytes; a symbolic link is treated as atALink says.
/// Throws FileError "Cannot create file %s" when the file or its temporary cannot be made (a
/// read-only file included) and "Cannot write file %s" when writing fails (a full disk); a
/// failed write leaves the old content whole except in place, where it is only attempted after
/// the space is reserved.
void writeFileSafely(const std::string& path, std::string_view bytes,
                     AtALink atALink = AtALink::WriteThrough);

}  // namespace tovin
