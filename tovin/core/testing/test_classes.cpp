/*
 * Turns Java source text into facts about its classes and test methods, then turns those facts
 * into run selections and into sentences saying why a test will not run. classesOfSource blanks
 * comments and literals, cuts the rest into tokens and walks them once with SourceReader, which
 * tracks brace depth and gathers a member's tokens until "{" or ";" ends it. There is no full
 * grammar: statements inside method bodies are passed over by depth. classesToSelect,
 * skippedMethodReason and classProblem read only the finished facts.
 */
#include "test_classes.h"

#include <algorithm>
#include <cstddef>
#include <set>

#include "java_syntax.h"

namespace tovin::junit {
namespace {

struct Token {
    std::string text;
    int line = 1;
};

// Bytes from 0x80 up count as part of a word, so an identifier with UTF-8 letters stays one token
// instead of breaking into single bytes.
bool isWordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c >= 0x80;
}

// The source's code with its comments, strings and characters blanked. The colours go by
// UTF-16 unit; each byte is widened to one unit, so a position is a byte: every delimiter the
// tokenizer looks for is ASCII, and a UTF-8 sequence never holds one.
std::string codeOnly(std::string_view source) {
    std::u16string wide(source.size(), u' ');
    for (std::size_t i = 0; i < source.size(); ++i)
        wide[i] = static_cast<unsigned char>(source[i]);
    const std::vector<JavaColour> colours = javaColoursOf(wide);
    std::string code(source);
    // Line feeds survive the blanking because tokensOf counts them: after a comment over three
    // lines, the next token must still be two lines further down.
    for (std::size_t i = 0; i < code.size() && i < colours.size(); ++i)
        if (!isCodeColour(colours[i]) && code[i] != '\n')
            code[i] = ' ';
    return code;
}

// Cuts code into whole words and one-byte symbols: "void testAdd() {" gives void, testAdd, (, )
// and {. A qualified name falls into pieces with "." between them, which readImport and
// readAnnotation join again.
std::vector<Token> tokensOf(const std::string& code) {
    std::vector<Token> tokens;
    int line = 1;
    for (std::size_t i = 0; i < code.size();) {
        const auto c = static_cast<unsigned char>(code[i]);
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            ++i;
        } else if (isWordByte(c)) {
            std::size_t end = i;
            while (end < code.size() && isWordByte(static_cast<unsigned char>(code[end])))
                ++end;
            tokens.push_back({code.substr(i, end - i), line});
            i = end;
        } else {
            tokens.push_back({std::string(1, code[i]), line});
            ++i;
        }
    }
    return tokens;
}

const std::set<std::string, std::less<>> kModifiers = {
    "public", "private", "protected", "static",    "final",    "abstract", "synchronized",
    "native", "default", "strictfp",  "transient", "volatile", "sealed",   "non"};

// Full names, for annotations written out in full at the method; testFramework resolves simple
// names through the imports instead.
const std::set<std::string, std::less<>> kJupiterTests = {
    "org.junit.jupiter.api.Test", "org.junit.jupiter.api.RepeatedTest",
    "org.junit.jupiter.api.TestFactory", "org.junit.jupiter.api.TestTemplate",
    "org.junit.jupiter.params.ParameterizedTest"};

