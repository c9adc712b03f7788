/*
 * Exercises how files are saved on a POSIX file system: which write method is chosen, how the
 * temporary file is named, and what is left on disk afterwards. The first two tests call the pure
 * rules with plain values. The others work on real files in a fresh folder, set up modes, links or
 * owners, write, and then compare content, mode, inode and the number of entries. Where
 * permissions have to bite, the write runs as an unprivileged user, because root is not held back
 * by them.
 */
#include "safe_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "indent_code.h"
#include "settings.h"
#include "text_files.h"
#include "unprivileged_user.h"
#include "temp_folder.h"

namespace tovin {
namespace {

namespace fs = std::filesystem;

using test_support::asUnprivilegedUser;
using test_support::kNobody;

/// A fresh folder for one test, open to every user so that an unprivileged child can work in it.
class SafeWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = temp_.path();
        fs::permissions(dir_, fs::perms::all);
    }
    // Some tests take away write permission on the folder, and without it an ordinary user could
    // not remove the entries inside.
    void TearDown() override { fs::permissions(dir_, fs::perms::all); }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    // Counts names starting with a dot too, so a forgotten temporary file shows up in the total.
    // The empty braces are the end iterator.
    std::size_t entriesInFolder() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }
    tovin::testing::TempFolder temp_{"tovin-safe-write"};
    fs::path dir_;
};

// Uses lstat so that a symbolic link is reported as the link itself and not as its target; the
// S_ISLNK and S_ISREG checks below depend on that. On failure the result stays zeroed and the test
// goes on.
struct stat statOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// The facts stand in the order in which the failure message prints them. An existing file the user
// may not write is refused even in a writable folder, where a replacement could succeed. Writing
// in place is chosen when the folder is locked, when another hard link exists or when someone else
// owns the file, since a replacement would fail or leave a different inode behind.
TEST(WriteMethod, dependsOnPermissionLinksOwnerAndFolder) {
    struct Case {
        WriteTargetFacts facts;
        WriteMethod method;
    } cases[] = {
        {{false, false, true, false, false}, WriteMethod::Replace},
        {{false, false, false, false, false}, WriteMethod::Replace},  // the create then fails
        {{true, true, true, false, false}, WriteMethod::Replace},
        {{true, false, true, false, false}, WriteMethod::Refuse},
        {{true, false, false, true, true}, WriteMethod::Refuse},
        {{true, true, false, false, false}, WriteMethod::InPlace},
        {{true, true, true, true, false}, WriteMethod::InPlace},
        {{true, true, true, false, true}, WriteMethod::InPlace},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseWriteMethod(c.facts), c.method)
            << c.facts.exists << c.facts.userMayWriteFile << c.facts.userMayWriteFolder
            << c.facts.hasOtherHardLinks << c.facts.ownedByOtherUser;
}

// Two dots and the eight-character part take 10 bytes, which leaves 245 for the file name. With
// 243 letters and the three-byte euro sign the name has 246 bytes, so the cut would fall inside
// the sign and it is dropped whole. With 242 letters it comes to exactly 245 and stays, giving a
// name of 255 bytes.
TEST(TemporaryName, staysWithin255BytesAndNeverCutsACharacter) {
    const std::string euro = "\xe2\x82\xac";
    struct Case {
        std::string fileName;
        std::string expected;
    } cases[] = {
        {"Hello.java", ".Hello.java.abcdefgh"},
        {std::string(255, 'a'), "." + std::string(245, 'a') + ".abcdefgh"},
        {std::string(243, 'a') + euro, "." + std::string(243, 'a') + ".abcdefgh"},
        {std::string(242, 'a') + euro, "." + std::string(242, 'a') + euro + ".abcdefgh"},
    };
    for (const auto& c : cases) {
        const std::string name = temporaryNameFor(c.fileName, "abcdefgh");
        EXPECT_EQ(name, c.expected) << c.fileName.size();
        EXPECT_LE(name.size(), 255u);
    }
}

TEST_F(SafeWriteTest, aPlantedLinkAtTheOldTemporaryNameIsNeverFollowed) {
    const std::string victim = file("Secret.txt");
    writeFileBytes(victim, "private");
    fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
    const std::string source = file("Hello.java");
    writeFileBytes(source, "old");
    // A write through this fixed name would end up in the victim file.
    fs::create_symlink(victim, source + ".tovin-tmp");

    writeFileBytes(source, "new");

    EXPECT_EQ(readFileBytes(victim), "private");
    // The mode is checked besides the content, since setting permissions through the link would
    // change the victim without touching its text.
    EXPECT_EQ(statOf(victim).st_mode & 07777, 0600u);
    EXPECT_TRUE(S_ISREG(statOf(source).st_mode));
    EXPECT_EQ(readFileBytes(source), "new");
    // The three are the victim, the source and the planted link.
    EXPECT_EQ(entriesInFolder(), 3u) << "no temporary left behind";
}

