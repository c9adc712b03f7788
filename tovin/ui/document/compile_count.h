#pragma once
// Which open tabs a compile counts for besides the one it was started from: javac compiles the
// program's other classes that it needs, so a tab whose class file the compile wrote from the
// tab's own text is compiled as much as the tab that was. Its modified flag is cleared as the
// compiled tab's is, and Run and Debug from it go on while its text stays as compiled.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "disk_copy.h"

class DocumentController;

class CompileCount {
public:
    /// Just before javac runs: notes the class files and texts of the compiled tab's siblings
    /// (the open files of its folder), and forgets what the compile before counted for.
    void before(const std::vector<DocumentController*>& siblings);
    /// Right after javac ran: clears the modified flag of every tab of open the compile counts
    /// for.
    void after(const std::vector<DocumentController*>& open);
    /// Whether the last compile counted for document with the text it holds now.
    bool countsFor(const DocumentController& document) const;

private:
    struct Before {
        tovin::DiskStamp classFile;
        std::size_t textHash = 0;
        /// The tab held its file's text: no edits were left unsaved.
        bool saved = false;
    };
    /// The siblings of the compile under way, by path.
    std::map<std::string, Before> before_;
    /// The tabs the last compile counted for, by path, with their texts' hashes then.
    std::map<std::string, std::size_t> counted_;
};
