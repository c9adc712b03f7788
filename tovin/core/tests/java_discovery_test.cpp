/*
 * The JDK search is run against small folder trees built on disk, so its answer does not depend on
 * the Java installed on the computer that runs the tests. Each SearchCase lists the files and
 * links of its tree; FakeTree makes them under a temporary folder, and javaSystemAtStart gets that
 * folder as a search place beside the case's PATH text and configured folder. The folder and the
 * found flag that come back are compared with the case's. Two separate tests cover the numbers
 * read from a JDK folder's name and the message that tells the user which Java system is in use.
 */
#include "java_discovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace tovin {
namespace {

namespace fs = std::filesystem;

// A folder tree made for one case and removed after it. Each entry is "path" (an executable
// file), "-path" (a file nobody may execute) or "path -> target" (a link; a target starting
// with '/' points inside the tree, like the absolute links Debian's alternatives make).
class FakeTree {
public:
    explicit FakeTree(const std::vector<std::string>& entries) {
        // The JDK folders come back through canonical(), so the tree's own name is canonical too.
        root_ = fs::canonical(temp_.path());
        // Entries are made in the order given. A link may come before the file it names, as
        // usr/bin/javac does in the first case, because a symbolic link can be made while its
        // target does not exist.
        for (const std::string& entry : entries)
            make(entry);
    }
    FakeTree(const FakeTree&) = delete;
    FakeTree& operator=(const FakeTree&) = delete;

    std::string root() const { return root_.string(); }

    /// text with every "{root}" replaced by the tree's folder.
    std::string expand(std::string text) const {
        // The search starts again from the front after each replacement, which ends because the
        // root put in does not itself contain "{root}". The 6 below is the length of that mark.
        for (auto at = text.find("{root}"); at != std::string::npos; at = text.find("{root}"))
            text.replace(at, 6, root());
        return text;
    }

private:
    void make(const std::string& entry) {
        // Links are recognised before the '-' mark is looked at. The arrow with its two spaces is
        // 4 characters long, so the target starts at arrow + 4.
        if (const auto arrow = entry.find(" -> "); arrow != std::string::npos) {
            const fs::path link = root_ / entry.substr(0, arrow);
            std::string target = entry.substr(arrow + 4);
            // An absolute target gets the root in front, or the link would lead out to the real
            // computer's folders. A relative one is left alone and resolves from the link's own
            // folder: default-java -> java-21-openjdk-amd64 stays within usr/lib/jvm.
            if (target.front() == '/')
                target = root() + target;
            fs::create_directories(link.parent_path());
            fs::create_symlink(target, link);
            return;
        }
        // The entry must not be empty, since front() needs a character.
        const bool executable = entry.front() != '-';
        const fs::path file = root_ / (executable ? entry : entry.substr(1));
        fs::create_directories(file.parent_path());
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its permissions change.
        std::ofstream(file) << "#!/bin/sh\n";
        // A newly written file has no execute permission, so it is set here; 0644 keeps the '-'
        // files readable but not runnable for anybody.
        fs::permissions(file, executable ? fs::perms(0755) : fs::perms(0644));
    }

