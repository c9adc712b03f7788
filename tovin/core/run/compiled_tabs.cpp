#include "compiled_tabs.h"

#include "toolchain.h"

namespace tovin {

std::vector<std::string> sourcesCompiledAlso(const std::vector<CompiledTabFacts>& tabs) {
    std::vector<std::string> compiled;
    for (const CompiledTabFacts& tab : tabs) {
        if (!mayDeleteClassFile(tab.source) || !tab.textAsCompiled || !tab.classAfter.exists)
            continue;
        // An untouched class file is an older compile's, which this text may not match.
        if (tab.classBefore == tab.classAfter)
            continue;
        compiled.push_back(tab.source);
    }
    return compiled;
}

}  // namespace tovin