TEST_F(SafeWriteTest, aLinkPlantedAtTheTemporaryNameTriedFirstIsNeverFollowed) {
    const std::string victim = file("Secret.txt");
    writeFileBytes(victim, "private");
    const std::string source = file("Hello.java");
    writeFileBytes(source, "old");
    const std::string planted = file(temporaryNameFor("Hello.java", "planted1"));
    fs::create_symlink(victim, planted);
    // The first part leads to the planted link, the second to a free name. The generator below
    // repeats the last part once the list is used up, so at() stays in range and a further attempt
    // shows in the count instead of as an exception.
    std::vector<std::string> parts = {"planted1", "fresh002"};
    std::size_t tried = 0;
    setTemporaryNamePartsForTesting([&] { return parts.at(std::min(tried++, parts.size() - 1)); });

    writeFileBytes(source, "new");
    // The generator refers to local variables of this test, so it has to be taken out before they
    // go out of scope.
    setTemporaryNamePartsForTesting({});

    EXPECT_EQ(tried, 2u) << "the planted name was passed over for a fresh one";
    EXPECT_EQ(readFileBytes(victim), "private");
    EXPECT_TRUE(S_ISLNK(statOf(planted).st_mode));
    EXPECT_EQ(readFileBytes(source), "new");
    EXPECT_EQ(entriesInFolder(), 3u) << "no temporary left behind";
}

// From 246 bytes on, the name plus the 10 added bytes would pass 255, so the temporary name must
// be shortened. The first write creates the file and the second has to deal with an existing one.
// The 5 taken off the length is for .java.
TEST_F(SafeWriteTest, namesUpTo255BytesAreSaved) {
    for (std::size_t length : {246u, 250u, 254u, 255u}) {
        const std::string path = file(std::string(length - 5, 'N') + ".java");
        writeFileBytes(path, "first");
        writeFileBytes(path, "second");
        EXPECT_EQ(readFileBytes(path), "second") << length;
    }
}

// The folder stays writable, so a rename over the file would be possible; the refusal has to come
// from the writer's own look at the file. The mode is compared too, to show that it was not
// loosened on the way.
TEST_F(SafeWriteTest, aReadOnlyFileIsRefusedAndKept) {
    const std::string source = file("Hello.java");
    writeFileBytes(source, "kept");
    ::chmod(source.c_str(), 0444);
    try {
        writeFileBytes(source, "lost");
        FAIL() << "a read-only file was written";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + source);
    }
    EXPECT_EQ(readFileBytes(source), "kept");
    EXPECT_EQ(statOf(source).st_mode & 07777, 0444u);
}

// Settings must obey the same refusal as source files, with the old bytes kept whole.
TEST_F(SafeWriteTest, aReadOnlySettingsFileIsRefusedAndKept) {
    const std::string ini = file("tovin.ini");
    writeFileBytes(ini, "/jdk/\r\nnetworked\r\n\r\n");
    ::chmod(ini.c_str(), 0444);
    EXPECT_THROW(writeSettingsFile(dir_.string(), {"/other/", false, ""}, PathFlavour::Posix),
                 FileError);
    EXPECT_EQ(readFileBytes(ini), "/jdk/\r\nnetworked\r\n\r\n");
}

// A link with an existing target is written through: the link stays a link, and the target gets
// the new text and keeps its mode of 0600.
TEST_F(SafeWriteTest, modeAndSymbolicLinksStay) {
    const std::string real = file("Real.java");
    writeFileBytes(real, "old");
    ::chmod(real.c_str(), 0600);
    const std::string link = file("Link.java");
    fs::create_symlink(real, link);
    writeFileBytes(link, "new");
    EXPECT_TRUE(S_ISLNK(statOf(link).st_mode));
    EXPECT_EQ(readFileBytes(real), "new");
    EXPECT_EQ(statOf(real).st_mode & 07777, 0600u);
}

// Without an existing target there is nothing to write through, so the link itself gives way to a
// regular file and nothing is created where it pointed.
TEST_F(SafeWriteTest, aDanglingLinkIsReplacedNotFollowed) {
    const std::string link = file("Hello.java");
    const std::string elsewhere = file("planted-target");
    fs::create_symlink(elsewhere, link);
    writeFileBytes(link, "text");
    EXPECT_TRUE(S_ISREG(statOf(link).st_mode));
    EXPECT_FALSE(fs::exists(elsewhere));
}

