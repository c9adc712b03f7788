package tovin.compiler;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * The helper's side of the line protocol: UTF-8 lines of tab-separated fields, where a field
 * writes its backslash, tab, line feed and carriage return as \\, \t, \n and \r, so any text
 * (a source, a path) fits in one field. Answers come from several threads, a line at a time.
 * The test runner speaks it too, with this class: it makes one before a test can replace
 * System.out or System.in, and keeps the streams that were there.
 */
public final class Lines {
    private final PrintStream out;
    private final BufferedReader in;

    private Lines(PrintStream out, BufferedReader in) {
        this.out = out;
        this.in = in;
    }

    public static Lines standardOutput() {
        return new Lines(new PrintStream(System.out, false, StandardCharsets.UTF_8),
                         new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8)));
    }

    /** The next request's fields; null at the end of the input, when Tovin has gone. */
    public List<String> receive() throws IOException {
        String line = in.readLine();
        return line == null ? null : split(line);
    }

    /** Writes one answer line of the fields, escaped, and flushes it. */
    public synchronized void send(String... fields) {
        StringBuilder line = new StringBuilder();
        for (int i = 0; i < fields.length; i++) {
            if (i > 0)
                line.append('\t');
            escape(fields[i], line);
        }
        line.append('\n');
        out.print(line);
        out.flush();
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
}
