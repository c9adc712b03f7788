package tovin.compiler;

import java.lang.reflect.InvocationTargetException;

/**
 * Starts the resident compiler: Tovin runs it as "java -cp <folder> tovin.compiler.Main" with
 * the student's Java system, in the folder its compiles run in, and talks to it one line per
 * request and answer on standard input and output. This class links nothing of the compiler
 * API, so a Java system without the module jdk.compiler gets a plain "no-compiler" answer.
 */
public final class Main {
    static final int EXIT_NO_COMPILER = 2;
    static final int EXIT_FAILED = 3;

    private Main() {}

    public static void main(String[] args) {
        Lines out = Lines.standardOutput();
        if (ModuleLayer.boot().findModule("jdk.compiler").isEmpty()) {
            out.send("error", "no-compiler", "This Java system has no compiler module.");
            System.exit(EXIT_NO_COMPILER);
        }
        // The javac launcher sets these: without them a compile given no class path would use
        // this helper's own class path instead of CLASSPATH or the current folder.
        System.setProperty("application.home", System.getProperty("java.home"));
        String classPath = System.getenv("CLASSPATH");
        if (classPath != null)
            System.setProperty("env.class.path", classPath);
        try {
            Class.forName("tovin.compiler.Server").getMethod("run", Lines.class).invoke(null, out);
        } catch (InvocationTargetException e) {
            fail(out, e.getCause());
        } catch (ReflectiveOperationException e) {
            fail(out, e);
        }
    }

    private static void fail(Lines out, Throwable cause) {
        out.send("error", "internal", String.valueOf(cause));
        System.exit(EXIT_FAILED);
    }
}
