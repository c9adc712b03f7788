#include "new_test_class.h"

#include <cctype>
#include <map>

#include "test_classes.h"
#include "test_pane_rules.h"

namespace tovin::junit {

namespace {

bool isNameByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

/// The code's words and signs, one sign a token.
std::vector<std::string> tokensOf(std::string_view code) {
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < code.size();) {
        if (std::isspace(static_cast<unsigned char>(code[i]))) {
            ++i;
        } else if (isNameByte(code[i])) {
            std::size_t end = i;
            while (end < code.size() && isNameByte(code[end]))
                ++end;
            tokens.emplace_back(code.substr(i, end - i));
            i = end;
        } else {
            tokens.emplace_back(1, code[i++]);
        }
    }
    return tokens;
}

bool has(const std::vector<std::string>& tokens, std::string_view word) {
    for (const std::string& token : tokens)
        if (token == word)
            return true;
    return false;
}

/// Drops annotations ("@Override", "@SuppressWarnings(...)") from a member's tokens.
std::vector<std::string> withoutAnnotations(const std::vector<std::string>& tokens) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != "@") {
            kept.push_back(tokens[i]);
            continue;
        }
        ++i;  // the annotation's name
        while (i + 2 < tokens.size() && tokens[i + 1] == ".")
            i += 2;
        if (i + 1 < tokens.size() && tokens[i + 1] == "(") {
            int depth = 0;
            for (++i; i < tokens.size(); ++i) {
                depth += tokens[i] == "(" ? 1 : tokens[i] == ")" ? -1 : 0;
                if (depth == 0)
                    break;
            }
        }
    }
    return kept;
}

const char* const kModifiers[] = {"public",   "protected", "private",      "static",   "final",
                                  "abstract", "native",    "synchronized", "strictfp", "default"};

bool isModifier(const std::string& token) {
    for (const char* modifier : kModifiers)
        if (token == modifier)
            return true;
    return false;
}

/// A member's tokens, up to its body or its ';': a method or constructor adds to outline.
void readMember(const std::vector<std::string>& member, std::string_view className,
                ClassOutline& outline, bool& sawConstructor) {
    const std::vector<std::string> tokens = withoutAnnotations(member);
    std::size_t open = 0;
    while (open < tokens.size() && tokens[open] != "(")
        ++open;
    if (open == 0 || open == tokens.size())
        return;
    for (const char* kind : {"class", "interface", "enum", "record", "new", "="})
        if (has(tokens, kind))
            return;
    const std::string& name = tokens[open - 1];
    const bool hasParameters = open + 1 < tokens.size() && tokens[open + 1] != ")";
    const bool isPublic = has(tokens, "public");
    if (name == className) {
        if (!sawConstructor)
            outline.madeWithoutArguments = false;
        sawConstructor = true;
        if (isPublic && !hasParameters)
            outline.madeWithoutArguments = true;
        return;
    }
    if (!isPublic)
        return;
    PublicMethod method;
    method.name = name;
    method.isStatic = has(tokens, "static");
    method.hasParameters = hasParameters;
    std::size_t first = 0;
    while (first < open - 1 && isModifier(tokens[first]))
        ++first;
    // A generic method's type parameters come before its return type.
    if (first < open - 1 && tokens[first] == "<") {
        int depth = 0;
        for (; first < open - 1; ++first) {
            depth += tokens[first] == "<" ? 1 : tokens[first] == ">" ? -1 : 0;
            if (depth == 0) {
                ++first;
                break;
            }
        }
    }
    for (std::size_t i = first; i + 1 < open; ++i)
        method.returnType += tokens[i];
    if (method.name == "main" && method.isStatic && method.returnType == "void")
        return;
    outline.methods.push_back(std::move(method));
}

std::string capitalised(std::string name) {
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string variableName(std::string_view className) {
    std::string name(className);
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    // A class named with one letter, or as a keyword when lowered, still gets a usable name.
    if (name == std::string(className) || name == "int" || name == "char" || name == "byte" ||
        name == "long" || name == "short" || name == "float" || name == "double" ||
        name == "boolean" || name == "class")
        name = "the" + std::string(className);
    return name;
}

}  // namespace