    tovin::testing::TempFolder temp_{"tovin-jdk-tree"};
    fs::path root_;
};

// Gives both programs of a full JDK. A JRE is written out by hand in the cases, as a bin/java
// without a bin/javac.
std::vector<std::string> jdk(const std::string& folder) {
    return {folder + "/bin/javac", folder + "/bin/java"};
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct SearchCase {
    const char* name;
    std::vector<std::string> tree;
    std::string pathVariable;  // "{root}" stands for the tree's folder
    // Passed on as it stands, without replacing "{root}".
    std::string configured;
    std::string expectedDir;  // "{root}" as above
    // False when nothing was found, and also when the configured folder was taken.
    bool expectedFound;
};

class JdkSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(JdkSearch, findsTheJdkAStudentWouldUse) {
    const SearchCase& c = GetParam();
    const FakeTree tree(c.tree);
    const JdkSearchPlaces places{tree.expand(c.pathVariable), tree.root()};
    const JavaSystemAtStart java = javaSystemAtStart(c.configured, places);
    EXPECT_EQ(java.dir, tree.expand(c.expectedDir));
    EXPECT_EQ(java.found, c.expectedFound);
}

// Has no leading slash: the entry is joined to the root with the path's / operator, and an
// absolute right side would replace the root.
const std::string kJvm = "usr/lib/jvm/";

// The cases fix the order of preference: a configured folder, then the JDK that PATH's javac leads
// to through its links, then default-java, then the highest version. The first case has 17 on PATH
// and 21 as default-java, and 17 wins. default-java is returned under its link name, while the
// last search returns real folders. The case names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Trees, JdkSearch,
    ::testing::Values(
        SearchCase{
            "pathJavacFollowedThroughItsLinks",
            joined({jdk(kJvm + "java-17-openjdk-amd64"),
                    jdk(kJvm + "java-21-openjdk-amd64"),
                    {"usr/bin/javac -> /etc/alternatives/javac",
                     "etc/alternatives/javac -> /usr/lib/jvm/java-17-openjdk-amd64/bin/javac",
                     "usr/lib/jvm/default-java -> java-21-openjdk-amd64"}}),
            "/nowhere::.:{root}/usr/local/bin:{root}/usr/bin", "",
            "{root}/usr/lib/jvm/java-17-openjdk-amd64/", true},
        SearchCase{"pathJavacOutsideAJdkLeadsToDefaultJava",
                   joined({{"usr/local/bin/javac"},
                           jdk(kJvm + "java-17-openjdk-amd64"),
                           jdk(kJvm + "java-21-openjdk-amd64"),
                           {"usr/lib/jvm/default-java -> java-17-openjdk-amd64"}}),
                   "{root}/usr/local/bin", "", "{root}/usr/lib/jvm/default-java/", true},
        SearchCase{
            "newestByTheVersionInTheName",
            joined({jdk(kJvm + "java-1.8.0-openjdk-amd64"), jdk(kJvm + "java-9-openjdk-amd64"),
                    jdk(kJvm + "java-21-openjdk-amd64"), jdk(kJvm + "java-17-openjdk-amd64")}),
            "{root}/usr/bin", "", "{root}/usr/lib/jvm/java-21-openjdk-amd64/", true},
        SearchCase{
            "eightAfterSevenDespiteTheLeadingOne",
            joined({jdk(kJvm + "java-1.8.0-openjdk-amd64"), jdk(kJvm + "java-7-openjdk-amd64")}),
            "", "", "{root}/usr/lib/jvm/java-1.8.0-openjdk-amd64/", true},
        SearchCase{"aJreWithoutJavacIsSkipped",
                   joined({jdk(kJvm + "java-17-openjdk-amd64"),
                           {kJvm + "java-21-openjdk-amd64/bin/java",
                            "usr/lib/jvm/default-java -> java-21-openjdk-amd64",
                            "usr/bin/java -> /usr/lib/jvm/java-21-openjdk-amd64/bin/java"}}),
                   "{root}/usr/bin", "", "{root}/usr/lib/jvm/java-17-openjdk-amd64/", true},
        SearchCase{"aJavacThatCannotRunIsSkipped",
                   joined({jdk(kJvm + "java-17-openjdk-amd64"),
                           {kJvm + "java-25-openjdk-amd64/bin/java",
                            "-" + kJvm + "java-25-openjdk-amd64/bin/javac"}}),
                   "", "", "{root}/usr/lib/jvm/java-17-openjdk-amd64/", true},
        SearchCase{"theRealFolderRatherThanItsOtherName",
                   joined({jdk(kJvm + "java-17-openjdk-amd64"),
                           {"usr/lib/jvm/java-1.17.0-openjdk-amd64 -> java-17-openjdk-amd64"}}),
                   "", "", "{root}/usr/lib/jvm/java-17-openjdk-amd64/", true},
        SearchCase{"nothingFound",
                   {"usr/bin/java", kJvm + "java-21-openjdk-amd64/bin/java", kJvm + "README"},
                   "{root}/usr/bin",
                   "",
                   "",
                   false},
        SearchCase{"noJvmFolderAtAll", {}, "", "", "", false},
        SearchCase{"aConfiguredJavaSystemWins",
                   joined({jdk(kJvm + "java-21-openjdk-amd64"),
                           {"usr/bin/javac -> /usr/lib/jvm/java-21-openjdk-amd64/bin/javac"}}),
                   "{root}/usr/bin", "/opt/jdk-11/", "/opt/jdk-11/", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading starts at the first digit and a leading 1 is dropped, so "jdk1.8.0_202" gives 8, 0, 202.
// It stops at the '-' after the numbers, which keeps the 64 of amd64 out, and a final dot adds
// nothing. A name without numbers gives an empty list.
TEST(JdkVersionFromFolderName, readsTheFirstNumbersOfTheName) {
    struct Case {
        const char* name;
        std::vector<int> version;
    } cases[] = {
        {"java-17-openjdk-amd64", {17}},
        {"java-21-openjdk-amd64", {21}},
        {"java-1.8.0-openjdk-amd64", {8, 0}},
        {"java-1.17.0-openjdk-amd64", {17, 0}},
        {"jdk1.8.0_202", {8, 0, 202}},
        {"jdk-21.0.2", {21, 0, 2}},
        {"temurin-25-jdk-amd64", {25}},
        {"openjdk", {}},
        {"jdk-", {}},
        {"java-17.", {17}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jdkVersionFromFolderName(c.name), c.version) << c.name;
}

// The found flag decides whether the two extra sentences follow the folder; a JavaSystemAtStart
// without a folder gets a message of its own.
TEST(CurrentJavaSystemText, saysWhenTovinFoundTheJdkItself) {
    const std::string head = "This program will use the Java system in the folder:\r\n";
    EXPECT_EQ(currentJavaSystemText(JavaSystemAtStart{"/opt/jdk-11/", false}),
              head + "/opt/jdk-11/");
    EXPECT_EQ(currentJavaSystemText(JavaSystemAtStart{"/usr/lib/jvm/java-17-openjdk-amd64/", true}),
              head +
                  "/usr/lib/jvm/java-17-openjdk-amd64/\r\n\r\n"
                  "Tovin found this JDK on the computer by itself.\r\n"
                  "To use another one, choose Configure Java.");
    EXPECT_EQ(currentJavaSystemText(JavaSystemAtStart{}),
              "This program has not been informed about a Java System.");
}

}  // namespace
}  // namespace tovin
