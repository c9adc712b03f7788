package tovin.debugger;

import java.lang.reflect.InvocationTargetException;

/**
 * Starts the debug helper: Tovin runs it as "java -cp <folder> tovin.debugger.Main" with the
 * student's Java system and talks to it through standard input and output, one line per
 * command or message. This class links no class of the debug interface, so a Java system
 * without the module jdk.jdi gets a plain "no-jdi" error instead of a linkage failure.
 */
public final class Main {
    /** Exit codes of the helper; 0 once the program has ended or been stopped. */
    static final int EXIT_NO_JDI = 2;
    static final int EXIT_FAILED = 3;

    private Main() {}

    public static void main(String[] args) {
        Lines out = Lines.standardOutput();
        if (ModuleLayer.boot().findModule("jdk.jdi").isEmpty()) {
            out.send("error", "no-jdi",
                     "This Java system has no debugger (the module jdk.jdi is missing). "
                             + "Choose a full JDK with Configure Java.");
            out.flush();
            System.exit(EXIT_NO_JDI);
        }
        out.send("ready", Runtime.version().toString());
        out.flush();
        try {
            // Loaded by name: only here may the classes of the debug interface be linked.
            Class.forName("tovin.debugger.Helper")
                    .getMethod("run", Lines.class)
                    .invoke(null, out);
        } catch (InvocationTargetException e) {
            fail(out, e.getCause());
        } catch (ReflectiveOperationException e) {
            fail(out, e);
        }
    }

    private static void fail(Lines out, Throwable cause) {
        out.send("error", "internal", String.valueOf(cause));
        out.flush();
        System.exit(EXIT_FAILED);
    }
}