ClassOutline outlineOfClass(std::string_view source, std::string_view className) {
    const std::vector<std::string> tokens = tokensOf(codeOnly(source));
    ClassOutline outline;
    std::size_t at = 0;
    // The package, then the top-level class of that name.
    for (; at < tokens.size(); ++at) {
        if (tokens[at] == "package") {
            std::size_t end = at + 1;
            for (; end < tokens.size() && tokens[end] != ";"; ++end)
                outline.packageName += tokens[end];
            at = end;
            continue;
        }
        if ((tokens[at] == "class" || tokens[at] == "enum" || tokens[at] == "record") &&
            at + 1 < tokens.size() && tokens[at + 1] == className)
            break;
        if (tokens[at] == "{") {
            // Another top-level type: past its body.
            int depth = 0;
            for (; at < tokens.size(); ++at) {
                depth += tokens[at] == "{" ? 1 : tokens[at] == "}" ? -1 : 0;
                if (depth == 0)
                    break;
            }
        }
    }
    while (at < tokens.size() && tokens[at] != "{")
        ++at;
    if (at == tokens.size())
        return {};
    int depth = 1;
    bool sawConstructor = false;
    bool inInitialiser = false;  // past a field's "=" until its ';'
    std::vector<std::string> member;
    for (++at; at < tokens.size() && depth > 0; ++at) {
        const std::string& token = tokens[at];
        if (depth > 1) {
            depth += token == "{" ? 1 : token == "}" ? -1 : 0;
            continue;
        }
        if (token == "}") {
            --depth;
        } else if (token == ";") {
            if (!inInitialiser)
                readMember(member, className, outline, sawConstructor);
            member.clear();
            inInitialiser = false;
        } else if (token == "{") {
            if (!inInitialiser)
                readMember(member, className, outline, sawConstructor);
            if (!inInitialiser)
                member.clear();
            ++depth;
        } else if (token == "=" && !has(member, "(")) {
            inInitialiser = true;
        } else if (!inInitialiser) {
            member.push_back(token);
        }
    }
    return outline;
}

std::string newTestClassRefusal(std::string_view javaFileName, bool untitled,
                                std::string_view source) {
    if (javaFileName.empty() || untitled)
        return "Save the class first: its test class is written beside it.";
    if (!javaFileName.ends_with(".java"))
        return "New Test Class makes tests for a Java class, in a file whose name ends with .java.";
    for (const TestClassFacts& facts : classesOfSource(source))
        if (isTestClass(facts))
            return "This is a test class already: open the class it tests and choose New Test "
                   "Class there.";
    return {};
}

std::string testClassExistsText(std::string_view testFileName) {
    return std::string(testFileName) +
           " is there already: it is opened, and nothing in it changed.";
}

std::string testClassName(std::string_view className) {
    return std::string(className) + "Test";
}

std::string newTestClassText(std::string_view className, const ClassOutline& outline) {
    const std::string object = variableName(className);
    const std::string name(className);
    std::string text;
    const auto line = [&text](const std::string& content) { text += content + "\r\n"; };
    if (!outline.packageName.empty()) {
        line("package " + outline.packageName + ";");
        line("");
    }
    line("import static org.junit.jupiter.api.Assertions.assertEquals;");
    line("");
    line("import org.junit.jupiter.api.Test;");
    line("");
    line("/** The tests of " + name + ". Each fails until you write what it should check. */");
    line("class " + testClassName(className) + " {");
    std::vector<PublicMethod> methods = outline.methods;
    if (methods.empty())
        methods.push_back({"", false, false, ""});
    std::map<std::string, int> used;
    for (const PublicMethod& method : methods) {
        const std::string base = "test" + capitalised(method.name.empty() ? name : method.name);
        const int count = ++used[base];
        line("");
        line("    @Test");
        line("    void " + base + (count > 1 ? std::to_string(count) : "") + "() {");
        if (method.name.empty() || !method.isStatic) {
            if (outline.madeWithoutArguments)
                line("        " + name + " " + object + " = new " + name + "();");
            else
                line("        " + name + " " + object + " = null; // make one: new " + name +
                     "(...)");
        }
        if (!method.name.empty()) {
            const std::string call = (method.isStatic ? name : object) + "." + method.name +
                                     (method.hasParameters ? "(...)" : "()");
            if (method.returnType == "void")
                line("        // Call " + call + ", then check what it changed, for example:");
            else
                line("        // Check what " + call + " gives, for example:");
            line("        // assertEquals(what you expect, " +
                 (method.returnType == "void" ? std::string("what it changed") : call) + ");");
        } else {
            line("        // Call a method of " + object +
                 " and check what it gives, for example:");
            line("        // assertEquals(what you expect, " + object + ".something());");
        }
        line("        assertEquals(\"what you expect\", \"what it gives\", \"write this test\");");
        line("    }");
    }
    line("}");
    return text;
}

}  // namespace tovin::junit