// Unlike writeFileBytes, writeOwnFileBytes and copySafeOriginal replace a link even when its
// target exists. The hard link matters as well: writing docomp.bat in place would change the
// victim, because both names share one inode.
TEST_F(SafeWriteTest, aLinkPlantedAtAWorkFileOrSafetyCopyNameIsReplacedNotFollowed) {
    const std::string victim = file("Secret.java");
    writeFileBytes(victim, "private");
    const std::string source = file("Hello.java");
    writeFileBytes(source, "class Hello {}");
    fs::create_symlink(victim, file("comperrs.txt"));
    fs::create_symlink(victim, file("safeOriginal.java"));
    fs::create_hard_link(victim, file("docomp.bat"));

    writeOwnFileBytes(file("comperrs.txt"), "empty\r\n");
    writeOwnFileBytes(file("docomp.bat"), "javac\r\n");
    EXPECT_TRUE(copySafeOriginal(source, file("safeOriginal.java")));

    EXPECT_EQ(readFileBytes(victim), "private");
    EXPECT_TRUE(S_ISREG(statOf(file("comperrs.txt")).st_mode));
    EXPECT_EQ(readFileBytes(file("comperrs.txt")), "empty\r\n");
    EXPECT_EQ(readFileBytes(file("docomp.bat")), "javac\r\n");
    EXPECT_EQ(readFileBytes(file("safeOriginal.java")), "class Hello {}");
}

// A replacement would leave Copy.java with the old text. The new text is shorter on purpose of the
// check: without truncation the file would read "new text" instead of "new".
TEST_F(SafeWriteTest, aFileWithAnotherHardLinkIsWrittenInPlace) {
    const std::string source = file("Hello.java");
    const std::string other = file("Copy.java");
    writeFileBytes(source, "old text");
    fs::create_hard_link(source, other);
    const ino_t inode = statOf(source).st_ino;
    writeFileBytes(source, "new");
    EXPECT_EQ(statOf(source).st_ino, inode);
    EXPECT_EQ(readFileBytes(other), "new");
    EXPECT_EQ(readFileBytes(source), "new");
}

// A replacement file would belong to the user who runs the test, so both owner and inode are
// compared.
TEST_F(SafeWriteTest, aFileOfAnotherOwnerKeepsItsOwnerAndInode) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can write another user's file";
    const std::string source = file("Theirs.java");
    writeFileBytes(source, "old text");
    ASSERT_EQ(::chown(source.c_str(), kNobody, kNobody), 0);
    const ino_t inode = statOf(source).st_ino;
    writeFileBytes(source, "new");
    EXPECT_EQ(statOf(source).st_ino, inode);
    EXPECT_EQ(statOf(source).st_uid, kNobody);
    EXPECT_EQ(readFileBytes(source), "new");
}

TEST_F(SafeWriteTest, aWritableFileInALockedFolderIsWrittenInPlace) {
    const std::string source = file("Hello.java");
    writeFileBytes(source, "old text");
    ::chmod(source.c_str(), 0666);
    // The user's own file with one link: only the locked folder can call for writing in place.
    if (::geteuid() == 0) {
        // Root made the file, so it is handed to the user the write will run as; otherwise a
        // foreign owner would be a second reason for writing in place.
        ASSERT_EQ(::chown(source.c_str(), kNobody, kNobody), 0);
    }
    const ino_t inode = statOf(source).st_ino;
    ::chmod(dir_.c_str(), 0555);
    // The lambda catches the error itself and answers with a bool, so the outcome is judged by the
    // expectations outside.
    const bool saved = asUnprivilegedUser([&] {
        try {
            writeFileBytes(source, "new");
            return readFileBytes(source) == "new";
        } catch (const FileError&) {
            return false;
        }
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(readFileBytes(source), "new");
    EXPECT_EQ(statOf(source).st_ino, inode);
}

// A new file needs a new entry in the folder, and there is no old one to write in place. This is
// the case where the method is Replace but creating the file fails.
TEST_F(SafeWriteTest, aNewFileInALockedFolderIsRefused) {
    ::chmod(dir_.c_str(), 0555);
    const std::string source = file("New.java");
    const bool refused = asUnprivilegedUser([&] {
        try {
            writeFileBytes(source, "text");
            return false;
        } catch (const FileError& error) {
            return std::string(error.what()) == "Cannot create file " + source;
        }
    });
    EXPECT_TRUE(refused);
    EXPECT_FALSE(fs::exists(source));
}

}  // namespace
}  // namespace tovin
