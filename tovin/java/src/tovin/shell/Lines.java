package tovin.shell;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.List;

/** The helper's standard input and output as lines of fields (see Fields); answers from several threads go out a line at a time. */
final class Lines {
    private final PrintStream out =
            new PrintStream(new java.io.FileOutputStream(java.io.FileDescriptor.out), false, StandardCharsets.UTF_8);
    private final BufferedReader in =
            new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));

    /** The next command's fields; null at the end of the input, when Tovin has gone. */
    List<String> receive() throws IOException {
        String line = in.readLine();
        return line == null ? null : Fields.split(line);
    }

    synchronized void send(Object... fields) {
        out.print(Fields.join(fields));
        out.print('\n');
        out.flush();
    }

    /** Lines already joined and escaped, one per line, each with its line feed. */
    synchronized void sendRaw(String lines) {
        out.print(lines);
        out.flush();
    }
}
