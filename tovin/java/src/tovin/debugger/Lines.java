package tovin.debugger;

import java.io.BufferedOutputStream;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * The helper's side of the line protocol: messages out (fields escaped, joined by tabs) and
 * command lines split back into fields. Writing is shared by several threads, so each message
 * goes out whole; lines are buffered until flush(), which ends every batch of messages.
 */
final class Lines {
    private final OutputStream out;

    private Lines(OutputStream out) {
        this.out = out;
    }

    static Lines standardOutput() {
        return new Lines(new BufferedOutputStream(new FileOutputStream(FileDescriptor.out), 1 << 16));
    }

    /** Sends one message; each field is escaped, so none can break the line. */
    synchronized void send(Object... fields) {
        StringBuilder line = new StringBuilder();
        for (int i = 0; i < fields.length; i++) {
            if (i > 0) {
                line.append('\t');
            }
            line.append(escape(String.valueOf(fields[i])));
        }
        line.append('\n');
        try {
            out.write(line.toString().getBytes(StandardCharsets.UTF_8));
        } catch (IOException e) {
            // Tovin is gone; the end of standard input ends the helper.
        }
    }

    synchronized void flush() {
        try {
            out.flush();
        } catch (IOException e) {
            // As above: nobody is listening any more.
        }
    }

    static String escape(String text) {
        StringBuilder escaped = new StringBuilder(text.length());
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '\\': escaped.append("\\\\"); break;
                case '\t': escaped.append("\\t"); break;
                case '\n': escaped.append("\\n"); break;
                case '\r': escaped.append("\\r"); break;
                default: escaped.append(c);
            }
        }
        return escaped.toString();
    }

    /** The fields of a command line, or null when one holds a lone or unknown escape. */
    static List<String> split(String line) {
        List<String> fields = new ArrayList<>();
        StringBuilder field = new StringBuilder();
        for (int i = 0; i < line.length(); i++) {
            char c = line.charAt(i);
            if (c == '\t') {
                fields.add(field.toString());
                field.setLength(0);
            } else if (c != '\\') {
                field.append(c);
            } else if (++i == line.length()) {
                return null;
            } else {
                switch (line.charAt(i)) {
                    case '\\': field.append('\\'); break;
                    case 't': field.append('\t'); break;
                    case 'n': field.append('\n'); break;
                    case 'r': field.append('\r'); break;
                    default: return null;
                }
            }
        }
        fields.add(field.toString());
        return fields;
    }
}