std::string lastPart(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// Walks the tokens with one cursor, at_. The loop in read() advances it after each step, so every
// helper that consumes tokens must leave at_ on the last one it used, not on the one after. The
// lists are not reset between calls, so a reader serves one read().
class SourceReader {
public:
    explicit SourceReader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    std::vector<TestClassFacts> read() {
        for (at_ = 0; at_ < tokens_.size(); ++at_)
            step();
        // The import flags are copied in after the walk, when the whole source has been seen, so
        // that each class gets the same final values.
        for (TestClassFacts& facts : classes_) {
            facts.importsJUnit4 = importsJUnit4_;
            facts.importsJUnit5 = importsJUnit5_;
        }
        return classes_;
    }

private:
    // A class whose body is being read. open_ stacks these, innermost last; bodyDepth is the brace
    // depth just inside the body, so 1 for a top-level class and 2 for a class nested in it.
    struct Open {
        // An index and not a pointer, because classes_ grows while outer classes are still open
        // and may move its elements.
        std::size_t index;  // into classes_
        int bodyDepth;
        std::string simpleName;
        int constructors = 0;
        bool noArgConstructor = false;
    };

    // Past the end this gives an empty string, so callers can look ahead from the last token
    // without a bounds check. The empty string is static because a reference to it is returned.
    const std::string& text(std::size_t i) const {
        static const std::string none;
        return i < tokens_.size() ? tokens_[i].text : none;
    }
    bool atClassBody() const { return !open_.empty() && depth_ == open_.back().bodyDepth; }
    bool atDeclarationLevel() const { return depth_ == 0 || atClassBody(); }

    // Handles the token at at_. The order of the branches matters: annotations and class heads
    // must be taken before the member branch at the end, which would otherwise collect their
    // tokens as part of a method's declaration.
    void step() {
        const std::string& word = text(at_);
        if (depth_ == 0 && (word == "import" || word == "package")) {
            readImport(word == "import");
        } else if (word == "@" && text(at_ + 1) != "interface") {
            // Annotations are read at any depth, so that the braces in arguments such as "({1,
            // 2})" are skipped with them and do not disturb depth_.
            readAnnotation();
        } else if ((word == "class" || word == "interface" || word == "enum" || word == "record" ||
                    (word == "@" && text(at_ + 1) == "interface")) &&
                   atDeclarationLevel() && text(at_ == 0 ? tokens_.size() : at_ - 1) != ".") {
            // Only declaration level counts, so a class declared inside a method body is passed
            // over. The token before must not be ".", which rules out "Account.class"; the first
            // token has none before it, and the index tokens_.size() makes text() answer with an
            // empty string.
            readClassHead();
        } else if (word == "{") {
            openBrace();
        } else if (word == "}") {
            // With a top-level class open at bodyDepth 1, a method's closing brace brings the
            // depth from 2 to 1 and the class stays open; the next one brings it to 0 and closes
            // the class.
            --depth_;
            if (!open_.empty() && depth_ < open_.back().bodyDepth)
                closeClass();
            clearMember();
        } else if (word == ";") {
            // A method without a body, as in an interface or an abstract class, ends here and not
            // at a "{".
            if (atClassBody())
                finishMember();
            clearMember();
        } else if (depth_ == 0 && kModifiers.count(word) != 0) {
            modifiers_.insert(word);
        } else if (atClassBody() && !inField_) {
            // An "=" before any "(" starts a field's initializer, whose tokens are ignored:
            // otherwise "int total = sum(1);" would read as a method named sum. Modifiers count
            // only ahead of the member's first token, so the "default" after an annotation
            // element's "()" does not become one.
            if (word == "=" && std::find_if(member_.begin(), member_.end(), [](const Token& t) {
                                   return t.text == "(";
                               }) == member_.end())
                inField_ = true;
            else if (kModifiers.count(word) != 0 && member_.empty())
                modifiers_.insert(word);
            else
                member_.push_back(tokens_[at_]);
        }
    }

    void readImport(bool isImport) {
        std::string name;
        // Joins the tokens up to ";" into one name and drops a leading "static", so "import static
        // org.junit.Assert.*;" is kept as "org.junit.Assert.*".
        for (++at_; at_ < tokens_.size() && text(at_) != ";"; ++at_)
            if (text(at_) != "static" || !name.empty())
                name += text(at_);
        if (!isImport)
            return;
        imports_.insert(name);
        // The longer prefix is tested first, because a Jupiter import begins with "org.junit." as
        // well.
        if (name.rfind("org.junit.jupiter.", 0) == 0)
            importsJUnit5_ = true;
        else if (name.rfind("org.junit.", 0) == 0)
            importsJUnit4_ = true;
    }

    void readAnnotation() {
        std::string name;
        // Takes a name part and, while a "." follows, the dot and the next part: "@org.junit.Test"
        // is stored as "org.junit.Test".
        for (++at_; at_ < tokens_.size(); ++at_) {
            name += text(at_);
            if (text(at_ + 1) != ".")
                break;
            name += '.';
            ++at_;
        }
        if (text(at_ + 1) == "(") {
            // Counts nested parentheses so that a call or a nested annotation among the arguments
            // does not end the skipping early.
            int nesting = 0;
            for (++at_; at_ < tokens_.size(); ++at_) {
                if (text(at_) == "(")
                    ++nesting;
                else if (text(at_) == ")" && --nesting == 0)
                    break;
            }
        }
        annotations_.push_back(name);
    }

    // Collects what is known at the class's name and holds it as pending until openBrace meets the
    // body. It must use modifiers_ and annotations_ before clearMember empties them, or they would
    // be lost to the class.
    void readClassHead() {
        if (text(at_) == "@")
            ++at_;
        const std::size_t nameAt = at_ + 1;
        if (nameAt >= tokens_.size())
            return;
        TestClassFacts facts;
        facts.isNested = !open_.empty();
        // A nested class takes the full name of the class around it, so a class C in
        // "AccountTest$Deposits" becomes "AccountTest$Deposits$C".
        facts.name =
            facts.isNested ? classes_[open_.back().index].name + "$" + text(nameAt) : text(nameAt);
        facts.line = tokens_[nameAt].line;
        facts.isStatic = modifiers_.count("static") != 0 ||
                         (facts.isNested && text(at_) != "class");  // nested enums and records
        facts.isPublic = modifiers_.count("public") != 0;
        facts.isAbstract = modifiers_.count("abstract") != 0 || text(at_) == "interface";
        for (const std::string& annotation : annotations_)
            if (annotation == "org.junit.jupiter.api.Nested" ||
                (annotation == "Nested" && importsJupiter("Nested")))
                facts.markedNested = true;
        pendingClass_ = {text(nameAt), std::move(facts)};
        hasPendingClass_ = true;
        clearMember();
        at_ = nameAt;
    }

    // A "{" opens a pending class's body, ends a method's declaration, or merely goes one level
    // deeper. Facts enter classes_ here, which keeps them in the order the classes open, with an
    // outer class before its nested ones.
    void openBrace() {
        if (hasPendingClass_) {
            hasPendingClass_ = false;
            ++depth_;
            classes_.push_back(std::move(pendingClass_.second));
            open_.push_back({classes_.size() - 1, depth_, pendingClass_.first});
            clearMember();
            return;
        }
        // Tested before depth_ rises, since atClassBody() holds only while the depth is still that
        // of the class body. A field's array initializer is no method, hence the check of
        // inField_.
        if (atClassBody() && !inField_) {
            finishMember();
            clearMember();
        }
        ++depth_;
    }

    void closeClass() {
        // Copied, because pop_back destroys the element that the counts are read from.
        const Open closing = open_.back();
        open_.pop_back();
        classes_[closing.index].constructorWithParameters =
            closing.constructors > 0 && !closing.noArgConstructor;
    }

    // Must run after each member and each class head; a leftover "static" or "@Test" would be
    // credited to the next declaration.
    void clearMember() {
        member_.clear();
        annotations_.clear();
        modifiers_.clear();
        inField_ = false;
    }

    bool importsJupiter(const std::string& simple) const {
        return imports_.count("org.junit.jupiter.api." + simple) != 0 ||
               imports_.count("org.junit.jupiter.api.*") != 0;
    }

    // Decides whose test annotation the member carries. A full name or an imported Jupiter
    // annotation such as RepeatedTest settles it at once. A plain "Test" goes by the imports,
    // Jupiter's looked up first, and stays Unknown when neither is imported.
    Framework testFramework() const {
        Framework found = Framework::Unknown;
        bool marked = false;
        for (const std::string& annotation : annotations_) {
            const std::string simple = lastPart(annotation);
            if (kJupiterTests.count(annotation) != 0)
                return Framework::JUnit5;
            if (annotation == "org.junit.Test")
                return Framework::JUnit4;
            if (annotation != simple)
                continue;
            if (simple == "Test") {
                marked = true;
                if (importsJupiter("Test"))
                    found = Framework::JUnit5;
                else if (imports_.count("org.junit.Test") != 0 ||
                         imports_.count("org.junit.*") != 0)
                    found = Framework::JUnit4;
            } else if (simple == "RepeatedTest" || simple == "TestFactory" ||
                       simple == "TestTemplate" || simple == "ParameterizedTest") {
                if (importsJupiter(simple) ||
                    imports_.count("org.junit.jupiter.params." + simple) != 0 ||
                    imports_.count("org.junit.jupiter.params.*") != 0)
                    return Framework::JUnit5;
            }
        }
        return marked ? found : Framework::Unknown;
    }

    // Ignores the imports on purpose of keeping a method whose "@Test" is not imported: it is
    // recorded with Framework::Unknown, and skippedMethodReason can then name the import to add.
    bool markedAsTest() const {
        static const std::set<std::string, std::less<>> simpleNames = {
            "Test", "RepeatedTest", "TestFactory", "TestTemplate", "ParameterizedTest"};
        for (const std::string& annotation : annotations_)
            if (kJupiterTests.count(annotation) != 0 || annotation == "org.junit.Test" ||
                (annotation == lastPart(annotation) && simpleNames.count(annotation) != 0))
                return true;
        return false;
    }

    // Works out from member_ whether a method or a constructor was declared; the name is the token
    // before the first "(". Members without parentheses, such as plain fields and initializer
    // blocks, are dropped.
    void finishMember() {
        const auto paren = std::find_if(member_.begin(), member_.end(),
                                        [](const Token& t) { return t.text == "("; });
        if (paren == member_.begin() || paren == member_.end())
            return;
        const Token& name = *(paren - 1);
        // The return type: what stands before the name, past any type parameters "<T>".
        std::vector<std::string> type;
        // Tokens inside angle brackets are left out, so "<T> void check(" leaves the type "void"
        // and "<T> Box(" leaves none.
        int angle = 0;
        for (auto it = member_.begin(); it != paren - 1; ++it) {
            if (it->text == "<")
                ++angle;
            else if (it->text == ">")
                --angle;
            else if (angle == 0)
                type.push_back(it->text);
        }
        Open& owner = open_.back();
        // Nothing before the name means a constructor. "()" is recognised by the ")" right after
        // the "(", and closeClass compares the two notes once the whole body has been read.
        if (type.empty()) {
            if (name.text == owner.simpleName) {
                ++owner.constructors;
                if (paren + 1 != member_.end() && (paren + 1)->text == ")")
                    owner.noArgConstructor = true;
            }
            return;
        }
        if (!markedAsTest())
            return;
        TestMethodFacts method;
        method.name = name.text;
        method.line = name.line;
        method.framework = testFramework();
        method.isStatic = modifiers_.count("static") != 0;
        method.isPrivate = modifiers_.count("private") != 0;
        method.isPublic = modifiers_.count("public") != 0;
        method.returnType.clear();
        for (const std::string& part : type)
            method.returnType += part;
        method.returnsVoid = method.returnType == "void";
        classes_[owner.index].tests.push_back(std::move(method));
    }

    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    int depth_ = 0;
    std::vector<TestClassFacts> classes_;
    std::vector<Open> open_;
    std::set<std::string> imports_;
    bool importsJUnit4_ = false;
    bool importsJUnit5_ = false;
    std::vector<std::string> annotations_;
    std::set<std::string, std::less<>> modifiers_;
    std::vector<Token> member_;
    bool inField_ = false;
    bool hasPendingClass_ = false;
    std::pair<std::string, TestClassFacts> pendingClass_;
};

}  // namespace

