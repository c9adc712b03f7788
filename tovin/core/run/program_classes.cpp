#include "program_classes.h"

#include <algorithm>
#include <cctype>

#include "java_syntax.h"
#include "messages.h"
#include "word_lists.h"

namespace tovin {
namespace {

bool isIdentifierUnit(char16_t c) {
    return c == u'_' || c == u'$' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
           (c >= u'A' && c <= u'Z') || c > 0x7F;
}

// The source's code as words and single punctuation marks, with the brace depth each word
// stands at; comments, strings and characters are dropped (they are never code).
struct Token {
    std::u16string text;
    int depth = 0;
};

std::vector<Token> codeTokens(std::u16string_view source) {
    const std::vector<JavaColour> colours = javaColoursOf(source);
    std::vector<Token> tokens;
    int depth = 0;
    for (std::size_t i = 0; i < source.size();) {
        const char16_t c = source[i];
        if (!isCodeColour(colours[i]) || c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            ++i;
            continue;
        }
        if (isIdentifierUnit(c)) {
            std::size_t end = i;
            while (end < source.size() && isCodeColour(colours[end]) &&
                   isIdentifierUnit(source[end]))
                ++end;
            tokens.push_back({std::u16string(source.substr(i, end - i)), depth});
            i = end;
            continue;
        }
        if (c == u'}')
            --depth;
        tokens.push_back({std::u16string(1, c), depth});
        if (c == u'{')
            ++depth;
        ++i;
    }
    return tokens;
}

bool isModifier(const std::u16string& word) {
    static const char16_t* const kModifiers[] = {u"public", u"static", u"final", u"synchronized",
                                                 u"strictfp"};
    return std::any_of(std::begin(kModifiers), std::end(kModifiers),
                       [&](const char16_t* m) { return word == m; });
}

// tokens[at] is "main" at the top-level class's depth: does a launchable main start there?
bool launchableMainAt(const std::vector<Token>& tokens, std::size_t at) {
    if (at < 1 || tokens[at - 1].text != u"void")
        return false;
    bool isPublic = false;
    bool isStatic = false;
    for (std::size_t m = at - 1; m-- > 0 && isModifier(tokens[m].text);) {
        isPublic = isPublic || tokens[m].text == u"public";
        isStatic = isStatic || tokens[m].text == u"static";
    }
    if (!isPublic || !isStatic)
        return false;
    // ( [final] [java . lang .] String ( [ ] | . . . ) name [ [ ] ] )
    std::size_t i = at + 1;
    auto next = [&](const char16_t* text) {
        if (i < tokens.size() && tokens[i].text == text) {
            ++i;
            return true;
        }
        return false;
    };
    if (!next(u"("))
        return false;
    next(u"final");
    if (next(u"java") && !(next(u".") && next(u"lang") && next(u".")))
        return false;
    if (!next(u"String"))
        return false;
    const bool arrayType = next(u"[") ? next(u"]") : (next(u".") && next(u".") && next(u"."));
    if (i >= tokens.size() || !isIdentifierUnit(tokens[i].text[0]))
        return false;
    ++i;
    const bool arrayName = next(u"[") && next(u"]");
    if (arrayType == arrayName)  // String[] args[] is no String[]; String args needs its []
        return false;
    return next(u")");
}

}  // namespace

bool declaresMainMethod(std::u16string_view source) {
    const std::vector<Token> tokens = codeTokens(source);
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].depth == 1 && tokens[i].text == u"main" && launchableMainAt(tokens, i))
            return true;
    return false;
}

ClassToRun classToRun(const std::string& currentClass, bool currentHasMain,
                      const std::vector<std::string>& classesWithMain, const std::string& chosen) {
    if (currentHasMain)
        return {currentClass, ClassToRun::Reason::CurrentClass};
    const bool chosenHasMain =
        !chosen.empty() &&
        std::find(classesWithMain.begin(), classesWithMain.end(), chosen) != classesWithMain.end();
    if (chosenHasMain)
        return {chosen, ClassToRun::Reason::ChosenClass};
    if (classesWithMain.size() == 1)
        return {classesWithMain.front(), ClassToRun::Reason::OnlyMainClass};
    if (classesWithMain.size() > 1)
        return {{}, ClassToRun::Reason::MustChoose};
    return {currentClass, ClassToRun::Reason::CurrentClass};
}

std::string noMainHereText(const std::string& className, const std::vector<std::string>& withMain) {
    std::string text = className + " has no main method, so Java cannot start it.";
    if (withMain.empty())
        return text + " No class of this folder has one yet.";
    return text + " These classes of this folder have one: " + joinedWithAnd(withMain) +
           ". Choose the one Run starts with Tools > Main Class...";
}

std::string mainClassPromptText() {
    return "Which class should Run start when the open class has no main method?";
}

std::string mainClassToRunPromptText(const std::string& className) {
    return className +
           " has no main method. Which class should Run start? Tovin keeps your choice for this "
           "folder; Tools > Main Class... changes it.";
}

std::string mainClassRefusedText(const std::string& name) {
    return name + " has no main method in this folder, so Run keeps the class it had.";
}

FolderClassList folderClassList(std::vector<std::string> fileNames, std::size_t cap) {
    const auto isSource = [](const std::string& name) {
        return name.size() > 5 && name.front() != '.' &&
               name.compare(name.size() - 5, 5, ".java") == 0;
    };
    fileNames.erase(std::remove_if(fileNames.begin(), fileNames.end(),
                                   [&](const std::string& name) { return !isSource(name); }),
                    fileNames.end());
    const auto folded = [](const std::string& name) {
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower;
    };
    std::sort(fileNames.begin(), fileNames.end(), [&](const std::string& a, const std::string& b) {
        const std::string fa = folded(a);
        const std::string fb = folded(b);
        return fa != fb ? fa < fb : a < b;
    });
    FolderClassList list;
    if (fileNames.size() > cap) {
        list.leftOut = fileNames.size() - cap;
        fileNames.resize(cap);
    }
    list.fileNames = std::move(fileNames);
    return list;
}

}  // namespace tovin
