package tovin.shell;

import java.util.ArrayList;
import java.util.List;

/**
 * The fields of the shell's line protocol: tab-separated, where a field writes its backslash,
 * tab, line feed and carriage return as \\, \t, \n and \r, so any text (a snippet, a value, a
 * stack trace) fits in one field. A value made of parts (an array's elements) is such a line
 * itself, escaped once more as one field.
 */
final class Fields {
    /** The shell's package, and the wrapper class a snippet's declaration lives in. */
    private static final java.util.regex.Pattern SHELL_PREFIX =
            java.util.regex.Pattern.compile("\\bREPL\\.(\\$JShell\\$\\d+[A-Z]*\\$)?");

    private Fields() {}

    /** The fields as one line, escaped, without a line feed. */
    static String join(Object... fields) {
        StringBuilder line = new StringBuilder();
        for (int i = 0; i < fields.length; i++) {
            if (i > 0)
                line.append('\t');
            escape(String.valueOf(fields[i]), line);
        }
        return line.toString();
    }

    static void escape(String field, StringBuilder to) {
        for (int i = 0; i < field.length(); i++) {
            char c = field.charAt(i);
            switch (c) {
                case '\\': to.append("\\\\"); break;
                case '\t': to.append("\\t"); break;
                case '\n': to.append("\\n"); break;
                case '\r': to.append("\\r"); break;
                default: to.append(c);
            }
        }
    }

    static List<String> split(String line) {
        List<String> fields = new ArrayList<>();
        StringBuilder field = new StringBuilder();
        for (int i = 0; i < line.length(); i++) {
            char c = line.charAt(i);
            if (c == '\t') {
                fields.add(field.toString());
                field.setLength(0);
            } else if (c == '\\' && i + 1 < line.length()) {
                char next = line.charAt(++i);
                field.append(next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next);
            } else {
                field.append(c);
            }
        }
        fields.add(field.toString());
        return fields;
    }

    /** The first most characters, never splitting a surrogate pair. */
    static String cut(String text, int most) {
        if (text.length() <= most)
            return text;
        int end = Character.isHighSurrogate(text.charAt(most - 1)) ? most - 1 : most;
        return text.substring(0, end);
    }

    /** A class's name as the student wrote it: the shell's wrapper classes left out. */
    static String shownName(String className) {
        return SHELL_PREFIX.matcher(className).replaceAll("");
    }
}
