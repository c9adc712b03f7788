#pragma once
// The classes of a program kept as several files in one folder: which of them can be started
// (has a main method), which one Run starts, and the folder's Java files as a side list shows
// them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tovin {

/// Whether the source declares, in its top-level class, the main method the java launcher
/// of JDK 17 starts: public and static, void, named main, with one String[] or String...
/// parameter. Comments, strings and nested classes are not looked into.
bool declaresMainMethod(std::u16string_view source);

/// Which class Run starts, and why.
struct ClassToRun {
    enum class Reason {
        CurrentClass,   // the current file's class has main, or nothing better is known
        OnlyMainClass,  // the current class has none, exactly one class of the folder has one
        ChosenClass,    // the current class has none, the student chose this one
        MustChoose,     // the current class has none, several have one, none chosen: ask
    };
    std::string className;
    Reason reason = Reason::CurrentClass;
    bool operator==(const ClassToRun&) const = default;
};

/// currentClass's file declares main or not (currentHasMain); classesWithMain are the folder's
/// classes that do; chosen is the student's choice for the folder ("" for none), used only
/// while it still has main.
ClassToRun classToRun(const std::string& currentClass, bool currentHasMain,
                      const std::vector<std::string>& classesWithMain, const std::string& chosen);

/// The box after Run of className, which has no main method: which classes of its folder have
/// one (withMain), and how to choose among several.
std::string noMainHereText(const std::string& className, const std::vector<std::string>& withMain);
/// The prompt of Tools > Main Class..., whose list holds the classes with main.
std::string mainClassPromptText();
/// The prompt of the list Run shows first when className has no main method and several
/// classes of its folder have one.
std::string mainClassToRunPromptText(const std::string& className);
/// The answer to a Main Class name that has no main method in the folder.
std::string mainClassRefusedText(const std::string& name);

/// The folder's Java sources as the side list shows them.
struct FolderClassList {
    std::vector<std::string> fileNames;  // at most the cap, in the order a student reads them
    std::size_t leftOut = 0;             // how many more the folder holds
    bool operator==(const FolderClassList&) const = default;
};

/// The ".java" files among a folder's plain file names, sorted by name regardless of letter
/// case (then exact), at most cap of them. Names starting with "." (editor backups, hidden
/// files) are left out.
FolderClassList folderClassList(std::vector<std::string> fileNames, std::size_t cap);

}  // namespace tovin
