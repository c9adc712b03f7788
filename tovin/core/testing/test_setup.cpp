/*
 * Finds the JUnit jars of a test run in one folder, builds javac's arguments around them, and
 * words the messages for a run that cannot go ahead or finds nothing. Jars are looked up through
 * the caller's exists check, so this code never touches the disk itself. The compile list from
 * findJUnitJars goes into testCompileArguments, which joins it with classPathOf. noTestsReason
 * works only from facts about classes and leaves the rules to isTestClass, classProblem and
 * skippedMethodReason.
 */
#include "test_setup.h"

#include <algorithm>

namespace tovin::junit {
namespace {

// The folder may end in '/' or not: "/usr/share/java" and "junit4" give
// "/usr/share/java/junit4.jar". An empty folder also gets the '/', so the lookup is then at the
// root, not in the current folder.
std::optional<std::string> jar(std::string_view folder, std::string_view name,
                               const FileExists& exists) {
    std::string path(folder);
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    path += ".jar";
    if (!exists(path))
        return std::nullopt;
    return path;
}

// A selected name covers a class of the folder when it is the class or its outer class.
bool covers(const std::vector<std::string>& selected, const std::string& className) {
    if (selected.empty())
        return true;
    // Without a '$' find gives npos and substr keeps the whole name; "Outer$Inner$Deep" gives
    // "Outer".
    const std::string outer = className.substr(0, className.find('$'));
    return std::any_of(selected.begin(), selected.end(), [&](const std::string& name) {
        // A selected name may carry a method after '#': "CalcTest#adds" counts as CalcTest, which
        // also covers CalcTest$Nested.
        const std::string selectedClass = name.substr(0, name.find('#'));
        return selectedClass == className || selectedClass == outer;
    });
}

}  // namespace

std::optional<JUnitJars> findJUnitJars(std::string_view jarFolder, const FileExists& exists) {
    JUnitJars jars;
    // These are required, and the first one missing gives up the whole search, so a caller never
    // gets a partial set.
    for (const char* name : {"junit-jupiter-api", "opentest4j", "junit-platform-commons"}) {
        const auto path = jar(jarFolder, name, exists);
        if (!path)
            return std::nullopt;
        jars.compile.push_back(*path);
        jars.run.push_back(*path);
    }
    // Also required, but only at run time, so they stay off the compile list.
    for (const char* name :
         {"junit-platform-engine", "junit-platform-launcher", "junit-jupiter-engine"}) {
        const auto path = jar(jarFolder, name, exists);
        if (!path)
            return std::nullopt;
        jars.run.push_back(*path);
    }
    for (const char* name : {"apiguardian-api", "junit-jupiter-params"})
        if (const auto path = jar(jarFolder, name, exists)) {
            jars.compile.push_back(*path);
            jars.run.push_back(*path);
        }
    const auto junit4 = jar(jarFolder, "junit4", exists);
    // The jar may have either name; hamcrest-core wins when both exist.
    auto hamcrest = jar(jarFolder, "hamcrest-core", exists);
    if (!hamcrest)
        hamcrest = jar(jarFolder, "hamcrest", exists);
    // JUnit 4 counts only together with hamcrest, and the vintage engine is looked for only then,
    // so it is never on the list without them.
    if (junit4 && hamcrest) {
        for (const std::string& path : {*junit4, *hamcrest}) {
            jars.compile.push_back(path);
            jars.run.push_back(path);
        }
        if (const auto vintage = jar(jarFolder, "junit-vintage-engine", exists))
            jars.run.push_back(*vintage);
    }
    return jars;
}

std::string classPathOf(const std::vector<std::string>& paths) {
    std::string joined;
    for (const std::string& path : paths) {
        if (!joined.empty())
            joined += ':';
        joined += path;
    }
    return joined;
}

std::vector<std::string> testCompileArguments(std::string_view folder,
                                              const std::vector<std::string>& files,
                                              const JUnitJars& jars, bool lint) {
    std::vector<std::string> arguments;
    if (lint)
        arguments.push_back("-Xlint");
    // Works on a copy, as jars is the caller's. With one jar "/j/a.jar" and folder "/w" the class
    // path is "/j/a.jar:/w:.".
    std::vector<std::string> classPath = jars.compile;
    classPath.emplace_back(folder);
    classPath.emplace_back(".");
    arguments.push_back("-classpath");
    arguments.push_back(classPathOf(classPath));
    arguments.insert(arguments.end(), files.begin(), files.end());
    return arguments;
}

std::string noTestClassText() {
    return "This folder has no test class: a test class has methods marked @Test (import "
           "org.junit.jupiter.api.Test).";
}

std::string doesNotCompileText(std::string_view className) {
    return std::string(className) +
           " does not compile: fix the errors in the message list, then press Test again.";
}

std::string noTestsReason(const std::vector<TestClassFacts>& folderClasses,
                          const std::vector<std::string>& selected) {
    std::vector<const TestClassFacts*> tests;
    for (const TestClassFacts& facts : folderClasses)
        if (isTestClass(facts) && covers(selected, facts.name))
            tests.push_back(&facts);
    // A single selected name gets a sentence of its own, with any "#method" cut off; an empty or
    // longer selection gets the text about the folder.
    if (tests.empty())
        return selected.empty() || selected.size() > 1
                   ? noTestClassText()
                   : selected.front().substr(0, selected.front().find('#')) +
                         " has no methods marked @Test (import org.junit.jupiter.api.Test).";
    // Problems of all the classes come before any skipped method, so a later class's problem hides
    // an earlier class's skipped method.
    for (const TestClassFacts* facts : tests)
        if (std::string problem = classProblem(*facts); !problem.empty())
            return problem;
    for (const TestClassFacts* facts : tests)
        for (const TestMethodFacts& method : facts->tests)
            if (std::string reason = skippedMethodReason(*facts, method); !reason.empty())
                return reason;
    // tests cannot be empty here, as that case has returned above, so front() is valid.
    return "JUnit found no test to run in " + tests.front()->name + ".";
}

}  // namespace tovin::junit