std::vector<TestClassFacts> classesOfSource(std::string_view source) {
    return SourceReader(tokensOf(codeOnly(source))).read();
}

// Picks names in the order first met, each once. For a @Nested class the name is cut at the first
// "$", so "AccountTest$Deposits$Large" selects "AccountTest"; an inner class that is neither
// static nor marked adds nothing.
std::vector<std::string> classesToSelect(const std::vector<TestClassFacts>& classes) {
    std::vector<std::string> names;
    const auto add = [&names](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    for (const TestClassFacts& facts : classes) {
        if (!isTestClass(facts) || facts.isAbstract)
            continue;
        if (!facts.isNested || facts.isStatic)
            add(facts.name);
        else if (facts.markedNested)
            add(facts.name.substr(0, facts.name.find('$')));
    }
    return names;
}

// Gives only the first reason that applies, so a method both static and private is first told
// about static. The order of checks differs by framework.
std::string skippedMethodReason(const TestClassFacts& owner, const TestMethodFacts& method) {
    (void)owner;
    const std::string& name = method.name;
    switch (method.framework) {
        case Framework::Unknown:
            return "@Test on " + name +
                   " is not imported: add import org.junit.jupiter.api.Test; at the top.";
        case Framework::JUnit5:
            if (method.isStatic)
                return name +
                       " is static: JUnit 5 runs only test methods that are not static, so "
                       "remove static.";
            if (method.isPrivate)
                return name +
                       " is private: JUnit 5 runs only test methods that are not private, "
                       "so remove private.";
            if (!method.returnsVoid)
                return name + " returns " + method.returnType +
                       ": JUnit 5 runs only test methods that return void, so make it void.";
            return {};
        case Framework::JUnit4:
            if (!method.isPublic)
                return name +
                       " is not public: JUnit 4 runs only public test methods, so make it "
                       "public.";
            if (method.isStatic)
                return name +
                       " is static: JUnit 4 runs only test methods that are not static, so "
                       "remove static.";
            if (!method.returnsVoid)
                return name + " returns " + method.returnType +
                       ": JUnit 4 runs only test methods that return void, so make it void.";
            return {};
    }
    return {};
}

// Gives the first problem found, the constructor ahead of all others.
std::string classProblem(const TestClassFacts& facts) {
    const std::string& name = facts.name;
    if (facts.constructorWithParameters)
        return name +
               " has a constructor with parameters: JUnit makes each test's object "
               "without any, so remove them and set things up in a @BeforeEach method.";
    const bool anyJUnit4 = std::any_of(facts.tests.begin(), facts.tests.end(), [](const auto& m) {
        return m.framework == Framework::JUnit4;
    });
    const bool anyJUnit5 = std::any_of(facts.tests.begin(), facts.tests.end(), [](const auto& m) {
        return m.framework == Framework::JUnit5;
    });
    // Speaks up only when the tests of the class all lean one way and the imports also name the
    // other JUnit; a class with tests of both kinds passes this check and the next.
    if (anyJUnit4 && !anyJUnit5 && facts.importsJUnit5)
        return name +
               " marks its tests with JUnit 4's @Test (org.junit.Test) but imports JUnit 5: "
               "import org.junit.jupiter.api.Test instead.";
    if (anyJUnit5 && !anyJUnit4 && facts.importsJUnit4)
        return name +
               " marks its tests with JUnit 5's @Test but imports JUnit 4 (org.junit): use "
               "the org.junit.jupiter.api imports throughout.";
    if (facts.isAbstract)
        return name + " is abstract: JUnit runs its tests in the classes that extend it.";
    if (anyJUnit4 && !facts.isPublic)
        return name +
               " is not public: JUnit 4 runs only the tests of public classes, so make it "
               "public.";
    if (facts.isNested && !facts.isStatic && !facts.markedNested && anyJUnit5)
        return name + " is an inner class: JUnit 5 runs its tests only when it is marked @Nested.";
    return {};
}

}  // namespace tovin::junit
