package tovin.compiler;

import java.io.ByteArrayOutputStream;
import java.io.OutputStreamWriter;
import java.io.PrintWriter;
import java.nio.charset.Charset;
import java.util.ArrayList;
import java.util.Base64;
import java.util.List;

/**
 * One compile, as the javac launcher would run it with the same arguments in this folder: its
 * error output in the bytes the launcher's redirected error output would hold, its exit status.
 * Tovin has already put the options of JDK_JAVAC_OPTIONS in front of the arguments; this JVM
 * runs without that variable, so javac does not add them a second time.
 */
final class Compile {
    private Compile() {}

    static void run(String id, List<String> arguments, Lines lines) {
        try {
            String processor = Processors.onClassPath(arguments);
            if (processor != null) {
                lines.send("refused", id, "annotation processor in " + processor);
                return;
            }
            List<String> all = new ArrayList<>(arguments);
            // Nothing from the class path or the JDK runs inside this helper.
            all.add("-proc:none");
            ByteArrayOutputStream errors = new ByteArrayOutputStream();
            PrintWriter writer = new PrintWriter(new OutputStreamWriter(errors, errorCharset()), true);
            int exit = com.sun.tools.javac.Main.compile(all.toArray(new String[0]), writer);
            writer.flush();
            lines.send("compiled", id, Integer.toString(exit),
                       Base64.getEncoder().encodeToString(errors.toByteArray()));
        } catch (Throwable e) {
            // A stack overflow or a compiler fault: the javac process gives its own answer.
            lines.send("refused", id, String.valueOf(e));
        } finally {
            Server.tidyUp();
        }
    }

    /** The charset javac's redirected error output has in a launcher started like this JVM. */
    static Charset errorCharset() {
        for (String property : new String[] {"stderr.encoding", "sun.stderr.encoding"}) {
            String name = System.getProperty(property);
            if (name != null && Charset.isSupported(name))
                return Charset.forName(name);
        }
        return Charset.defaultCharset();
    }
}
