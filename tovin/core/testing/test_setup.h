#pragma once
// What a test run needs from the machine (Debian's JUnit jars) and, when nothing runs, the one
// sentence that says why.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "message_places.h"
#include "test_classes.h"

namespace tovin::junit {

/// Where Debian's junit5 package puts its jars.
inline constexpr std::string_view kSystemJarFolder = "/usr/share/java";

/// The text for a machine without JUnit, and the way to get it.
inline constexpr std::string_view kJUnitMissingText =
    "JUnit is not installed: sudo apt install junit5";

/// The jars of a test run, full paths.
struct JUnitJars {
    std::vector<std::string> compile;  // what test classes compile against: the APIs
    std::vector<std::string> run;      // what the runner's JVM needs: the APIs, the platform and
                                       // its engines (JUnit 4's through the vintage engine)
    bool operator==(const JUnitJars&) const = default;
};

/// The JUnit jars in jarFolder (kSystemJarFolder but in tests); none when the platform launcher,
/// its engine, commons, the Jupiter API and engine or opentest4j are missing. JUnit 4 (junit4,
/// hamcrest and the vintage engine), Jupiter's parameterized tests and apiguardian come along
/// when they are there.
std::optional<JUnitJars> findJUnitJars(std::string_view jarFolder, const FileExists& exists);

/// The paths joined into one class path with ':'.
std::string classPathOf(const std::vector<std::string>& paths);

/// javac's arguments to compile files (paths) of folder as Compile does (-Xlint when lint is
/// on, the folder and "." on the class path), with the JUnit jars to compile against before them.
std::vector<std::string> testCompileArguments(std::string_view folder,
                                              const std::vector<std::string>& files,
                                              const JUnitJars& jars, bool lint);

/// "This folder has no test class: ..." for a folder whose sources mark no method @Test.
std::string noTestClassText();

/// The sentence for a run stopped because className does not compile.
std::string doesNotCompileText(std::string_view className);

/// Why a run of selected (class names; empty: the whole folder) found no test, from the facts
/// of the folder's classes: the first problem of a selected test class, else the first test
/// method JUnit skips, else that there is no test class, else a plain "found no test".
std::string noTestsReason(const std::vector<TestClassFacts>& folderClasses,
                          const std::vector<std::string>& selected);

}  // namespace tovin::junit
