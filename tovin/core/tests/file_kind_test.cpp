/*
 * Checks how a path is classified and what the user is told when it is not a plain file. The
 * fixture builds a temporary folder with a file, a folder, a named pipe and two links, and its
 * tests pass those paths to fileKindOf and readPlainFileBytes. The message texts are also checked
 * without touching the disk. The reading test runs each call on its own thread, so that a call
 * that blocks shows up as a failure instead of hanging the run.
 */
#include "file_kind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "text_files.h"

namespace tovin {
namespace {

namespace fs = std::filesystem;

// A fresh folder holding one thing of every kind a student might name by mistake.
class FileKinds : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern
        // has to be a writable string, and it holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "tovin-kinds-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        writeFileBytes(at("plain.in"), "2 3\n");
        fs::create_directory(at("cases"));
        ASSERT_EQ(::mkfifo(at("pipe.in").c_str(), 0600), 0);
        fs::create_symlink(at("cases"), at("link-to-folder"));
        fs::create_symlink(at("plain.in"), at("link-to-file"));
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the links into the
    // folder do no harm here.
    void TearDown() override { fs::remove_all(folder_); }

    std::string at(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

// Links are followed, so each link reports the kind of its target. The path plain.in/x goes
// through a file as if it were a folder, and this too counts as Missing.
TEST_F(FileKinds, eachKindIsFoundWithoutOpeningIt) {
    const struct {
        std::string path;
        FileKind kind;
    } cases[] = {
        {at("plain.in"), FileKind::PlainFile},     {at("missing.in"), FileKind::Missing},
        {at("cases"), FileKind::Folder},           {at("pipe.in"), FileKind::NamedPipe},
        {"/dev/null", FileKind::Device},           {at("link-to-folder"), FileKind::Folder},
        {at("link-to-file"), FileKind::PlainFile}, {at("plain.in/x"), FileKind::Missing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileKindOf(c.path), c.kind) << c.path;
}

TEST_F(FileKinds, aSocketIsNamedAsOne) {
    const std::string path = at("s");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, because the path needs a terminating zero. The copy below does not write one;
    // it comes from the zeroed address.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    // Binding is what creates the socket's entry in the folder; until then fileKindOf would find
    // nothing at this path.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(fileKindOf(path), FileKind::Socket);
    ::close(sock);
}

TEST(FileKindProblem, saysWhatThePathIsInsteadOfAFile) {
    const struct {
        FileKind kind;
        const char* problem;
    } cases[] = {
        {FileKind::PlainFile, ""},
        {FileKind::Missing, "The input file /w/x.in does not exist."},
        {FileKind::Folder, "The input file /w/x.in is a folder, not a file."},
        {FileKind::NamedPipe, "The input file /w/x.in is a named pipe, not a file."},
        {FileKind::Device, "The input file /w/x.in is a device, not a file."},
        {FileKind::Socket, "The input file /w/x.in is a socket, not a file."},
        {FileKind::Other, "The input file /w/x.in is not a plain file."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileKindProblem("input file", "/w/x.in", c.kind), c.problem);
    // The first argument is put into the sentence as it stands, so one function serves both input
    // and expected output files.
    EXPECT_EQ(fileKindProblem("expected output file", "/w/x.out", FileKind::Folder),
              "The expected output file /w/x.out is a folder, not a file.");
}

TEST_F(FileKinds, readingAPlainFileNeverWaitsOnAPipeOrADevice) {
    EXPECT_EQ(readPlainFileBytes(at("plain.in"), "input file"), "2 3\n");
    const struct {
        std::string path;
        std::string message;
    } refused[] = {
        {at("pipe.in"),
         "The expected output file " + at("pipe.in") + " is a named pipe, not a file."},
        {at("cases"), "The expected output file " + at("cases") + " is a folder, not a file."},
        {"/dev/zero", "The expected output file /dev/zero is a device, not a file."},
        {at("missing"), "The expected output file " + at("missing") + " does not exist."},
    };
    for (const auto& c : refused) {
        // Opening a pipe nobody writes to waits for ever; a far bound shows such a wait.
        auto reading = std::async(std::launch::async, [&] {
            // The error is turned into a string on the worker thread, so that both outcomes come
            // back through the same future and a read that wrongly succeeds fails the comparison
            // with a telling text.
            try {
                readPlainFileBytes(c.path, "expected output file");
            } catch (const FileError& error) {
                return std::string(error.what());
            }
            return std::string("read without an error");
        });
        if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "waited on " << c.path;
            // A writer lets the waiting open go on, so that the test itself ends.
            const int writer = ::open(c.path.c_str(), O_WRONLY | O_NONBLOCK);
            // A non-blocking open for writing fails with -1 when the pipe has no reader, so there
            // may be nothing to close.
            if (writer >= 0)
                ::close(writer);
        }
        EXPECT_EQ(reading.get(), c.message);
    }
}

}  // namespace
}  // namespace tovin
