/*
 * Works out which open tabs a compile covered besides its own, from class file stamps and text
 * hashes taken on both sides of the javac run. before() has to come first and after() once javac
 * has ended; countsFor() then answers from the result until the next before() empties it.
 */
#include "compile_count.h"

#include <functional>

#include "compiled_tabs.h"
#include "document_controller.h"
#include "toolchain.h"

using namespace tovin;

namespace {

std::size_t textHashOf(const DocumentController& document) {
    return std::hash<std::string>{}(document.editorText());
}

}  // namespace

void CompileCount::before(const std::vector<DocumentController*>& siblings) {
    before_.clear();
    counted_.clear();
    for (const DocumentController* sibling : siblings)
        before_[sibling->javaFileName] = {diskStampOf(classFileName(sibling->javaFileName)),
                                          textHashOf(*sibling), !sibling->hasUnsavedEdits()};
}

void CompileCount::after(const std::vector<DocumentController*>& open) {
    std::vector<CompiledTabFacts> facts;
    std::map<std::string, DocumentController*> byPath;
    std::map<std::string, std::size_t> hashes;
    for (DocumentController* document : open) {
        const auto noted = before_.find(document->javaFileName);
        // A tab that was not noted before the run has nothing to be compared with, so it is left
        // out.
        if (noted == before_.end())
            continue;
        const std::size_t hash = textHashOf(*document);
        // Typing while javac ran makes a text javac never read.
        const bool asCompiled = noted->second.saved && noted->second.textHash == hash;
        facts.push_back({document->javaFileName, noted->second.classFile,
                         diskStampOf(classFileName(document->javaFileName)), asCompiled});
        byPath[document->javaFileName] = document;
        hashes[document->javaFileName] = hash;
    }
    before_.clear();
    // The paths returned must be among those in facts, the only ones byPath and hashes have
    // entries for.
    for (const std::string& source : sourcesCompiledAlso(facts)) {
        byPath[source]->setModified(false);
        counted_[source] = hashes[source];
    }
}

bool CompileCount::countsFor(const DocumentController& document) const {
    const auto counted = counted_.find(document.javaFileName);
    // Only hashes are compared, so an edit that is undone makes the tab count again.
    return counted != counted_.end() && counted->second == textHashOf(document);
}
