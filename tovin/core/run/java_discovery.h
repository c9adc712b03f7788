#pragma once
// Finding a JDK that is already installed, so that a student whose machine has one can compile
// and run at once, without Configure Java. Nothing here writes a file: a found JDK lives only
// for the run, and "tovin.ini" keeps what Configure Java put there.

#include <string>
#include <string_view>
#include <vector>

namespace tovin {

/// Where the search for an installed JDK looks.
struct JdkSearchPlaces {
    /// The PATH variable's value: folders separated by ':'.
    std::string pathVariable;
    /// Put in front of "/usr/lib/jvm": empty for the machine's own folders, a test tree else.
    std::string root;
};

/// The version a JDK folder's name carries: the first run of numbers joined by '.' or '_',
/// with a leading "1." dropped ("java-1.8.0-openjdk-amd64" gives 8, 0). Empty when the name
/// holds no digit.
std::vector<int> jdkVersionFromFolderName(std::string_view name);

/// True when folder (with or without a final '/') has both "bin/javac" and "bin/java" as
/// executable files; a JRE, which lacks javac, is no JDK.
bool isJdkFolder(const std::string& folder);

/// The folder of an installed JDK, ending with '/', or empty when there is none. In order: the
/// first javac on the PATH, followed through its links to the JDK it belongs to; then
/// root + "/usr/lib/jvm/default-java"; then the JDK under root + "/usr/lib/jvm" with the
/// highest version in its folder name. Unreadable folders count as empty; nothing throws.
std::string findInstalledJdk(const JdkSearchPlaces& places);

/// The Java system Tovin uses from the start.
struct JavaSystemAtStart {
    /// Folder of the Java system, ending with a separator; empty when there is none.
    std::string dir;
    /// True when dir was found on the machine rather than configured.
    bool found = false;
};

/// A configured folder (the settings' first line) always wins and is taken without searching;
/// only an empty one leads to findInstalledJdk.
JavaSystemAtStart javaSystemAtStart(std::string_view configuredDir, const JdkSearchPlaces& places);

/// "Current Java System"'s message: the specified one for a configured folder; for a found
/// one the same, followed by a note that Tovin found it and how to choose another.
std::string currentJavaSystemText(const JavaSystemAtStart& javaSystem);

}  // namespace tovin
